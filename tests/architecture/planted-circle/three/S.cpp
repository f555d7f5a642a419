#include "S.h"
#include "T.h"
