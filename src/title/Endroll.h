#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <string>
#include <vector>

/// The credits after stage 50: a card every five seconds, then the way back to the title.
class Endroll final : public Behaviour
{
public:
    void Start() override;

    Text* endrollText = nullptr;
    ObjectRef titleBtn;
    /// The eight cards, in order (scene content).
    std::vector<std::string> cards;

private:
    Routine EndrollText();
    void ShowCard(size_t index);
    int step_ = 0;
};
