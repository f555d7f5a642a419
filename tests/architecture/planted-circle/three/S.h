#pragma once
// A circle of components inside one folder (three/S -> three/T -> three/S): allowed, the
// check must not name it.
