/*
 * Lays out two menus on the canvas and wires their buttons. The main menu sends mode choices to
 * its own controller, and the window, leaderboard and quit buttons straight to the game
 * controller; the class menu sends each hero card to a select method of its controller. Both
 * builders add the controller before the buttons, because the handlers refer to it and its
 * pointers to groups and texts are filled in while the layout is made.
 */
#include "scene/MenuBuilder.h"

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "model/GameState.h"
#include "scene/WindowBuilder.h"
#include "scene/Widgets.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/HelpPanel.h"
#include "screens/ui/MainMenuController.h"

namespace bm {

using namespace widgets;

namespace {

// A mode button in its own opacity group, with its caption underneath outside the group so
// that the unlock condition of a locked mode stays readable.
CanvasGroup& MakeModeButton(GameObject& parent, std::string name, float y, std::string caption, std::string desc,
                            ButtonStyle style, std::function<void()> onClick, Text*& descOut) {
    GameObject& group = MakeObject(parent, name + "Group", RectTransform::At(40, y, 280, 58));
    CanvasGroup& cg = group.Add<CanvasGroup>();
    MakeButton(group, name, RectTransform::At(0, 0, 280, 58), std::move(caption), style, std::move(onClick), 22);
    TextStyle ts = Caption(13);
    ts.color = palette::Body;
    ts.outline = true;
    // The description starts 2 below the 58-high button and ends at y + 96; with the modes 104
    // apart (214, 318, 422) that leaves 8 before the next button.
    descOut = &MakeText(parent, name + "Desc", RectTransform::At(40, y + 60, 280, 36), std::move(desc), ts);
    return cg;
}

}  // namespace

MainMenuController& BuildMainMenu(GameObject& canvas, GameController& game, const MenuScreens& screens) {
    GameObject& panel = MakeWindowFrame(canvas, {"MainMenu", "", 0, Color::Hex(0x8088A0), false});
    panel.Add<CanvasGroup>();
    // The reference names the component itself, so the handlers below that capture menu stay valid
    // after this function returns, for as long as the component lives. The same holds for game.
    auto& menu = panel.Add<MainMenuController>();
    menu.game = &game;

    MakeImage(panel, "AppIcon", RectTransform::At(140, 36, 80, 80), art::kAppIcon);
    TextStyle title = Title(44);
    title.outline = true;
    MakeText(panel, "GameTitle", RectTransform::At(12, 118, 336, 56), "Brawlmora", title);
    TextStyle sub = Caption(14);
    sub.outline = true;
    sub.color = palette::Body;
    MakeText(panel, "GameSubtitle", RectTransform::At(12, 170, 336, 24), "Tap. Fight. Rise in rank.", sub);

    // The campaign's caption pointer and opacity group stay local, so the controller gets no
    // handle on them here. The other two modes store both in the controller's fields.
    Text* storyDesc = nullptr;
    MakeModeButton(panel, "StoryButton", 214, "Campaign", "Ten stages of monsters,\neach with its boss", ButtonStyle::Accept,
                   [&menu] { menu.StartStory(); }, storyDesc);
    menu.endless = &MakeModeButton(panel, "EndlessButton", 318, "Endless", "Waves without end:\nhow long will you last?",
                                   ButtonStyle::Neutral, [&menu] { menu.StartEndless(); }, menu.endlessDesc);
    menu.ultimate = &MakeModeButton(panel, "UltimateButton", 422, "Boss Lair", "A ladder of 25\nultimate bosses",
                                    ButtonStyle::Neutral, [&menu] { menu.StartUltimate(); }, menu.ultimateDesc);

    // The record screens.
    GameObject& records = MakeObject(panel, "MainMenuRecordsRow", RectTransform::At(12, 530, 336, 48));
    records.Add<CenteredRow>().spacing = 16.0f;
    // The window pointer is copied into the handler, so the MenuScreens struct need not outlive
    // this call. It is dereferenced on the press, so achievements, stats, settings and help must
    // be set when the menu is built.
    MakeButton(records, "AchievementsButton", RectTransform::At(0, 0, 132, 48), "Achievements", ButtonStyle::Neutral,
               [&game, win = screens.achievements] { game.OpenWindow(*win); }, 14);
    MakeButton(records, "StatisticsButton", RectTransform::At(0, 0, 132, 48), "Statistics", ButtonStyle::Neutral,
               [&game, win = screens.stats] { game.OpenWindow(*win); }, 14);

    // The bottom row centres whatever it shows (no leaderboards without a games service).
    GameObject& row = MakeObject(panel, "MainMenuRow", RectTransform::At(4, 586, 352, 48));
    // All four buttons just fit: 112 + 84 + 68 + 68 plus three gaps of 6 make 350 of the 352
    // available. A wider button or gap needs another one narrowed.
    row.Add<CenteredRow>().spacing = 6.0f;
    const auto rowButton = [&row](std::string name, float w, std::string caption, ButtonStyle style,
                                  std::function<void()> onClick) -> Button& {
        Button& b = MakeButton(row, std::move(name), RectTransform::At(0, 0, w, 48), std::move(caption), style,
                               std::move(onClick), 14);
        if (Text* t = ButtonCaption(b)) t->shrinkToFit = true;
        return b;
    };
    Button& boards = rowButton("LeaderboardsButton", 112, "Leaderboards", ButtonStyle::Neutral,
                               [&game] { game.ShowLeaderboards(); });
    menu.leaderboards = &boards.gameObject();
    rowButton("SettingsButton", 84, "Settings", ButtonStyle::Neutral, [&game, win = screens.settings] { game.OpenWindow(*win); });
    rowButton("HelpButton", 68, "Help", ButtonStyle::Neutral, [&game, win = screens.help] { game.OpenWindow(*win); });
    rowButton("QuitButton", 68, "Quit", ButtonStyle::Decline, [&game] { game.CheckQuitGame(0.0f); });
    return menu;
}

ClassMenuController& BuildClassMenu(GameObject& canvas, GameController& game) {
    GameObject& panel = MakeWindowFrame(canvas, {"ClassMenu", "Choose your hero", 1, Color::Hex(0x8088A0), true});
    panel.Add<CanvasGroup>();
    auto& menu = panel.Add<ClassMenuController>();
    menu.game = &game;
    TextStyle modeStyle = Caption(15);
    modeStyle.color = palette::Body;
    modeStyle.outline = true;
    menu.modeCaption = &MakeText(panel, "ClassMenuMode", RectTransform::At(12, 58, 336, 24), "", modeStyle);

    // One hero card: the enum value that picks its portrait, the method its press calls, its
    // label, and the addresses of the controller's fields that the loop below fills in.
    struct Row {
        GameState::PlayerClass pc;
        void (ClassMenuController::*select)();
        const char* name;
        CanvasGroup** group;
        Text** line1;
        Text** line2;
    };
    using PC = GameState::PlayerClass;
    using CM = ClassMenuController;
    const Row rows[] = {
        {PC::WARRIOR, &CM::SelectWarrior, "Warrior", &menu.warrior, &menu.warriorLine1, &menu.warriorLine2},
        {PC::MAGE, &CM::SelectMage, "Mage", &menu.mage, &menu.mageLine1, &menu.mageLine2},
        {PC::ROGUE, &CM::SelectRogue, "Rogue", &menu.rogue, &menu.rogueLine1, &menu.rogueLine2},
        {PC::CLERIC, &CM::SelectCleric, "Cleric", &menu.cleric, &menu.clericLine1, &menu.clericLine2},
    };
    const auto& portraits = art::PlayerClassImages();
    float y = 88;
    for (const Row& r : rows) {
        // The opacity group sits above the button object, so the portrait, the name and both text
        // lines fade together with the card, unlike the mode captions of the main menu.
        GameObject& group = MakeObject(panel, std::string(r.name) + "Group", RectTransform::At(16, y, 328, 104));
        *r.group = &group.Add<CanvasGroup>();
        Image& bg = MakePanel(group, std::string(r.name) + "Button", RectTransform::Fill());
        Button& b = bg.gameObject().Add<Button>();
        // The method pointer is copied because the rows table is local and gone by the time of a
        // press.
        b.AddListener([&menu, select = r.select] { (menu.*select)(); });
        // Portraits are indexed by the enum value less one, not by the position in the table. A
        // value of 0 would give -1, which wraps to a huge size_t and fails the bounds test, so the
        // card is then built without a picture, as it is when the list is too short.
        const size_t idx = size_t(int(r.pc) - 1);
        if (idx < portraits.size()) MakeImage(bg.gameObject(), std::string(r.name) + "Portrait", RectTransform::At(8, 8, 88, 88), portraits[idx]);
        TextStyle name = Heading(22);
        name.align = HAlign::Left;
        MakeText(bg.gameObject(), std::string(r.name) + "Name", RectTransform::At(108, 8, 212, 30), r.name, name);
        *r.line1 = &MakeText(bg.gameObject(), std::string(r.name) + "Line1", RectTransform::At(108, 40, 212, 26), "",
                             Body(15, HAlign::Left));
        *r.line2 = &MakeText(bg.gameObject(), std::string(r.name) + "Line2", RectTransform::At(108, 68, 212, 26), "",
                             Caption(14, HAlign::Left));
        // Cards are 104 high with a gap of 10, so they start at 88, 202, 316 and 430 and the last
        // ends at 534.
        y += 114;
    }
    return menu;
}

}  // namespace bm
