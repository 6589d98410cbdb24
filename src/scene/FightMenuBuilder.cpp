/*
 * Lays out a hidden Window that fills the canvas, with a centred box of buttons in it, and hands
 * its pointer back through the caller's FightMenu. Buttons for other screens call OpenWindow on a
 * pointer copied from MenuScreens, while Resume, End Fight and Quit call CloseWindow. The closures
 * run at the click, so the surrender callback may be set after the menu is built.
 */
#include "scene/FightMenuBuilder.h"

#include "flow/GameController.h"
#include "scene/Widgets.h"
#include "screens/ui/Window.h"

namespace bm {

using namespace widgets;

// The closures copy the pointers out of screens, so that struct may be a local of the caller. They
// dereference them unchecked at the click, so the screens must exist by then. game is held by
// reference and must outlive the buttons.
void BuildFightMenu(GameObject& canvas, GameController& game, FightMenu& menu, const MenuScreens& screens) {
    GameObject& panel = MakeObject(canvas, "FightMenu", RectTransform::Fill());
    panel.SetActive(false);
    menu.panel = &panel.Add<Window>();
    menu.panel->game = &game;
    panel.Add<Image>(palette::Backdrop);
    Image& box = MakePanel(panel, "FightMenuBox", RectTransform::Centered(280, 550));
    MakeText(box.gameObject(), "FightMenuTitle", RectTransform::At(0, 14, 280, 40), "Menu", Heading(26));
    const float x = 40, w = 200, h = 50;
    // Two half buttons and a gap of 8 take the width of one full button: (200 - 8) / 2 = 96, so
    // the right one starts at 40 + 96 + 8 = 144 and ends at 240, level with 40 + 200.
    const float half = (w - 8) / 2;
    MakeButton(box.gameObject(), "ResumeButton", RectTransform::At(x, 66, w, h), "Resume", ButtonStyle::Accept,
               [&game] { game.CloseWindow(); });
    // The gear screens open over the menu; their back buttons return to it.
    MakeButton(box.gameObject(), "FightItemsButton", RectTransform::At(x, 128, half, h), "Items", ButtonStyle::Neutral,
               [&game, win = screens.items] { game.OpenWindow(*win); }, 16);
    MakeButton(box.gameObject(), "FightShopButton", RectTransform::At(x + half + 8, 128, half, h), "Shop",
               ButtonStyle::Neutral, [&game, win = screens.shop] { game.OpenWindow(*win); }, 16);
    MakeButton(box.gameObject(), "EndFightButton", RectTransform::At(x, 190, w, h), "End Fight", ButtonStyle::Neutral,
               [&game, &menu] {
                   // CloseWindow is called before the callback, so the surrender question comes
                   // after the menu has been told to close. With no callback set, the click just
                   // closes the menu.
                   game.CloseWindow();
                   if (menu.onSurrender) menu.onSurrender();
               });
    MakeButton(box.gameObject(), "FightAchievementsButton", RectTransform::At(x, 252, w, h), "Achievements",
               ButtonStyle::Neutral, [&game, win = screens.achievements] { game.OpenWindow(*win); });
    MakeButton(box.gameObject(), "FightStatisticsButton", RectTransform::At(x, 314, w, h), "Statistics",
               ButtonStyle::Neutral, [&game, win = screens.stats] { game.OpenWindow(*win); });
    // The settings and help screens open over the menu; their back buttons return to it.
    MakeButton(box.gameObject(), "FightSettingsButton", RectTransform::At(x, 376, half, h), "Settings",
               ButtonStyle::Neutral, [&game, win = screens.settings] { game.OpenWindow(*win); }, 16);
    MakeButton(box.gameObject(), "FightHelpButton", RectTransform::At(x + half + 8, 376, half, h), "Help",
               ButtonStyle::Neutral, [&game, win = screens.help] { game.OpenWindow(*win); }, 16);
    MakeButton(box.gameObject(), "QuitButton", RectTransform::At(x, 438, w, h), "Quit", ButtonStyle::Decline,
               [&game] {
                   game.CloseWindow();
                   game.CheckQuitGame(0.0f);
               });
    TextStyle hint = Caption(12);
    MakeText(box.gameObject(), "FightMenuHint", RectTransform::At(10, 498, 260, 36),
             "Your progress is saved after every change.", hint);
}

}  // namespace bm
