#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputCollector.h"

namespace bm {
namespace {

using Action = PointerEvent::Action;
constexpr int kLeft = InputCollector::kLeftButton;
constexpr int kRight = InputCollector::kRightButton;

void Mouse(InputCollector& c, Action action, int button, Vec2 pos) {
    c.Pointer(PointerEvent{action, PointerEvent::Source::Mouse, button, pos});
}
void MouseMove(InputCollector& c, Vec2 pos) { Mouse(c, Action::Move, 0, pos); }
void Finger(InputCollector& c, Action action, int64_t finger, Vec2 pos) {
    c.Pointer(PointerEvent{action, PointerEvent::Source::Touch, finger, pos});
}

std::string Describe(const FrameInput& in) {
    std::string s;
    for (const Touch& t : in.touches) {
        static const char* kPhases[] = {"began", "moved", "still", "ended", "canceled"};
        s += std::to_string(t.id) + ":" + kPhases[int(t.phase)] + "@" + std::to_string(int(t.position.x)) + "," +
             std::to_string(int(t.position.y)) + " ";
    }
    return s;
}

TEST(InputCollectorTest, MousePressesBecomeTouchesThatMoveStandStillAndEnd) {
    InputCollector c;
    Mouse(c, Action::Down, kLeft, {10, 20});
    MouseMove(c, {11, 21});
    MouseMove(c, {12, 22});  // several moves in one frame count as one, at the last place
    EXPECT_EQ(Describe(c.TakeFrame()), "-1:began@10,20 -1:moved@12,22 ");
    EXPECT_TRUE(c.anyHeld());
    EXPECT_EQ(Describe(c.TakeFrame()), "-1:still@12,22 ");
    Mouse(c, Action::Down, kRight, {30, 40});
    Mouse(c, Action::Up, kLeft, {13, 23});
    EXPECT_EQ(Describe(c.TakeFrame()), "-2:began@30,40 -1:ended@13,23 ");
    Mouse(c, Action::Up, kRight, {31, 41});
    const FrameInput last = c.TakeFrame();
    EXPECT_EQ(Describe(last), "-2:ended@31,41 ");
    EXPECT_FALSE(c.anyHeld());
    EXPECT_EQ(last.pointer, (Vec2{31, 41}));
    EXPECT_EQ(Describe(c.TakeFrame()), "");
}

TEST(InputCollectorTest, AClickInsideOneFrameKeepsItsOrder) {
    InputCollector c;
    Mouse(c, Action::Down, kLeft, {5, 5});
    Mouse(c, Action::Up, kLeft, {5, 5});
    EXPECT_EQ(Describe(c.TakeFrame()), "-1:began@5,5 -1:ended@5,5 ");
    // A release without a press here (pressed outside the window) and bare moves are no touches.
    Mouse(c, Action::Up, kLeft, {6, 6});
    MouseMove(c, {7, 7});
    const FrameInput in = c.TakeFrame();
    EXPECT_TRUE(in.touches.empty());
    EXPECT_EQ(in.pointer, (Vec2{7, 7}));
}

TEST(InputCollectorTest, SeveralFingersInOneFrameGetTheirOwnIds) {
    InputCollector c;
    Finger(c, Action::Down, 900, {1, 1});
    Finger(c, Action::Down, 901, {2, 2});
    Finger(c, Action::Move, 900, {3, 3});
    EXPECT_EQ(Describe(c.TakeFrame()), "1:began@1,1 2:began@2,2 1:moved@3,3 ");
    Finger(c, Action::Up, 901, {4, 4});
    Finger(c, Action::Move, 777, {9, 9});  // a finger never seen going down is ignored
    EXPECT_EQ(Describe(c.TakeFrame()), "2:ended@4,4 1:still@3,3 ");
    Finger(c, Action::Up, 900, {5, 5});
    Finger(c, Action::Down, 901, {6, 6});  // the same finger again is a new touch
    EXPECT_EQ(Describe(c.TakeFrame()), "1:ended@5,5 3:began@6,6 ");
}

TEST(InputCollectorTest, CanceledPressesEndAsCanceledAndALostReleaseEndsTheFirstPress) {
    InputCollector c;
    Finger(c, Action::Down, 7, {1, 1});
    Mouse(c, Action::Down, kLeft, {2, 2});
    EXPECT_EQ(Describe(c.TakeFrame()), "1:began@1,1 -1:began@2,2 ");
    // The page takes the pointers away (a gesture of the browser's own).
    Finger(c, Action::Cancel, 7, {3, 3});
    Mouse(c, Action::Cancel, kLeft, {4, 4});
    EXPECT_EQ(Describe(c.TakeFrame()), "1:canceled@3,3 -1:canceled@4,4 ");
    EXPECT_FALSE(c.anyHeld());
    // A press of what is still held (its release went missing) ends the first press.
    Finger(c, Action::Down, 7, {5, 5});
    Finger(c, Action::Down, 7, {6, 6});
    Mouse(c, Action::Down, kRight, {7, 7});
    Mouse(c, Action::Down, kRight, {8, 8});
    EXPECT_EQ(Describe(c.TakeFrame()), "2:began@5,5 2:ended@6,6 3:began@6,6 -2:began@7,7 -2:ended@8,8 -2:began@8,8 ");
    // A touch moving is no mouse move: the held mouse button stays where it was.
    Finger(c, Action::Move, 7, {9, 9});
    const FrameInput in = c.TakeFrame();
    EXPECT_EQ(Describe(in), "3:moved@9,9 -2:still@8,8 ");
    EXPECT_EQ(in.pointer, (Vec2{8, 8}));
}

TEST(InputCollectorTest, NewsIsAnythingSinceTheLastFrame) {
    struct Case {
        const char* what;
        void (*feed)(InputCollector&);
    };
    const Case cases[] = {
        {"a press", [](InputCollector& c) { Mouse(c, Action::Down, kLeft, {1, 1}); }},
        {"a key", [](InputCollector& c) { c.Key(GameKey::Pause); }},
        {"the back key", [](InputCollector& c) { c.Back(); }},
        {"the wheel", [](InputCollector& c) { c.Wheel(-1.0f); }},
        {"a lost focus", [](InputCollector& c) { c.FocusLost(); }},
    };
    for (const Case& k : cases) {
        InputCollector c;
        EXPECT_FALSE(c.hasNews()) << k.what;
        k.feed(c);
        EXPECT_TRUE(c.hasNews()) << k.what;
        c.TakeFrame();
        EXPECT_FALSE(c.hasNews()) << k.what;
    }
    // A bare mouse move with nothing held is not news, nor is a press still held.
    InputCollector c;
    MouseMove(c, {5, 5});
    EXPECT_FALSE(c.hasNews());
    Finger(c, Action::Down, 1, {1, 1});
    c.TakeFrame();
    EXPECT_FALSE(c.hasNews());
    EXPECT_TRUE(c.anyHeld());
}

TEST(InputCollectorTest, BackAndWheelLastOneFrame) {
    InputCollector c;
    c.Back();
    c.Wheel(1.0f);
    c.Wheel(0.5f);
    const FrameInput first = c.TakeFrame();
    EXPECT_TRUE(first.backPressed);
    EXPECT_FLOAT_EQ(first.wheel, 1.5f);
    const FrameInput second = c.TakeFrame();
    EXPECT_FALSE(second.backPressed);
    EXPECT_FLOAT_EQ(second.wheel, 0.0f);
}

}  // namespace
}  // namespace bm
