#pragma once
#include <string_view>

class Engine;

/// The "title" scene: the brick logo, the play and settings buttons, the
/// daily bonus panel and the settings panel.
void BuildTitleScene(Engine& e);

/// Each language toggle of the settings panel: the code on its "Local" label
/// and the language's name in that language, in the order of the stored index.
struct LanguageEntry
{
    std::string_view code;
    std::string_view name;
};
inline constexpr LanguageEntry kLanguages[] = {
    {"Ja", "日本語"}, {"En", "English"}, {"Ru", "Русский"}, {"Cn", "繁體中文"},
    {"Ko", "한국어"}, {"Sp", "Español"}, {"Ar", "العربية"}, {"Po", "Português"},
};
