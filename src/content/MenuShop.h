#pragma once
#include "menu/BuyItemBtn.h"
#include "menu/MenuSwitching.h"

class Engine;
class GameObject;
class Text;

/// The shop and boost screen on `canvas`: a row per item with its name, what it does, its note, level, price and
/// buy button, and the note after a purchase. `coinText` is the balance the buttons pay from; `rows` gets the
/// boostable rows' labels, `objects` the screen and the rows that sell no level.
void BuildShop(Engine& e, GameObject& canvas, Text* coinText, MenuObjects& objects, ShopRows& rows);
