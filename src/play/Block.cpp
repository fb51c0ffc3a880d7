#include "play/Block.h"

#include "engine/Engine.h"
#include "services/SeManager.h"

void Block::Start()
{
    ShowPicture();
}

void Block::ShowPicture()
{
    const Texture* pictures[] = {&image0, &image1, &image2, &image3, &image4};
    if (HP < 1 || HP > 5)
        return;
    if (auto* r = gameObject().GetComponent<Renderer>())
        r->mainTexture = *pictures[HP - 1];
}

void Block::OnCollisionEnter(const Collision&)
{
    HP = static_cast<int8_t>(HP - 1);
    if (HP >= 0)
        engine().effects().Publish(
            EffectAbout(HP == 0 ? EffectKind::BlockBroken : EffectKind::BlockHit, gameObject(), HP));
    if (HP >= 1 && HP <= 5) {
        SeManager::Instance()->SettingPlaySE_Block2();
        ShowPicture();
    } else if (HP == 0) {
        SeManager::Instance()->SettingPlaySE_Block2();
        engine().Destroy(gameObject());
    }
}
