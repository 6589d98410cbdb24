// The main menu: the three modes. Endless and Boss Lair stay dimmed, unusable and captioned
// with their unlock condition until some class has completed enough Campaign stages in one
// attempt; the lock states are recomputed each time the menu is shown.
#pragma once

#include <string>

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;

class MainMenuController : public Window {
public:
    void OnEnable() override { UpdateLocks(); }
    // The main menu has no way back.
    void OnBack() override {}

    CanvasGroup* endless = nullptr;
    CanvasGroup* ultimate = nullptr;
    Text* endlessDesc = nullptr;
    Text* ultimateDesc = nullptr;
    GameObject* leaderboards = nullptr;

    void UpdateLocks();
    void StartStory();
    void StartEndless();
    void StartUltimate();

private:
    // The captions as laid out, saved the first time they are replaced.
    std::string origEndlessDesc_;
    std::string origUltimateDesc_;
};

}  // namespace bm
