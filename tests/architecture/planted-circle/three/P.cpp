#include "P.h"
#include "four/Q.h"
