/*
 * Feeds mouse, finger, wheel and back events to a collector and compares what TakeFrame hands out,
 * written as text. Events gather between two calls and come out in the order they arrived; a touch
 * that is held without moving is reported as still. Mouse buttons have fixed negative ids, while
 * fingers are numbered upwards from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/InputCollector.h"

namespace bm::sdl {
namespace {

// The phase is used as an index, so the names must stand in the order of the enum. Coordinates are
// cut to whole numbers, and each touch ends with a space, which the expected strings need as well.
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
    c.MouseDown(InputCollector::kLeftButton, {10, 20});
    c.MouseMove({11, 21});
    c.MouseMove({12, 22});  // several moves in one frame count as one, at the last place
    EXPECT_EQ(Describe(c.TakeFrame()), "-1:began@10,20 -1:moved@12,22 ");
    EXPECT_TRUE(c.anyHeld());
    EXPECT_EQ(Describe(c.TakeFrame()), "-1:still@12,22 ");
    c.MouseDown(InputCollector::kRightButton, {30, 40});
    c.MouseUp(InputCollector::kLeftButton, {13, 23});
    // The right press came first, so it is listed first, although the left button was already
    // held.
    EXPECT_EQ(Describe(c.TakeFrame()), "-2:began@30,40 -1:ended@13,23 ");
    c.MouseUp(InputCollector::kRightButton, {31, 41});
    const FrameInput last = c.TakeFrame();
    EXPECT_EQ(Describe(last), "-2:ended@31,41 ");
    EXPECT_FALSE(c.anyHeld());
    // The pointer follows releases too, so it stays at the place of the last event when no touch
    // is left.
    EXPECT_EQ(last.pointer, (Vec2{31, 41}));
    EXPECT_EQ(Describe(c.TakeFrame()), "");
}

TEST(InputCollectorTest, AClickInsideOneFrameKeepsItsOrder) {
    InputCollector c;
    c.MouseDown(InputCollector::kLeftButton, {5, 5});
    c.MouseUp(InputCollector::kLeftButton, {5, 5});
    EXPECT_EQ(Describe(c.TakeFrame()), "-1:began@5,5 -1:ended@5,5 ");
    // A release without a press here (pressed outside the window) and bare moves are no touches.
    c.MouseUp(InputCollector::kLeftButton, {6, 6});
    c.MouseMove({7, 7});
    const FrameInput in = c.TakeFrame();
    EXPECT_TRUE(in.touches.empty());
    EXPECT_EQ(in.pointer, (Vec2{7, 7}));
}

TEST(InputCollectorTest, SeveralFingersInOneFrameGetTheirOwnIds) {
    InputCollector c;
    c.FingerDown(900, {1, 1});
    c.FingerDown(901, {2, 2});
    c.FingerMove(900, {3, 3});
    EXPECT_EQ(Describe(c.TakeFrame()), "1:began@1,1 2:began@2,2 1:moved@3,3 ");
    c.FingerUp(901, {4, 4});
    c.FingerMove(777, {9, 9});  // a finger never seen going down is ignored
    // Finger 900 had no event in this frame, so its still entry comes after the events, despite
    // its lower id.
    EXPECT_EQ(Describe(c.TakeFrame()), "2:ended@4,4 1:still@3,3 ");
    c.FingerUp(900, {5, 5});
    c.FingerDown(901, {6, 6});  // the same finger again is a new touch
    // Finger 901 was touch 2 before; ids are not handed out again, so it returns as 3.
    EXPECT_EQ(Describe(c.TakeFrame()), "1:ended@5,5 3:began@6,6 ");
}

TEST(InputCollectorTest, BackAndWheelLastOneFrame) {
    InputCollector c;
    c.Back();
    c.Wheel(1.0f);
    c.Wheel(0.5f);
    // Turns of the wheel within a frame add up, 1.0 + 0.5 = 1.5, and taking the frame resets the
    // sum.
    const FrameInput first = c.TakeFrame();
    EXPECT_TRUE(first.backPressed);
    EXPECT_FLOAT_EQ(first.wheel, 1.5f);
    const FrameInput second = c.TakeFrame();
    EXPECT_FALSE(second.backPressed);
    EXPECT_FLOAT_EQ(second.wheel, 0.0f);
}

}  // namespace
}  // namespace bm::sdl
