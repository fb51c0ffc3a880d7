/*
 * Registers a scene builder that lays out a backdrop, a title and one row per language, each row
 * holding a language code and a sample sentence. The rows come from a single table, so adding a
 * language means adding an entry and finding room for it below the others.
 */
#include "app/TextCard.h"

#include "engine/Engine.h"
#include "engine/Ui.h"

void RegisterTextCard(Engine& engine)
{
    engine.RegisterScene(kTextCardScene, [](Engine& e) {
        struct Line
        {
            const char* code;
            const char* text;
        };
        // Digits inside the Arabic line must stay in reading order; the others test joining-free scripts.
        static const Line lines[] = {
            {"ja", "ステージクリア！ コイン 1,250 枚"}, {"en", "Stage clear! Coins: 1,250"},
            {"ru", "Уровень пройден! Монеты: 1 250"},   {"zh", "關卡完成！金幣 1,250 枚"},
            {"ko", "스테이지 클리어! 코인 1,250개"},    {"es", "¡Nivel superado! Monedas: 1.250"},
            {"ar", "اكتملت المرحلة 12! العملات: 1250"}, {"pt", "Fase concluída! Moedas: 1.250 — ação"},
        };
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        auto& back = e.CreateObject("Backdrop", &canvas);
        back.AddComponent<RectTransform>();
        back.AddComponent<Image>().color = {0.08f, 0.09f, 0.16f, 0.92f};
        auto& title = e.CreateObject("Title", &canvas);
        title.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.93f}, {1000, 120}));
        title.AddComponent<Text>("Text card", 72).color = {1.0f, 0.85f, 0.3f, 1};
        // Eight rows spaced 0.1 apart run from 0.84 down to 0.14; a ninth would sit at 0.04, close
        // to the bottom edge.
        float y = 0.84f;
        for (const Line& l : lines) {
            // The code is part of both object names, so each row can be found by name, as
            // "Code_ja" and "Line_ja".
            auto& code = e.CreateObject(std::string("Code_") + l.code, &canvas);
            code.AddComponent<RectTransform>(RectTransform::At({0.09f, y}, {120, 90}));
            auto& codeText = code.AddComponent<Text>(l.code, 44);
            codeText.color = {0.6f, 0.7f, 0.9f, 1};
            auto& label = e.CreateObject(std::string("Line_") + l.code, &canvas);
            label.AddComponent<RectTransform>(RectTransform::At({0.56f, y}, {880, 150}));
            auto& text = label.AddComponent<Text>(l.text, 50);
            // Alignment only places the line within its box. Arabic starts at the right edge, so
            // its row is the one aligned there.
            text.align = std::string(l.code) == "ar" ? TextAlign::Right : TextAlign::Left;
            y -= 0.1f;
        }
    });
}
