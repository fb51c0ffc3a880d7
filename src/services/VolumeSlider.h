#pragma once
#include "engine/Audio.h"
#include "engine/Behaviour.h"

class Engine;
class Slider;

/// A settings slider for the volume of one audio group, 0 to 100: stores
/// every change and hands it to the audio backend in the same frame.
class VolumeSlider final : public Behaviour
{
public:
    void Awake() override;
    void Update() override;

    Slider* slider = nullptr;
    AudioGroup group = AudioGroup::Music;

    static const char* KeyOf(AudioGroup group);
    /// The stored volume of a group, 0 to 100 (a value outside reads as the nearest end).
    static int Stored(AudioGroup group);
    /// Hands both stored volumes to the engine's audio backend (at every scene load, so at start too).
    static void ApplyStored(Engine& engine);

private:
    int shown_ = -1;
};
