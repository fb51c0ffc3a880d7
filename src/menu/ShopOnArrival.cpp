#include "menu/ShopOnArrival.h"

#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

void ShopOnArrival::Update()
{
    if (step_ == kDone)
        return;
    if (step_ == 0) {
        step_ = kDone;
        if (SaveStore::ReadInt(Keys::OpenShop, 0) != 1)
            return;
        SaveStore::WriteInt(Keys::OpenShop, 0);
        // After a cleared stage the menu is already up; from the stage list the toggle brings it.
        if (SaveStore::ReadInt(Keys::IsGameClear, 0) == 0 && toggle)
            toggle->Press();
        step_ = 1;
        return;
    }
    // The shop button starts in a frame after it shows, and its start empties the price labels: the press
    // that fills them waits a frame more, as a finger would.
    if (++step_ < kDone)
        return;
    if (shop)
        shop->Press();
}
