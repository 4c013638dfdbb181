// VillageInst behaves as EnemyInstDesert does; this unit registers it under its own name.
#include "track/VillageInst.hpp"
