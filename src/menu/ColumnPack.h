#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"

#include <vector>

/// Keeps a column of interface objects closed up: whatever is hidden, the
/// shown ones stand one under the other from the column's top, each as far
/// from the one above as it stood from its neighbour when all were shown.
/// Only places them; what is shown is the switching's business.
class ColumnPack final : public Behaviour
{
public:
    /// Adds the next entry down, where it stands now taken as its place with all shown.
    void Add(GameObject& entry);
    void Update() override;

private:
    struct Entry
    {
        ObjectRef object;
        float top, bottom;  ///< its edges with all shown, in canvas units
        float offsetBottom; ///< its rectangle's bottom offset with all shown
    };
    std::vector<Entry> entries_;
};
