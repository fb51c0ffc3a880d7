#include "content/PlayContent.h"

void BuildEnemies(PlaySceneRefs&) {}
