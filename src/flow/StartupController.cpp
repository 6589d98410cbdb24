/*
 * Runs the start-up as a single coroutine and builds the screen it draws on. The first Update
 * starts it, and from then on it resumes by itself while Update does nothing. Each pass advances
 * the load, stops if that finished it, and otherwise turns the load's progress into a shown value
 * for the bar and caption. startLoad and onLoaded must be set from outside, since the builder
 * wires only the two display references.
 */
#include "flow/StartupController.h"

#include <algorithm>
#include <cmath>

#include "model/Session.h"
#include "persistence/Packer.h"
#include "platform/Engine.h"

namespace bm {

void StartupController::Awake() { deviceKey_ = Packer::DeviceKey(session_.deviceId()); }

void StartupController::Update(float) {
    if (started_) return;
    started_ = true;
    StartRoutine(Load());
}

float StartupController::NextProgress(float shown, float loadProgress) {
    // A load that reports nonsense shows as not started rather than as garbage.
    if (!(loadProgress >= 0.0f)) loadProgress = 0.0f;
    // Past 0.89 the load's own value is ignored and each call closes a fifth of the gap to 1: 0.89
    // gives 0.912, then about 0.93, until the cap holds it at 0.99.
    const float p = shown >= 0.89f ? 0.2f + 0.8f * shown : loadProgress;
    return std::min(p, 0.99f);
}

std::string StartupController::PercentText(float p) {
    // nearbyint rounds halves to even in the default rounding mode.
    const float percent = std::nearbyint(p * 100.0f);
    return std::to_string(int(percent)) + "%";
}

void StartupController::Show(float p) {
    shown_ = p;
    if (percentImage) percentImage->fillAmount = p;
    if (percentText) percentText->text = PercentText(p);
}

Routine StartupController::Load() {
    // The loading screen is drawn in the frame this starts in; the load starts in the next.
    const long shownIn = engine().frameCount();
    co_await Until([this, shownIn] { return engine().frameCount() > shownIn; });
    // Without a load the coroutine ends and the screen stays up, as started_ prevents a second
    // try.
    if (!startLoad) co_return;
    load_ = startLoad();
    if (!load_) co_return;
    float p = 0.0f;
    for (;;) {
        load_->Advance();
        if (load_->isDone()) break;
        p = NextProgress(p, load_->progress());
        Show(p);
        co_await NextFrame();
    }
    // The handover comes before the destruction because this controller owns the load and by
    // default goes with the screen.
    if (onLoaded) onLoaded(*load_);
    engine().Destroy(startupScreen ? startupScreen : &gameObject());
}

StartupController& BuildStartupScreen(GameObject& canvas, Session& session) {
    GameObject& screen = canvas.CreateChild("StartupScreen");
    screen.rect = RectTransform::Fill();
    auto& backdrop = screen.Add<Image>(Color::Hex(0x11131F));
    backdrop.raycastTarget = true;

    GameObject& title = screen.CreateChild("Title");
    title.rect = RectTransform::Centered(320.0f, 60.0f, 0.5f, 0.4f);
    auto& titleText = title.Add<Text>("Brawlmora", 40.0f, Color::Hex(0xB97C2B));
    titleText.face = FontFace::Serif;
    titleText.bold = true;

    GameObject& bar = screen.CreateChild("LoadingBar");
    bar.rect = RectTransform::Centered(240.0f, 14.0f, 0.5f, 0.55f);
    auto& frame = bar.Add<Image>(Color::Hex(0x1E2235));
    frame.cornerRadius = 7.0f;
    frame.outlineColor = Color::Hex(0x3A4160);
    frame.outlineWidth = 1.5f;

    GameObject& fill = bar.CreateChild("PercentImage");
    fill.rect = RectTransform::Fill(2.0f, 2.0f, 2.0f, 2.0f);
    auto& fillImage = fill.Add<Image>(Color::Hex(0xE0B03A));
    fillImage.cornerRadius = 5.0f;
    fillImage.fill = FillMethod::Horizontal;
    fillImage.fillAmount = 0.0f;

    GameObject& percent = screen.CreateChild("PercentText");
    // Shares the bar's anchor; the shift of 24 exceeds the two half heights, 7 and 12, so caption
    // and bar don't overlap.
    percent.rect = RectTransform::Centered(120.0f, 24.0f, 0.5f, 0.55f, 0.0f, 24.0f);
    auto& percentText = percent.Add<Text>("0%", 15.0f, Color::Hex(0xA9A48F));

    auto& controller = screen.Add<StartupController>(session);
    controller.percentImage = &fillImage;
    controller.percentText = &percentText;
    return controller;
}

}  // namespace bm
