#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <vector>

/// The menu's backdrop: dim blocks floating at several depths behind the
/// panels, drifting up, the near ones faster than the far. Poses change
/// `rate` times a second and not in between, so the menu left alone repaints
/// only that often.
class MenuBackdrop final : public Behaviour
{
public:
    void Start() override;
    void Update() override;

    void Add(GameObject& block);
    float rate = 1;     ///< poses a second
    float bottom = -14; ///< the height a block reappears at once it has drifted past `top`
    float top = 16;
    float speed = 0.35f; ///< world units a second at depth 0; a block at depth z moves speed * 28 / (28 - z)

    /// Where a block resting at `at` floats after `seconds`.
    Vector3 At(const Vector3& at, double seconds) const;

private:
    struct Rest
    {
        ObjectRef object;
        Vector3 at;
    };
    std::vector<Rest> blocks_;
    double start_ = 0;
    long pose_ = -1;
};
