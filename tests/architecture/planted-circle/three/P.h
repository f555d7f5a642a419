#pragma once
// A planted circle of components across two folders (three/P -> four/Q -> three/P) that the
// check must find: P.cpp includes four/Q.h and Q.cpp includes three/P.h, while no header
// includes another, so the files alone have no circle.
