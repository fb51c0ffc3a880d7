#pragma once
#include "engine/GameObject.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class Engine;

/// Objects looked up by name once per scene load: the runner and the bot ask
/// for the same few every frame, and a search by name walks every object.
/// Meant for names that one object of the scene carries from its start.
class SceneObjects
{
public:
    /// The object if it exists and is active in the hierarchy, else null.
    GameObject* Active(Engine& engine, const std::string& name);
    /// Forget what was not found: a new scene may have it.
    void SceneLoaded() { ++generation_; }

private:
    struct Entry
    {
        ObjectRef ref;
        uint64_t generation = 0;
    };
    std::unordered_map<std::string, Entry> cache_;
    uint64_t generation_ = 1;
};
