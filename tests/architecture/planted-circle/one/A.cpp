#include "one/A.h"
#include "Leaf.h"
