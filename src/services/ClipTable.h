#pragma once
#include "engine/Audio.h"

#include <array>
#include <cstddef>

/// The clips of a sound player, indexed by the name of what they play.
template <class Id, size_t N> class ClipTable
{
public:
    explicit ClipTable(const std::array<const char*, N>& names)
    {
        for (size_t i = 0; i < N; ++i)
            clips_[i] = {names[i]};
    }
    AudioClip& operator[](Id id) { return clips_[static_cast<size_t>(id)]; }
    const AudioClip& operator[](Id id) const { return clips_[static_cast<size_t>(id)]; }

private:
    std::array<AudioClip, N> clips_;
};
