#pragma once
#include "engine/Behaviour.h"
#include "vocab/TextLanguage.h"

#include <map>
#include <string>

class Text;

/// Puts the save store's notice (a save that could not be read, saving that
/// fails, saving that works again) over whatever scene is on, for as long as
/// the store has one, in the game's language when `translations` holds the
/// notice's id. Sits on the notice's canvas; `label` is a child of it.
class StoreNotice final : public Behaviour
{
public:
    void Start() override { Update(); }
    void Update() override;

    GameObject* plate = nullptr; ///< shown only with a notice
    Text* label = nullptr;
    std::map<std::string, NineTexts, std::less<>> translations; ///< by notice id
};
