#pragma once

class Engine;
class GameObject;

// The how-to page's pictures, each drawn into a 340 x 256 panel from the game's
// own sprites and panel looks; nothing in them takes a press.

/// Steering: blocks above, the ball, the paddle with ghosts of where it was, and the finger on the strip.
void SteerPicture(Engine& e, GameObject& p);
/// Pickups: an item block, pickups falling from it and the paddle catching one for ten coins.
void PickupsPicture(Engine& e, GameObject& p);
/// The item panel: the stage's item button beside the panel it opens, a row per item with its use button.
void ItemsPicture(Engine& e, GameObject& p);
/// Under fire: a boss's shots falling on the paddle, and the paddle's hit points running down.
void FirePicture(Engine& e, GameObject& p);
