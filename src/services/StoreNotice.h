#pragma once
#include "engine/Behaviour.h"

class Text;

/// Puts the save store's notice (a save that could not be read, saving that
/// fails, saving that works again) over whatever scene is on, for as long as
/// the store has one. Sits on the notice's canvas; `label` is a child of it.
class StoreNotice final : public Behaviour
{
public:
    void Start() override { Update(); }
    void Update() override;

    GameObject* plate = nullptr; ///< shown only with a notice
    Text* label = nullptr;
};
