#include "play/WallPost.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "vocab/Tags.h"

void WallPost::OnCollisionEnter(const Collision& collision)
{
    if (!collision.other.CompareTag(Tags::Ball))
        return;
    if (auto* animator = gameObject().GetComponent<Animator>())
        animator->SetTrigger(kHitTrigger);
}
