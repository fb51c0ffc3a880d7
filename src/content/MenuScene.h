#pragma once

class Engine;
struct WebAddresses;

/// The menu: the stage list, the menu buttons, the shop and boost screen, the
/// owned items, the game description and the review prompt.
void BuildMenuScene(Engine& e, const WebAddresses& addresses);
