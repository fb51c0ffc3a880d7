/*
 * Turns the interface objects on view into one line of JSON. DumpUi builds a single layout from
 * the engine's present state, filters the object list and asks of each survivor whether a press
 * would land on it. Strings go through JsonString, so quotes and line breaks in a name or caption
 * cannot break the line.
 */
#include "sim/lib/UiDump.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/UiLayout.h"

#include <cstdio>

namespace {

/// A press reaches a button only when it and every button around it can be
/// pressed, and nothing is drawn over it where a finger would tap.
bool Pressable(const GameObject& o, const UiLayout& layout)
{
    const auto* own = o.GetComponent<Button>();
    if (!own || !own->interactable)
        return false;
    // One switched-off button anywhere up the parent chain blocks the press, even when the
    // object's own button is on.
    for (const GameObject* a = o.parent(); a; a = a->parent())
        if (const auto* b = a->GetComponent<Button>(); b && !b->interactable)
            return false;
    return layout.Reaches(o);
}

} // namespace

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    // Unsigned, since UTF-8 bytes held in a signed char are negative and would pass the test for
    // control characters.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            // An escape takes six characters and a terminator: a tab, value 9, ends in 0009.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string DumpUi(const Engine& engine)
{
    UiLayout layout;
    layout.Build(engine);
    std::string out = "{\"ui\":[";
    bool first = true;
    for (const GameObject* o : engine.objects()) {
        if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy() || !o->GetComponent<RectTransform>())
            continue;
        const Text* text = o->GetComponent<Text>();
        if (!text && o->GetComponent<Button>())
            text = o->GetComponentInChildren<Text>();
        if (!first)
            out += ',';
        first = false;
        out += "{\"name\":" + JsonString(o->name) + ",\"text\":" + JsonString(text ? text->text : "") +
               ",\"pressable\":" + (Pressable(*o, layout) ? "true" : "false") + "}";
    }
    return out + "]}";
}
