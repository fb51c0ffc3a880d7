#pragma once
#include "engine/Engine.h"
#include "engine/Ui.h"

#include <string>
#include <string_view>

/// Builders and looks the menu's parts share.
namespace menukit {

constexpr Color kScreen{0.11f, 0.14f, 0.3f, 0.97f};
constexpr Color kRowColor{0.17f, 0.21f, 0.4f, 1};
constexpr Color kGold{1, 0.86f, 0.3f, 1};
constexpr Color kMuted{0.72f, 0.76f, 0.9f, 1};

/// Where the stage list and the screens sit, as fractions of the canvas height.
constexpr float kListBottom = 0.115f, kListTop = 0.905f;

/// Gives a label the nine texts of a row of the text table; it shows the English one until it starts.
Text& Tr(Text& label, std::string_view id);
Button& Tr(Button& button, std::string_view id);

/// A full-width screen under the header, above the toggle, with its heading
/// (`titleId` empty: the caller fills the heading).
GameObject& Screen(Engine& e, const std::string& name, GameObject& canvas, std::string_view titleId);

/// A rectangle of a given size whose top-left corner sits at (x, top - y) of its parent's top edge.
RectTransform FromTop(float x, float y, float width, float height);

void Icon(Engine& e, const std::string& name, GameObject& parent, const RectTransform& rect, const char* sprite);

/// A rectangle anchored at the middle of its parent's side (`side` 0 left, 1 right), `from` to `to` in from it.
RectTransform FromSide(float side, float from, float to, float height);

/// One of `count` slots splitting a list from its parent's top (less `top`) to its bottom (less `bottom`),
/// `height` tall where the slot has room: the list fits a short screen by closing up.
RectTransform Slot(int index, int count, float top, float bottom, float height, float gap);

} // namespace menukit
