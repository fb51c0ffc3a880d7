#include "content/Scenes.h"

#include "engine/Engine.h"
#include "engine/Ui.h"

void RegisterGameScenes(Engine& engine)
{
    for (const char* name : {SceneNames::Title, SceneNames::Menu, SceneNames::Play, SceneNames::Complete})
        engine.RegisterScene(name, [name](Engine& e) {
            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>();
            auto& label = e.CreateObject("SceneLabel", &canvas);
            label.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {900, 200}));
            label.AddComponent<Text>(name, 96);
        });
}
