#pragma once
// A fixture for the folder-layering check: body and hands include each other, a cycle.

#include "tovra/hands/Hand.h"
