// A header that climbs out of its folder: the include check refuses it.
#include "../platform/scene.h"
