#include "four/Q.h"
#include "three/P.h"
