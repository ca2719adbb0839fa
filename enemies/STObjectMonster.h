#pragma once
// Stand-in for the monster base until the enemy framework lands.
#include "enemies/STObjectInteractive.h"

class STObjectMonster : public STObjectInteractive {};
