#include "game/objects/Wall.h"
