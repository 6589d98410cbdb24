/*
 * Builds small object trees under the engine's world or canvas, steps a headless app frame by
 * frame and compares what the components recorded with values worked out by hand. Probe registers
 * named operations and counts their calls, so routines, delayed calls and callbacks can be checked
 * through its fields. Each engine test makes a fresh app, so no state passes between tests. Taps
 * and timed work take effect while frames run, so a test queues them first, then calls RunFrames
 * or RunSeconds, then checks. Destroyed objects, renames, moves and visibility changes are also
 * checked before the next frame, because they have to show at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"

namespace bm {
namespace {

// A component that counts what happens to it.
class Probe : public Component {
public:
    void Awake() override {
        // The names are registered in Awake, and tests call them right after Add with no frame in
        // between. Add therefore has to run Awake before it returns.
        RegisterOp("Ping", [this] { ++pings; });
        RegisterOpBool("Flag", [this](bool v) { flag = v; });
        RegisterOpInt("Add", [this](int v) { sum += v; });
    }
    Routine WaitThenMark(float seconds) {
        // The coroutine suspends here, so resumedFrame keeps its -1 until the wait is over. A test
        // can then tell "not resumed yet" from any real frame number.
        co_await Wait(seconds);
        resumedFrame = engine().frameCount();
    }
    Routine CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // The count goes up before the wait, so the first increment happens inside
            // StartRoutine itself. After the last increment there is one more wait, so the routine
            // ends one frame after the count reaches n.
            ++frames;
            co_await NextFrame();
        }
    }
    int pings = 0;
    bool flag = false;
    int sum = 0;
    int frames = 0;
    long resumedFrame = -1;
};

TEST(EngineTest, RoutineWaitResumesOnFirstFrameAtOrPastTheWait) {
    struct Case {
        float dt;
        long expectedFrame;  // frame counted from the start frame, which is 1
    };
    // Started in frame 1 (time = dt): a 0.2 s wait is due once time >= dt + 0.2.
    const Case cases[] = {{0.1f, 3}, {0.05f, 5}, {1.0f / 60.0f, 13}, {0.3f, 2}, {0.15f, 3}};
    // With dt 0.15 the routine starts at time 0.15 and is due at 0.35. Frame 2 is at 0.30, too
    // early, and frame 3 is at 0.45, so it resumes in frame 3. With dt 0.1 the due time 0.3 falls
    // exactly on frame 3, which has to count as reached in spite of float rounding.
    for (const auto& c : cases) {
        headless::HeadlessApp app;
        auto& probe = app.engine().world().CreateChild("p").Add<Probe>();
        // One frame runs before the start, so the wait is measured from time dt in frame 1 and not
        // from a clock still at zero.
        app.RunFrames(1, c.dt);
        probe.StartRoutine(probe.WaitThenMark(0.2f));
        EXPECT_EQ(probe.resumedFrame, -1);
        // Twenty frames are enough for the slowest case: at 1/60 s the wait ends in frame 13,
        // twelve frames after the start.
        app.RunFrames(20, c.dt);
        EXPECT_EQ(probe.resumedFrame, c.expectedFrame) << "dt " << c.dt;
    }
}

TEST(EngineTest, NextFrameRunsOncePerFrame) {
    headless::HeadlessApp app;
    auto& probe = app.engine().world().CreateChild("p").Add<Probe>();
    probe.StartRoutine(probe.CountFrames(5));
    EXPECT_EQ(probe.frames, 1);  // runs at once up to its first wait
    app.RunFrames(2);
    EXPECT_EQ(probe.frames, 3);
    // Two frames after the start the count is 3, and two more bring it to 5. The next frame ends
    // the loop, so ten frames leave spare ones in which a finished routine would show up if it
    // still ran or stayed pending.
    app.RunFrames(10);
    EXPECT_EQ(probe.frames, 5);
    EXPECT_EQ(app.engine().PendingRoutines(), 0u);
}

TEST(EngineTest, DestroyedOwnerDropsRoutinesAndDelayedCalls) {
    headless::HeadlessApp app;
    auto& obj = app.engine().world().CreateChild("p");
    auto& probe = obj.Add<Probe>();
    Ref<Probe> ref(&probe);
    // A routine with many frames to go and a delayed call are both outstanding when the owner is
    // destroyed, so both kinds of pending work have to be dropped with it.
    probe.StartRoutine(probe.CountFrames(100));
    probe.Invoke("Ping", 0.1f);
    app.engine().Destroy(&obj);
    // The reference and the search by name must both miss the object before any frame has run,
    // even if its memory is released later.
    EXPECT_FALSE(ref);  // reads as gone at once
    EXPECT_EQ(app.engine().world().Find("p"), nullptr);
    app.RunFrames(30);  // nothing resumes a freed component
    EXPECT_EQ(app.engine().PendingRoutines(), 0u);
    EXPECT_TRUE(app.engine().world().children().empty());
}

TEST(EngineTest, ObjectMayDestroyItselfFromItsOwnCallback) {
    headless::HeadlessApp app;
    auto& obj = app.engine().world().CreateChild("self");
    auto& probe = obj.Add<Probe>();
    // The lambda still writes to the component after Destroy, so the object must stay in memory
    // until the callback has returned. Freeing it inside Destroy would make the increment a write
    // to freed memory.
    probe.RegisterOp("Die", [&probe] { probe.engine().Destroy(&probe.gameObject()); ++probe.pings; });
    Callback cb(obj, "Die");
    cb.Call();
    app.RunFrames(1);
    cb.Call();  // target gone: nothing happens
    EXPECT_EQ(app.engine().world().Find("self"), nullptr);
}

TEST(EngineTest, DelayedCallsByNameAndCancel) {
    // The log is declared before the app that gets its address. Locals are destroyed in reverse
    // order, so the log outlives the app.
    MemoryLog log;
    headless::HeadlessApp app(&log);
    auto& probe = app.engine().world().CreateChild("p").Add<Probe>();
    probe.Invoke("Ping", 0.5f);
    probe.Invoke("Ping", 1.0f);
    // An unknown name is accepted here without an exception. It shows up as a log line, and the
    // delayed calls beside it still run.
    probe.Invoke("Missing", 0.1f);
    EXPECT_TRUE(probe.IsInvoking("Ping"));
    // The run stops at about 0.49 s, just short of the first call at 0.5 s, and the next 0.02 s
    // carry it past. The margin of one step on each side keeps rounding in the summed time from
    // deciding the result.
    app.RunSeconds(0.49f, 0.01f);
    EXPECT_EQ(probe.pings, 0);
    app.RunSeconds(0.02f, 0.01f);
    EXPECT_EQ(probe.pings, 1);
    // At about 0.51 s the second Ping, due at 1.0 s, is still waiting. The further second runs
    // well past its time, so an unchanged count shows that the cancel removed it.
    probe.CancelInvoke("Ping");
    app.RunSeconds(1.0f);
    EXPECT_EQ(probe.pings, 1);
    EXPECT_FALSE(probe.IsInvoking());
    // The name the component lacks is logged once, with the object.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Unknown operation \"Missing\" on \"p\""});
}

TEST(EngineTest, CallbacksReachNamedOperationsAndLogMissingOnes) {
    MemoryLog log;
    headless::HeadlessApp app(&log);
    auto& obj = app.engine().ui().CreateChild("target");
    auto& probe = obj.Add<Probe>();
    // The argument given to Call has to match how the operation was registered: none for
    // RegisterOp, a bool for RegisterOpBool, an int for RegisterOpInt.
    Callback(obj, "Ping").Call();
    Callback(obj, "Flag").Call(true);
    Callback(obj, "Add").Call(4);
    Callback(obj, "Add").Call(3);
    Callback(obj, "NoSuchOperation").Call();
    Callback(obj, "NoSuchOperation").Call(7);
    // A callback without a target does nothing and logs nothing. That is why two log lines are
    // expected below, one for each call of the missing name, with and without an argument.
    Callback().Call();
    EXPECT_EQ(probe.pings, 1);
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.sum, 7);
    // ASSERT stops the test if the count is wrong, because the next line indexes the list and
    // would read outside an empty one.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], std::string(Engine::kUnknownOperation) + " \"NoSuchOperation\" on \"target\"");
}

// A callback by name reaches every component of the target that has the operation, in the
// order they were added, and one that adds a component while it runs is safe (the newcomer
// is not called this time).
TEST(EngineTest, CallbacksReachEveryComponentWithTheOperation) {
    headless::HeadlessApp app;
    auto& obj = app.engine().ui().CreateChild("target");
    std::vector<int> order;
    class Listener : public Component {
    public:
        Listener(std::vector<int>& order, int id) : order_(order), id_(id) {}
        void Awake() override {
            RegisterOp("Ping", [this] {
                order_.push_back(id_);
                // The listener with id 1 adds a new listener on every Ping, while the component
                // list is being walked. The walk has to survive the list growing and possibly
                // moving its storage.
                if (id_ == 1) gameObject().Add<Listener>(order_, 3);
            });
        }

    private:
        // A reference, so all listeners append to the test's one list and the order of calls
        // across components can be read from it.
        std::vector<int>& order_;
        int id_;
    };
    auto& probe = obj.Add<Probe>();
    obj.Add<Listener>(order, 1);
    obj.Add<Listener>(order, 2);
    Callback(obj, "Ping").Call();
    EXPECT_EQ(probe.pings, 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The listeners do not have this operation. They are passed over, and the Probe still gets its
    // value.
    Callback(obj, "Add").Call(5);
    EXPECT_EQ(probe.sum, 5);
    EXPECT_TRUE(obj.SendOp("Ping"));
    // The second round calls 1, 2 and the 3 added in the first round. Listener 1 adds another 3
    // during this round, which is not called yet, so a single 3 appears.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 3}));
    EXPECT_FALSE(obj.SendOp("NoSuchOperation"));
}

TEST(EngineTest, LongFrameIsCapped) {
    headless::HeadlessApp app;
    // The cap applies to the clock as well as to the frame's delta. A 5 s stall moves game time on
    // by kMaxFrameTime, so timed work does not jump ahead.
    app.RunFrames(1, 5.0f);
    EXPECT_FLOAT_EQ(app.engine().deltaTime(), Engine::kMaxFrameTime);
    EXPECT_NEAR(app.engine().time(), Engine::kMaxFrameTime, 1e-6);
}

TEST(EngineTest, TapClicksTopMostButtonAndMarksTouchOverUi) {
    headless::HeadlessApp app;
    auto& canvas = app.engine().ui();
    auto& below = canvas.CreateChild("below");
    below.rect = RectTransform::At(0, 0, 100, 100);
    below.Add<Image>();
    int belowClicks = 0, aboveClicks = 0;
    below.Add<Button>().AddListener([&] { ++belowClicks; });
    auto& above = canvas.CreateChild("above");
    // This rect covers 50 to 150 on both axes and the other 0 to 100, so the point (75, 75) lies
    // in both. The later sibling is on top and takes the click alone, while (10, 10) lies in the
    // first one only.
    above.rect = RectTransform::At(50, 50, 100, 100);
    above.Add<Image>();
    above.Add<Button>().AddListener([&] { ++aboveClicks; });

    app.Tap(75, 75);
    app.RunFrames(1);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(app.engine().input().touches.front().overUi);

    app.Tap(10, 10);
    app.Tap(300, 300);  // nothing there
    app.RunFrames(1);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_FALSE(app.engine().input().touches[2].overUi);

    // Hiding the upper object takes it out of tapping by name too: TapObject returns false for it
    // and no click is delivered.
    above.SetActive(false);
    EXPECT_TRUE(app.TapObject("below"));
    EXPECT_FALSE(app.TapObject("above"));
    app.RunFrames(1);
    EXPECT_EQ(belowClicks, 2);
}

TEST(EngineTest, OpacityGroupSwitchesOffInput) {
    headless::HeadlessApp app;
    auto& panel = app.engine().ui().CreateChild("panel");
    panel.rect = RectTransform::Fill();
    auto& group = panel.Add<CanvasGroup>();
    auto& b = panel.CreateChild("button");
    b.rect = RectTransform::At(0, 0, 100, 100);
    int clicks = 0;
    b.Add<Image>();
    b.Add<Button>().AddListener([&] { ++clicks; });
    // The two flags differ in what happens to the touch. With interactable off the button gets no
    // click but the touch still counts as over the UI; with blocksRaycasts off the touch passes
    // through as if the panel were not there.
    group.interactable = false;
    app.Tap(50, 50);
    app.RunFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(app.engine().input().touches.front().overUi);  // still blocks the fight area
    // Switched back on first, so that blocksRaycasts alone can be what stops the next click.
    group.interactable = true;
    group.blocksRaycasts = false;
    app.Tap(50, 50);
    app.RunFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(app.engine().input().touches.front().overUi);
    group.blocksRaycasts = true;
    app.Tap(50, 50);
    app.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST(EngineTest, RectTransformAnchorsAndPivot) {
    const Rect parent{0, 0, 360, 640};
    EXPECT_EQ(RectTransform::At(12, 48, 100, 28).Resolve(parent), (Rect{12, 48, 100, 28}));
    // The four values are insets from the left, top, right and bottom edges: the width is 360 - 10
    // - 30 = 320 and the height 640 - 20 - 40 = 580.
    EXPECT_EQ(RectTransform::Fill(10, 20, 30, 40).Resolve(parent), (Rect{10, 20, 320, 580}));
    // Centring leaves half of the free space on each side: (360 - 100) / 2 = 130 and (640 - 50) /
    // 2 = 295.
    EXPECT_EQ(RectTransform::Centered(100, 50).Resolve(parent), (Rect{130, 295, 100, 50}));
    RectTransform right;
    // Anchor and pivot both sit on the right edge, so the offset is measured between right edges:
    // 360 - 12 = 348 is the rect's right side, and 348 - 44 = 304 its left.
    right.anchorMin = right.anchorMax = {1.0f, 0.0f};
    right.pivot = {1.0f, 0.0f};
    right.anchoredPosition = {-12, 4};
    right.sizeDelta = {44, 44};
    EXPECT_EQ(right.Resolve(parent), (Rect{304, 4, 44, 44}));
}

TEST(EngineTest, ReparentingMovesAndRefusesCycles) {
    headless::HeadlessApp app;
    auto& a = app.engine().ui().CreateChild("a");
    auto& b = app.engine().ui().CreateChild("b");
    auto& c = a.CreateChild("c");
    c.SetParent(b);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_TRUE(a.children().empty());
    EXPECT_EQ(app.engine().ui().Find("b/c"), &c);
    // By now c is a child of b. The refused move must leave b where it was, under the canvas root,
    // and not detached.
    b.SetParent(c);  // would make a cycle
    EXPECT_EQ(b.parent(), &app.engine().ui());
    // Having moved to b, c no longer depends on a, so switching a off must not hide it.
    a.SetActive(false);
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_TRUE(c.activeInHierarchy());
}

TEST(EngineTest, FindByNameFollowsRenamesMovesAndDestruction) {
    headless::HeadlessApp app;
    Engine& e = app.engine();
    auto& panel = e.ui().CreateChild("panel");
    auto& label = panel.CreateChild("label");
    auto& hidden = panel.CreateChild("hidden");
    hidden.SetActive(false);
    EXPECT_EQ(e.Find("label"), &label);
    EXPECT_EQ(e.Find("hidden"), &hidden);  // hidden objects are found too
    EXPECT_EQ(e.Find("panel/label"), &label);
    EXPECT_EQ(e.Find("nothing"), nullptr);
    EXPECT_EQ(e.Find("Canvas"), nullptr);  // the roots themselves are not

    label.SetName("caption");
    EXPECT_EQ(e.Find("label"), nullptr);
    EXPECT_EQ(e.Find("caption"), &label);

    // Two of a name: the world's comes first, then the first in the walk.
    auto& inWorld = e.world().CreateChild("twin");
    auto& first = panel.CreateChild("twin");
    EXPECT_EQ(e.Find("twin"), &inWorld);
    // The search has to pass over the destroyed object at once and fall through to the canvas,
    // with no frame run in between.
    e.Destroy(&inWorld);
    EXPECT_EQ(e.Find("twin"), &first);
    auto& other = e.ui().CreateChild("box").CreateChild("twin");
    EXPECT_EQ(e.Find("twin"), &first);  // a direct child of the panel, found before the box's

    // A destroyed parent takes its children out of the search at once, and again once gone.
    e.Destroy(&panel);
    EXPECT_EQ(e.Find("caption"), nullptr);
    EXPECT_EQ(e.Find("twin"), &other);
    app.RunFrames(1);
    EXPECT_EQ(e.Find("caption"), nullptr);
    EXPECT_EQ(e.Find("twin"), &other);

    // Moved elsewhere, it is found where it went.
    auto& target = e.world().CreateChild("target");
    // This move crosses from the canvas tree to the world tree. Search by bare name and by path
    // both have to follow it, and so does the rename after it.
    other.SetParent(target);
    EXPECT_EQ(e.Find("twin"), &other);
    EXPECT_EQ(e.Find("target/twin"), &other);
    other.SetName("moved");
    EXPECT_EQ(e.Find("twin"), nullptr);
    EXPECT_EQ(e.Find("moved"), &other);
}

// A pointer handler of a kind of its own, as a screen may derive one.
class HeaderHandler : public PointerHandler {
public:
    int taps = 0;
};

TEST(EngineTest, ComponentsAreFoundByClassWhateverTheirKind) {
    headless::HeadlessApp app;
    GameObject& o = app.engine().ui().CreateChild("o");
    EXPECT_EQ(o.Get<Image>(), nullptr);
    EXPECT_FALSE(o.Has(KIND_IMAGE));
    Probe& probe = o.Add<Probe>();
    Image& first = o.Add<Image>();
    o.Add<Image>();
    EXPECT_TRUE(o.Has(KIND_IMAGE));
    EXPECT_EQ(o.Get<Image>(), &first);  // the first of two
    EXPECT_EQ(o.Get<Probe>(), &probe);
    EXPECT_EQ(o.Get<Text>(), nullptr);
    // Every component is a Component, so asking for the base class returns the first one added,
    // whatever its kind.
    EXPECT_EQ(o.Get<Component>(), &probe);

    // A class derived from one with a kind is found as itself and as its base; the base alone
    // is never taken for the derived class.
    GameObject& plain = app.engine().ui().CreateChild("plain");
    plain.Add<PointerHandler>();
    EXPECT_NE(plain.Get<PointerHandler>(), nullptr);
    EXPECT_EQ(plain.Get<HeaderHandler>(), nullptr);
    GameObject& header = app.engine().ui().CreateChild("header");
    header.Add<Image>();
    HeaderHandler& handler = header.Add<HeaderHandler>();
    EXPECT_EQ(header.Get<PointerHandler>(), &handler);
    EXPECT_EQ(header.Get<HeaderHandler>(), &handler);
    // And it takes pointers as a handler does.
    header.rect = RectTransform::At(0, 0, 50, 50);
    handler.onClick = [&](Vec2) { ++handler.taps; };
    app.Tap(25, 25);
    app.RunFrames(1);
    EXPECT_EQ(handler.taps, 1);
}

TEST(EngineTest, TapsReachButtonsWhereTheirScaledParentsShowThem) {
    headless::HeadlessApp app;
    auto& parent = app.engine().ui().CreateChild("popup");
    parent.rect = RectTransform::At(0, 0, 200, 200);
    parent.rect.pivot = {0.5f, 0.5f};
    // With the pivot in the middle, the position names the centre. Moving it to (100, 100) keeps
    // the unscaled rect at 0 to 200.
    parent.rect.anchoredPosition = {100, 100};
    parent.scale = {0.5f, 0.5f};  // shrunk around its centre: it shows at 50..150
    auto& b = parent.CreateChild("button");
    b.rect = RectTransform::At(0, 0, 100, 100);  // unscaled 0..100, shown at 50..100
    b.Add<Image>();
    int clicks = 0;
    b.Add<Button>().AddListener([&] { ++clicks; });
    app.Tap(25, 25);  // where it would be without the scale
    app.RunFrames(1);
    EXPECT_EQ(clicks, 0);
    // Undoing the scale around (100, 100) gives 100 + (75 - 100) / 0.5 = 50, inside the button's 0
    // to 100. The earlier tap at 25 maps to -50, which is outside.
    app.Tap(75, 75);
    app.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(app.engine().HitTest(Vec2{75, 75}), &b);
    parent.scale = {1.0f, 1.0f};
    // The new scale counts for hit testing straight away, without a frame in between.
    EXPECT_EQ(app.engine().HitTest(Vec2{25, 25}), &b);
}

TEST(BodyTest, ImpulseDragAndGravityScale) {
    struct Case {
        float drag, gravityScale;
        Vec2 impulse;
        float steps;
    };
    const Case cases[] = {{0.0f, 0.0f, {2.0f, 3.0f}, 10}, {1.0f, 0.0f, {4.0f, 0.0f}, 10}, {0.0f, 1.0f, {0.0f, 0.0f}, 10},
                          {0.5f, 2.0f, {1.0f, 5.0f}, 30}};
    const float dt = 0.02f;
    for (const auto& c : cases) {
        headless::HeadlessApp app;
        auto& o = app.engine().world().CreateChild("coin");
        auto& body = o.Add<Body2D>();
        body.linearDrag = c.drag;
        body.gravityScale = c.gravityScale;
        body.AddImpulse(c.impulse);
        // The same integration by hand: gravity, drag, then position.
        Vec2 v = c.impulse, p{0, 0};
        for (int i = 0; i < int(c.steps); ++i) {
            // The order matters: the position moves with the velocity already changed by gravity
            // and drag in this step. Moving first would leave the positions a step's change behind
            // and outside the tolerance.
            v.y += Body2D::kGravity * c.gravityScale * dt;
            // Dividing by 1 + drag × dt keeps the factor between 0 and 1 for any drag of zero or
            // more, so drag cannot reverse the motion. With drag 1, a speed of 4 becomes 4 / 1.02
            // = 3.92 after one step.
            v = v * (1.0f / (1.0f + c.drag * dt));
            p += v * dt;
        }
        app.RunFrames(int(c.steps), dt);
        EXPECT_NEAR(o.position.x, p.x, 1e-4f);
        EXPECT_NEAR(o.position.y, p.y, 1e-4f);
        EXPECT_NEAR(body.velocity.y, v.y, 1e-4f);
    }
    // Drag alone slows without changing direction; no drag and no gravity keeps the speed.
    headless::HeadlessApp app;
    auto& body = app.engine().world().CreateChild("b").Add<Body2D>();
    // Drag is left at its default, which has to be zero for the speed to hold over fifty frames.
    body.gravityScale = 0.0f;
    body.AddImpulse({3.0f, 0.0f});
    app.RunFrames(50);
    EXPECT_FLOAT_EQ(body.velocity.x, 3.0f);
}

TEST(ParticleTest, EmitAndExpire) {
    headless::HeadlessApp app;
    auto& e = app.engine().world().CreateChild("burst").Add<ParticleEmitter>();
    e.maxLife = 0.5f;
    e.minLife = 0.2f;
    e.Emit(12);
    EXPECT_EQ(e.particles().size(), 12u);
    // The run outlasts the longest life of 0.5 s, so no particle may remain, whatever life each
    // one was given.
    app.RunSeconds(0.6f);
    EXPECT_TRUE(e.particles().empty());
}

TEST(CameraTest, WorldAndCanvasRoundTrip) {
    EXPECT_EQ(camera::WorldToCanvas({0, 0}), (Vec2{180, 320}));
    // One world unit is 64 canvas units around the centre (180, 320), and y is flipped: 180 - 2 ×
    // 64 = 52 and 320 + 2.5 × 64 = 480.
    EXPECT_EQ(camera::WorldToCanvas({-2, -2.5f}), (Vec2{52, 480}));
    const Vec2 w = camera::CanvasToWorld({52, 480});
    EXPECT_FLOAT_EQ(w.x, -2.0f);
    EXPECT_FLOAT_EQ(w.y, -2.5f);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

class ShowCounter : public Component {
public:
    // The notices follow whether the object is really shown, which takes its own switch and those
    // of all its parents. They come on a change of that result, not on each SetActive call.
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

TEST(EngineTest, ShownAndHiddenFollowTheTree) {
    headless::HeadlessApp app;
    auto& panel = app.engine().ui().CreateChild("panel");
    auto& child = panel.CreateChild("child");
    auto& c = child.Add<ShowCounter>();
    EXPECT_EQ(c.shown, 1);  // added while active
    panel.SetActive(false);
    EXPECT_EQ(c.hidden, 1);
    child.SetActive(false);  // already hidden by its parent: no second notice
    EXPECT_EQ(c.hidden, 1);
    panel.SetActive(true);   // child still off
    EXPECT_EQ(c.shown, 1);
    child.SetActive(true);
    EXPECT_EQ(c.shown, 2);
    child.SetActive(true);   // no change, no notice
    EXPECT_EQ(c.shown, 2);
}

}  // namespace
}  // namespace bm
