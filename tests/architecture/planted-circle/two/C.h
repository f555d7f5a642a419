#pragma once
#include "one/A.h"
