#include "scene/ScorePanelBuilder.h"

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "scene/Widgets.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/StatusBar.h"


namespace bm {

using namespace widgets;

namespace {

constexpr float kLineX = 28.0f;
constexpr float kLineW = 304.0f;
constexpr float kLineH = 34.0f;

// One line: its label on the left, its value on the right, both inside a line object. Both stay
// on one line: a long value (a rank name with its number) shrinks rather than wraps.
Text& MakeLine(GameObject& parent, const std::string& name, float y, std::string label, Text** labelOut = nullptr,
               bool big = false, float labelWidth = 180.0f) {
    GameObject& line = MakeObject(parent, name + "Line", RectTransform::At(kLineX, y, kLineW, kLineH));
    TextStyle ls = Body(big ? 18.0f : 16.0f, HAlign::Left);
    if (big) ls.bold = true;
    Text& l = MakeText(line, name + "Label", RectTransform::At(0, 0, labelWidth, kLineH), std::move(label), ls);
    l.wrap = false;
    l.shrinkToFit = true;
    if (labelOut) *labelOut = &l;
    TextStyle vs = big ? Heading(24) : Heading(20);
    vs.align = HAlign::Right;
    vs.color = palette::Body;
    if (big) vs.color = palette::Gold;
    Text& v = MakeText(line, name + "Text", RectTransform::At(labelWidth, 0, kLineW - labelWidth, kLineH), "0", vs);
    v.wrap = false;
    v.shrinkToFit = true;
    return v;
}

// The rank lines have short labels and long values ("Blade Master [20]").
constexpr float kRankLabelW = 104.0f;

}  // namespace

ScorePanel& BuildScorePanel(GameObject& canvas, GameController& game) {
    GameObject& panel = MakeObject(canvas, "ScorePanel", RectTransform::Fill());
    // Hidden before the controller is added, so it starts its display only when opened.
    panel.SetActive(false);
    panel.Add<Image>(palette::Panel);  // takes every press below the panel
    const auto& backs = art::BackSprites();
    if (!backs.empty()) {
        Image& bg = MakeImage(panel, "ScoreBackground", RectTransform::Fill(), backs[backs.size() > 2 ? 2 : 0],
                              Color::Hex(0x4A5068));
        bg.preserveAspect = false;
        bg.raycastTarget = false;
    }
    MakePanel(panel, "ScoreCard", RectTransform::At(12, 60, 336, 480)).raycastTarget = false;

    auto& score = panel.Add<ScorePanel>();
    score.game = &game;

    TextStyle title = Title(30);
    title.outline = true;
    MakeText(panel, "ScoreTitle", RectTransform::At(12, 10, 336, 48), "Final Score", title);

    score.coinsText = &MakeLine(panel, "Coins", 76, "Coins :");
    score.itemsText = &MakeLine(panel, "Items", 112, "Items :");
    score.bossesText = &MakeLine(panel, "Bosses", 148, "Stages :", &score.bossesLabel);
    MakeImage(panel, "ScoreRule", RectTransform::At(kLineX, 188, kLineW, 2), "", palette::PanelEdge).raycastTarget = false;
    score.scoreText = &MakeLine(panel, "Score", 196, "Score :", nullptr, true);
    score.bonusText = &MakeLine(panel, "Bonus", 234, "Bonus (0%) :", &score.bonusLabel);
    score.bonusLabel->color = palette::Body;

    // The rank: name, rank experience, the next threshold and the bar of progress within it.
    TextStyle head = Heading(20);
    MakeText(panel, "RankHeading", RectTransform::At(kLineX, 286, kLineW, 30), "Rank", head);
    score.rankText = &MakeLine(panel, "Rank", 320, "Rank :", nullptr, false, kRankLabelW);
    score.rankXpText = &MakeLine(panel, "RankXp", 354, "Rank exp :", nullptr, false, kRankLabelW);
    score.nextRankText = &MakeLine(panel, "NextRank", 388, "Next rank :", nullptr, false, kRankLabelW);
    MakeText(panel, "ScoreBarCaption", RectTransform::At(kLineX, 430, kLineW, 20), "Progress to the next rank",
             Caption(12));
    StatusBar& bar = MakeStatusBar(panel, "ScoreBar", RectTransform::At(52, 456, StatusBar::kWidth, 24),
                                   StatusBar::Type::Prestige, art::BarSprites(), std::string(art::kBarFrame));
    score.scoreBar = &bar;

    score.defaultButton = &MakeButton(panel, "ContinueButton", RectTransform::At(100, 560, 160, 54), "Continue",
                                      ButtonStyle::Accept, [&score] { score.NextPanel(); }, 20);

    GameObject& spin = MakeObject(panel, "SpinSound", RectTransform::At(0, 0, 0, 0));
    score.spinSound = &spin.Add<AudioSource>(std::string(art::kSpinSound));
    GameObject& tick = MakeObject(panel, "TickSound", RectTransform::At(0, 0, 0, 0));
    score.tickSound = &tick.Add<AudioSource>(std::string(art::kTickSound));
    return score;
}

}  // namespace bm
