#include "LogPane.h"
