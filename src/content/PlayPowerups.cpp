#include "content/PlayContent.h"

#include "play/Block.h"

void BuildPowerups(PlaySceneRefs&) {}

void MakeItemBlock(PlaySceneRefs&, GameObject& block, BlockKind, int hp)
{
    auto& b = block.AddComponent<Block>();
    b.HP = static_cast<int8_t>(hp);
}
