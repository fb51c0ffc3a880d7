#pragma once
#include "engine/GameObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Engine;

/// Objects looked up by name once per scene load: the runner and the bot ask
/// for the same dozen every frame, and a search by name walks every object.
/// Meant for names that one object of the scene carries from its start.
class SceneObjects
{
public:
    /// The object if it exists and is active in the hierarchy, else null.
    GameObject* Active(Engine& engine, std::string_view name);
    /// Forget what was not found: a new scene may have it.
    void SceneLoaded() { ++generation_; }

private:
    struct Entry
    {
        std::string name;
        ObjectRef ref;
        uint64_t generation = 0;
    };
    std::vector<Entry> entries_; ///< a dozen names: a scan beats hashing
    uint64_t generation_ = 1;
};
