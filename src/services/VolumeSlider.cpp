#include "services/VolumeSlider.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <algorithm>
#include <cmath>

const char* VolumeSlider::KeyOf(AudioGroup group)
{
    return group == AudioGroup::Music ? Keys::MusicVolume : Keys::EffectsVolume;
}

int VolumeSlider::Stored(AudioGroup group)
{
    return std::clamp(SaveStore::ReadInt(KeyOf(group), 100), 0, 100);
}

void VolumeSlider::ApplyStored(Engine& engine)
{
    for (AudioGroup g : {AudioGroup::Music, AudioGroup::Effects})
        engine.audio().SetGroupVolume(g, static_cast<float>(Stored(g)) / 100.0f);
}

void VolumeSlider::Awake()
{
    if (!slider)
        slider = gameObject().GetComponent<Slider>();
    if (!slider)
        return;
    slider->SetRange(0, 100);
    shown_ = Stored(group);
    slider->SetValue(static_cast<float>(shown_));
}

void VolumeSlider::Update()
{
    if (!slider)
        return;
    const int value = std::clamp(static_cast<int>(std::lround(slider->value())), 0, 100);
    if (value == shown_)
        return;
    shown_ = value;
    SaveStore::WriteInt(KeyOf(group), value);
    engine().audio().SetGroupVolume(group, static_cast<float>(value) / 100.0f);
}
