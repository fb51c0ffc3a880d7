#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

#include <cstdint>

/// A breakable block: loses a hit point at every collision, shows a picture
/// per hit point left and goes at 0.
class Block final : public Behaviour
{
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    int8_t HP = 2;
    Texture image0, image1, image2, image3, image4; ///< pictures for 1 to 5 hit points

private:
    void ShowPicture();
};
