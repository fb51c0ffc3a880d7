#pragma once
#include "engine/Behaviour.h"

/// The title's question whether to share anonymous play statistics, built
/// shown only while the player is to be asked (AnalyticsManager::ShouldAsk):
/// the play and settings buttons wait hidden until one of its two buttons
/// answers it.
class ShareQuestion final : public Behaviour
{
public:
    void Awake() override;
    /// A press of one of the two buttons: the answer is kept and the title is usable.
    void Answer(bool share);

    ObjectRef playBtn;
    ObjectRef settingBtn;
};
