#include "three/T.h"
#include "three/S.h"
