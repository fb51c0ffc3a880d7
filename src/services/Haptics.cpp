#include "services/Haptics.h"

#include "engine/Engine.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

namespace Haptics {

void Pulse(Engine& engine, int milliseconds)
{
    if (SaveStore::ReadInt(Keys::Vibration, 1) == 1)
        engine.device().Vibrate(milliseconds);
}

} // namespace Haptics
