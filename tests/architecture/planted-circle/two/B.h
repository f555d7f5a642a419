#pragma once
// reaches one/A.h through a file of its own folder
#include "C.h"
