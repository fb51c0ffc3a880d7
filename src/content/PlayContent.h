#pragma once
#include "content/StageLayouts.h"
#include "engine/Engine.h"

#include <array>

class DragHint;
class GameManager;
class LevelController;
class PanelManager;
class Text;
class Slider;

/// What the Play scene's builders share while they wire the scene.
struct PlaySceneRefs
{
    Engine& engine;
    GameObject* canvas = nullptr; ///< interface root
    GameObject* hud = nullptr;    ///< labels and buttons over the field
    GameManager* gameManager = nullptr;
    LevelController* levelController = nullptr;
    PanelManager* panelManager = nullptr;
    GameObject* player = nullptr; ///< the paddle
    GameObject* wallBottom = nullptr;
    GameObject* ballTemplate = nullptr;
    Slider* slider = nullptr;
    Text* lifeText = nullptr;
    Text* timerText = nullptr;
    DragHint* dragHintWatch = nullptr; ///< the first-play hint's behaviour, when the scene has one
    std::array<GameObject*, kStageCount> layouts{};
    /// The pickup templates by kind; set by BuildPowerups.
    std::array<GameObject*, kItemKindCount> pickupTemplates{};
};

/// The bosses, sub-bosses, parts and UFOs (inactive), the enemy projectile
/// templates and the paddle's hit points.
void BuildEnemies(PlaySceneRefs& refs);
/// The pickup and shot templates, the item button and item panel.
void BuildPowerups(PlaySceneRefs& refs);
/// Makes `block` (already placed under its layout, with a collider and a look)
/// an item block of the given kind.
void MakeItemBlock(PlaySceneRefs& refs, GameObject& block, BlockKind kind, int hp);

/// The ball template: every ball in play is a clone of it.
GameObject& BuildBallTemplate(Engine& e);

/// The Play scene.
/// `firstPlayHint`: stage 1 shows its hint to a newcomer (a headless run shows none).
void BuildPlayScene(Engine& e, bool firstPlayHint = true);
/// The end roll.
void BuildCompleteScene(Engine& e);
