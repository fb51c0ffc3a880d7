/*
 * Builds an effect as a snapshot of an object; one without a Renderer gets unit size and a colour
 * of all ones.
 */
#include "engine/Effects.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

Effect EffectAbout(EffectKind kind, const GameObject& o, int amount)
{
    Effect e{kind, o.handle(), o.transform().position(), {1, 1, 1}, {1, 1, 1, 1}, amount};
    if (const auto* r = o.GetComponent<Renderer>()) {
        const Vector3 s = o.transform().scale();
        e.size = {r->size.x * s.x, r->size.y * s.y, r->size.z * s.z};
        e.color = r->color;
    }
    return e;
}
