// The start-up scene's controller: derives the device key of the saved records, then, once
// the loading screen has been on show for a frame, loads the game scene, advancing the load
// once a frame while the loading screen shows a percentage. From a shown
// progress of 0.89 on the display creeps towards 99 on its own; it never shows 100. The game
// scene takes over as soon as the load is done.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/SceneLoad.h"
#include "platform/Ui.h"

namespace bm {

class Session;

class StartupController : public Component {
public:
    explicit StartupController(Session& session) : session_(session) {}

    // Scene references: the loading bar's fill image and the percentage text.
    Image* percentImage = nullptr;
    Text* percentText = nullptr;
    // Starts the background load of the game scene. The controller advances it once per frame
    // (the engine's background work) and polls it.
    std::function<std::unique_ptr<SceneLoad>()> startLoad;
    // Called once when the load is done, before the start-up screen is destroyed.
    std::function<void(SceneLoad&)> onLoaded;
    // The object destroyed once the game scene takes over (this controller's object when unset).
    GameObject* startupScreen = nullptr;

    void Awake() override;
    void Update(float dt) override;

    // The next shown progress from the last one and the load's own progress.
    static float NextProgress(float shown, float loadProgress);
    // The percentage caption of a progress: p x 100 rounded to the nearest whole number
    // (halves to even), then "%".
    static std::string PercentText(float p);

    // The device key derived at creation (8 bytes).
    const std::string& deviceKey() const { return deviceKey_; }
    bool loading() const { return load_ != nullptr; }
    float shownProgress() const { return shown_; }

private:
    Routine Load();
    void Show(float p);

    Session& session_;
    std::string deviceKey_;
    std::unique_ptr<SceneLoad> load_;
    float shown_ = 0.0f;
    bool started_ = false;
};

// The loading screen under the canvas: a dark backdrop, the game's title, the loading bar
// with its fill and the percentage. Returns its controller, whose percentImage and percentText
// are set.
StartupController& BuildStartupScreen(GameObject& canvas, Session& session);

}  // namespace bm
