#pragma once
#include "engine/Behaviour.h"

#include <string>

/// Opens the privacy policy.
class PrivacyBtn final : public Behaviour
{
public:
    void onClick();

    std::string privacyUrl; ///< build configuration
};
