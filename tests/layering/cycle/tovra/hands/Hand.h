#pragma once
// A fixture for the folder-layering check: hands and body include each other, a cycle.

#include "tovra/body/Body.h"
