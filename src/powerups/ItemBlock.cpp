#include "powerups/ItemBlock.h"

#include "engine/Engine.h"

void ItemBlock::Start()
{
    // Clones copy the template's active state; the release makes it active
    // again just before cloning.
    if (ObjectRef& t = PickupTemplate())
        t->SetActive(false);
}

void ItemBlock::OnCollisionEnter(const Collision&)
{
    HP = static_cast<int8_t>(HP - 1);
    if (HP >= 0)
        engine().effects().Publish(
            EffectAbout(HP == 0 ? EffectKind::BlockBroken : EffectKind::BlockHit, gameObject(), HP));
    if (HP != 0)
        return;
    if (gameObject().CompareTag(tag_))
        Release();
    engine().Destroy(gameObject());
}

void ItemBlock::Release()
{
    ObjectRef& t = PickupTemplate();
    if (!t)
        return;
    t->SetActive(true);
    engine().Instantiate(*t, {0, 0, 0});
}
