#pragma once
// A planted include circle (one/A.h -> two/B.h -> two/C.h -> one/A.h) that the circle check
// must find; one/Leaf.h and one/A.cpp are ordinary includes beside it.
#include "one/Leaf.h"
#include "two/B.h"
#include <QString>
