// The engine facade the game runs on: the scene tree with its world and interface roots, the
// frame step (input, updates, routines and delayed calls, physics, end-of-frame destruction),
// pointer dispatch to interface elements, game time, sound and quitting. Backends feed it
// input and draw what it holds; the game never sees the backend.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clipboard.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/TextMetrics.h"

namespace bm {

class Engine {
public:
    // Longest frame the game sees; a stall never fires a burst of hits.
    static constexpr float kMaxFrameTime = 0.2f;

    explicit Engine(AudioDevice* audio = nullptr, Log* log = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    GameObject& world() { return *world_; }
    GameObject& ui() { return *ui_; }
    // The first object of this name under either root.
    GameObject* Find(std::string_view name) const;
    // Every object is listed under its name while it exists (GameObject keeps this up to date),
    // so a name held by one object in the tree, or by none, is found without a walk.
    void IndexName(GameObject& object);
    void UnindexName(GameObject& object);
    // Marks an object and everything below it destroyed; it is removed at the end of the frame.
    void Destroy(GameObject* object);

    // Advances one frame of dt seconds (capped) with the given input.
    void Step(float dt, const FrameInput& input);
    // Game time at the start of the current frame, in seconds since start.
    double time() const { return time_; }
    float deltaTime() const { return dt_; }
    long frameCount() const { return frames_; }
    const FrameInput& input() const { return input_; }
    // A press that something answered is taken out of the frame: nothing after it sees it. A tap
    // key taken while held down stays spent until it is let go, so its hold does not go on to
    // hit in the fight that the press opened.
    bool TakeKey(GameKey key);

    ScreenInfo screen;
    // A press that moves farther than this (canvas units) becomes a drag and no longer clicks.
    float dragThreshold = 12.0f;
    AudioDevice& audio() { return *audio_; }
    void SetAudio(AudioDevice* audio) { audio_ = audio ? audio : &silent_; }
    // While muted, sound sources start nothing.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    Log* log() const { return log_; }

    // How big texts come out in the backend's faces. Until a backend gives its own, every
    // character has the same advance (FixedAdvanceMetrics, what the headless backend uses).
    const TextMetrics& textMetrics() const { return metrics_ ? *metrics_ : fixedMetrics_; }
    // The backend's metrics; they must outlive the engine's use of them (null: the fixed ones).
    void SetTextMetrics(const TextMetrics* metrics) { metrics_ = metrics; }

    // The start of the line logged when a callback or a delayed call names an operation its
    // target lacks (a wiring fault: the tests fail on it).
    static constexpr std::string_view kUnknownOperation = "Unknown operation";
    // Logs that line, through the log or, without one, on standard error.
    void ReportUnknownOperation(const GameObject& target, std::string_view op);

    // The system's clipboard; until a backend gives its own, one in memory.
    Clipboard& clipboard() { return clipboard_ ? *clipboard_ : memoryClipboard_; }
    // The backend's clipboard; it must outlive the engine's use of it (null: the memory one).
    void SetClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The game says when nothing animates, so the window may sleep until input comes.
    std::function<bool()> idlePredicate;
    bool IsIdle() const { return idlePredicate && idlePredicate(); }

    // Top-most interface element under a canvas point that takes pointers, or null.
    GameObject* HitTest(Vec2 canvasPos) const;

    // Scheduling (components call these through their own helpers).
    int StartRoutine(Component& owner, Routine routine);
    void StopRoutine(int id);
    void StopRoutines(const Component& owner);
    void Invoke(Component& owner, const std::string& op, float delay);
    void CancelInvoke(const Component& owner, const std::string& op);
    bool IsInvoking(const Component& owner, const std::string& op) const;
    size_t PendingRoutines() const { return routines_.size(); }

private:
    struct RoutineEntry {
        int id;
        Ref<GameObject> owner;
        const Component* component;
        Routine::Handle handle;
        bool fresh;  // started during this frame's pass: waits for the next frame
        bool stopped;
    };
    struct DelayedCall {
        Ref<GameObject> owner;
        Component* component;
        std::string op;
        double due;
        bool canceled;
    };

    void DispatchPointers();
    void UpdateTree(GameObject& o, float dt);
    void PhysicsTree(GameObject& o, float dt);
    void RunRoutines();
    void RunDelayedCalls();
    void ResumeRoutine(RoutineEntry& e);
    void CollectDestroyed(GameObject& o);
    void HitTestTree(GameObject& o, const Rect& parentRect, bool scaled, Vec2 p, GameObject*& best) const;
    // In the tree under a root, itself and every object above it not destroyed: Find's answer.
    bool Findable(const GameObject& o) const;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Declared before the roots: the tree goes first, and every object leaves the index as it goes.
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> names_;
    std::shared_ptr<GameObject> world_;
    std::shared_ptr<GameObject> ui_;
    SilentAudio silent_;
    AudioDevice* audio_;
    Log* log_;
    ConsoleLog console_;
    FixedAdvanceMetrics fixedMetrics_;
    const TextMetrics* metrics_ = nullptr;
    MemoryClipboard memoryClipboard_;
    Clipboard* clipboard_ = nullptr;
    double time_ = 0.0;
    float dt_ = 0.0f;
    long frames_ = 0;
    FrameInput input_;
    bool tapHoldSpent_ = false;
    bool quitRequested_ = false;
    bool muted_ = false;
    bool destroyPending_ = false;

    // The update walk's lists of children, one after another down the tree.
    std::vector<GameObject*> walk_;
    std::vector<RoutineEntry> routines_;
    std::vector<DelayedCall> delayed_;
    int nextRoutineId_ = 1;
    bool inRoutinePass_ = false;
    int runningRoutine_ = 0;

    // Pointer presses in progress: which element each touch went down on.
    struct Press {
        int touchId;
        Ref<GameObject> target;
        Vec2 start;
        bool dragging;
    };
    std::vector<Press> presses_;
};

}  // namespace bm
