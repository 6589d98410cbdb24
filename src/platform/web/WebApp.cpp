/*
 * Drives the engine from the browser. The exported C functions at the end turn page events into
 * calls on a WebApp, which go into the input collector, and Frame takes them from there into one
 * engine step and one drawing. StepNow takes from the same collector between frames, and redraw_
 * and quit_ tell Frame what happened there. Open comes before Start, since it hands the app to the
 * page and gives the engine its size, text metrics and clipboard.
 */
#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/web/PageApi.h"
#include "platform/web/WebFiles.h"

namespace bm::web {

namespace {
constexpr float kNominalFrame = 1.0f / 60.0f;

// The browser repeats the loop only while this returns EM_TRUE, so one false from Frame ends it.
// user is the app given to Start and has to outlive the loop.
EM_BOOL OnAnimationFrame(double time, void* user) { return static_cast<WebApp*>(user)->Frame(time) ? EM_TRUE : EM_FALSE; }
}  // namespace

// metrics_ is built from engine_.screen and the renderer's fonts, so both members must stay
// declared before it in the class: the declaration order decides, not this list.
WebApp::WebApp(const AssetSource& assets, Log* log)
    : assets_(assets), log_(log), engine_(nullptr, log), renderer_(assets, log), metrics_(engine_.screen, renderer_.fonts()) {}

// Members are destroyed in reverse order, so clipboard_ and metrics_ are gone before engine_.
// Clearing both pointers first keeps the engine from using them during its own destruction.
WebApp::~WebApp() {
    engine_.SetTextMetrics(nullptr);
    engine_.SetClipboard(nullptr);
}

bool WebApp::Open() {
    if (!bmw_attach(this)) {
        if (log_) log_->Write("The page has no canvas with the id \"game\"; nothing is drawn");
        return false;
    }
    // The screen's size before the first frame, so the game's first layouts measure texts at
    // the size they are drawn.
    struct {
        // The page fills this through its address, so the order and types of the fields must match
        // what bmw_layout writes, here and in Frame.
        int w, h;
        float density;
    } size{0, 0, 1.0f};
    bmw_layout(&size);
    width_ = engine_.screen.width = size.w;
    height_ = engine_.screen.height = size.h;
    density_ = engine_.screen.density = size.density;
    engine_.SetTextMetrics(&metrics_);
    engine_.SetClipboard(&clipboard_);
    return true;
}

void WebApp::Start() { emscripten_request_animation_frame_loop(&OnAnimationFrame, this); }

void WebApp::Pointer(int kind, int id, float px, float py) {
    using Action = PointerEvent::Action;
    // The page numbers the mouse's buttons as the collector does, and touches from 1 up.
    const Action action = kind == 0 ? Action::Down : kind == 1 ? Action::Move : kind == 2 ? Action::Up : Action::Cancel;
    const PointerEvent::Source source = id < 0 ? PointerEvent::Source::Mouse : PointerEvent::Source::Touch;
    // Mapped on arrival, with the size from the last Open or Frame. On a 720 x 1280 canvas the
    // scale is 2, so 360, 640 becomes 180, 320.
    input_.Pointer(PointerEvent{action, source, id, CanvasView::Letterbox(width_, height_).ToCanvas(px, py)});
}

void WebApp::KeyDown(int key) {
    // Indexed by the page's key number, so the order is shared with the page. Confirm is 6, and
    // numbers outside 0 to 6 are ignored.
    static constexpr GameKey kKeys[] = {GameKey::Tap,      GameKey::Ability1, GameKey::Ability2,
                                        GameKey::Ability3, GameKey::Mute,     GameKey::Pause,
                                        GameKey::Confirm};
    if (key >= 0 && key < int(std::size(kKeys))) input_.Key(kKeys[key]);
}

bool WebApp::Frame(double nowMs) {
    if (quit_) return false;
    struct {
        int w, h;
        float density;
    } size{0, 0, 1.0f};
    if (bmw_layout(&size)) redraw_ = true;
    width_ = size.w;
    height_ = size.h;
    density_ = size.density;
    if (bmw_take_news()) redraw_ = true;
    // A file the player chose in the page's picker or dropped on it comes as a dropped file.
    while (std::optional<std::string> file = TakeArrivedFile()) input_.FileDropped(std::move(*file));
    // A sprite still being decoded keeps the game from counting as idle; otherwise the loop could
    // come to rest with that sprite missing from the picture.
    const bool idleNow = engine_.IsIdle() && !input_.anyHeld() && !renderer_.incomplete();
    idleStreak_ = idleNow ? idleStreak_ + 1 : 0;
    // One more frame runs after the game turns idle, so what was just shown is drawn, then the
    // loop only waits for input.
    if (idleStreak_ >= 2 && !redraw_ && !input_.hasNews()) {
        wasIdle_ = true;
        lastMs_ = nowMs;
        return true;
    }

    const FrameInput in = input_.TakeFrame();
    // Page time is in milliseconds, the step in seconds: 1000 followed by 1016 gives 0.016.
    // lastMs_ starts at -1, which marks that there is no earlier frame to subtract.
    float dt = lastMs_ < 0.0 ? kNominalFrame : float((nowMs - lastMs_) / 1000.0);
    if (wasIdle_) dt = kNominalFrame;  // time spent at rest does not count
    if (dt < 0.0f) dt = 0.0f;
    wasIdle_ = false;
    lastMs_ = nowMs;

    const double started = emscripten_get_now();
    engine_.screen.width = width_;
    engine_.screen.height = height_;
    engine_.screen.density = density_;
    clipboard_.Poll();
    engine_.Step(dt, in);
    if (engine_.quitRequested()) {
        // Frame and StepNow both test quit_ first, so the page is told of the closing once. The
        // quitting step is not drawn.
        quit_ = true;
        bmw_closed();
        return false;
    }
    renderer_.Draw(engine_, width_, height_);
    redraw_ = false;
    ++presented_;
    lastFrameMs_ = emscripten_get_now() - started;
    // Sounds are made once the first frame is on screen.
    if (!audioOpen_) {
        // Set before the attempt, so a browser without sound is asked once and not again on each
        // frame.
        audioOpen_ = true;
        if (audio_.Open(assets_, log_)) engine_.SetAudio(&audio_);
    }
    return true;
}

// Without new input there is no step. lastMs_ stays as it is, so the next Frame still counts its
// full time. redraw_ is needed because the input is already taken: an idle Frame might otherwise
// find nothing new and skip the drawing.
void WebApp::StepNow() {
    if (quit_ || !input_.hasNews()) return;
    engine_.Step(0.0f, input_.TakeFrame());
    redraw_ = true;
    if (engine_.quitRequested()) {
        quit_ = true;
        bmw_closed();
    }
}

std::string WebApp::TextOf(const std::string& name) const {
    const GameObject* o = engine_.Find(name);
    if (!o) return {};
    const Text* t = o->Get<Text>();
    return t ? t->Plain() : std::string{};
}

bool WebApp::IsShown(const std::string& name) const {
    const GameObject* o = engine_.Find(name);
    return o && o->activeInHierarchy();
}

// Finds the rectangle in the 360 x 640 canvas first, then converts it to pixels. out needs room
// for four floats and is written only on success.
bool WebApp::RectOf(const std::string& name, float out[4]) const {
    GameObject* o = engine_.Find(name);
    if (!o) return false;
    Rect canvas;
    if (o->parent() && const_cast<Engine&>(engine_).ui().Find(name) == o) {
        canvas = o->ScaledCanvasRect();
    } else if (const SpriteRenderer* s = o->GetInChildren<SpriteRenderer>()) {
        const Rect w = s->WorldRect();
        // World y points up and canvas y down, so the top edge is at w.y + w.h.
        const Vec2 topLeft = camera::WorldToCanvas({w.x, w.y + w.h});
        canvas = Rect{topLeft.x, topLeft.y, w.w * camera::kUnitsPerWorld, w.h * camera::kUnitsPerWorld};
    } else {
        return false;
    }
    const Rect px = CanvasView::Letterbox(width_, height_).ToPixels(canvas);
    // At density 2, canvas pixel 100 is page pixel 50. A density of 0 or less counts as 1, which
    // avoids dividing by zero.
    const float d = density_ > 0.0f ? density_ : 1.0f;
    out[0] = px.x / d;
    out[1] = px.y / d;
    out[2] = px.w / d;
    out[3] = px.h / d;
    return true;
}

}  // namespace bm::web

