#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

/// The item panel's way to the shop, for a player who owns nothing: while the
/// open panel shows six empty stocks, a shop button stands beside CLOSE with
/// a line saying that going there ends the stage. A press leaves the stage,
/// as the pause's title button does, for the menu opened on the item shop.
class ItemShopLink final : public Behaviour
{
public:
    void Start() override;
    void Update() override;
    void OnClick();

    ObjectRef Item_Panel;
    ObjectRef shopBtn;                  ///< the shop button
    ObjectRef note;                     ///< "going to the shop ends this stage"
    RectTransform* closeRect = nullptr; ///< the panel's CLOSE, moved aside for the shop button

private:
    /// Where a rectangle lies across the panel; the rows below it stay.
    struct Across
    {
        float anchorMin = 0, anchorMax = 0, offsetMin = 0, offsetMax = 0;
    };
    static bool NothingOwned();
    Across closeAlone_, closeBeside_;
};
