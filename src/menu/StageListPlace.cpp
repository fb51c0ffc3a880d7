#include "menu/StageListPlace.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>

float StageListMemory::OffsetShowing(int stage) const
{
    const float rowTop = firstRowTop + rowPitch * static_cast<float>((stage - 1) / std::max(columns, 1));
    return std::clamp(rowTop - rowPitch * 2, 0.0f, scroll ? scroll->MaxOffset(viewHeight) : 0.0f);
}

bool StageListMemory::Shows(int stage, float offset) const
{
    const float rowTop = firstRowTop + rowPitch * static_cast<float>((stage - 1) / std::max(columns, 1));
    return rowTop >= offset && rowTop + rowPitch <= offset + viewHeight;
}

void StageListMemory::Start()
{
    if (!scroll)
        return;
    // The stage the player was last on (the save keeps it), else the newest they may play.
    const int last = SaveStore::ReadInt(Keys::StageLevel, 0);
    const int stage =
        last >= 1 && last <= kStageCount ? last : std::clamp(SaveStore::ReadInt(Keys::CLEAR, 0) + 1, 1, kStageCount);
    const StageListPlace* place = StageListPlace::Live();
    // Back where the list was left, unless the player has since played on past what it shows.
    if (place && place->known && (place->stage == last || Shows(stage, place->offset)))
        scroll->offset = std::clamp(place->offset, 0.0f, scroll->MaxOffset(viewHeight));
    else
        scroll->offset = OffsetShowing(stage);
}

void StageListMemory::Update()
{
    StageListPlace* place = StageListPlace::Live();
    if (!place || !scroll)
        return;
    place->offset = scroll->offset;
    place->known = true;
    place->stage = SaveStore::ReadInt(Keys::StageLevel, 0);
}