// The page calls these with the app it was given in bmw_attach.
extern "C" {
EMSCRIPTEN_KEEPALIVE void bm_web_pointer(void* app, int kind, int id, float x, float y) {
    static_cast<bm::web::WebApp*>(app)->Pointer(kind, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void bm_web_wheel(void* app, float dy) { static_cast<bm::web::WebApp*>(app)->Wheel(dy); }
EMSCRIPTEN_KEEPALIVE void bm_web_back(void* app) { static_cast<bm::web::WebApp*>(app)->Back(); }
EMSCRIPTEN_KEEPALIVE void bm_web_key(void* app, int key) { static_cast<bm::web::WebApp*>(app)->KeyDown(key); }
EMSCRIPTEN_KEEPALIVE void bm_web_tap_keys(void* app, int count) { static_cast<bm::web::WebApp*>(app)->TapKeysHeld(count); }
EMSCRIPTEN_KEEPALIVE void bm_web_focus_lost(void* app) { static_cast<bm::web::WebApp*>(app)->FocusLost(); }
EMSCRIPTEN_KEEPALIVE void bm_web_step_now(void* app) { static_cast<bm::web::WebApp*>(app)->StepNow(); }
// Test hooks. The text is the page's to free.
EMSCRIPTEN_KEEPALIVE char* bm_web_text_of(void* app, const char* name) {
    // The string is a temporary that ends with this statement, so the page gets a heap copy.
    return strdup(static_cast<bm::web::WebApp*>(app)->TextOf(name).c_str());
}
EMSCRIPTEN_KEEPALIVE int bm_web_is_shown(void* app, const char* name) { return static_cast<bm::web::WebApp*>(app)->IsShown(name); }
EMSCRIPTEN_KEEPALIVE int bm_web_rect_of(void* app, const char* name, float* out) {
    return static_cast<bm::web::WebApp*>(app)->RectOf(name, out) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double bm_web_frame_ms(void* app) { return static_cast<bm::web::WebApp*>(app)->lastFrameMs(); }
EMSCRIPTEN_KEEPALIVE long bm_web_frames(void* app) { return static_cast<bm::web::WebApp*>(app)->presentedFrames(); }
}
