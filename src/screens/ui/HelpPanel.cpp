#include "screens/ui/HelpPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/Engine.h"
#include "platform/TextMetrics.h"

namespace bm {

const std::vector<std::string>& HelpPanel::HelpTexts() {
    static const std::vector<std::string> texts = {
    "Basics",
    "To start a game select one of the three modes offered in the main menu. The three modes are Campaign, Endless and Boss Lair. Campaign is made available at the start but Endless and Boss Lair have prerequisites to unlock them that are achieved through playing through the Campaign. Each mode has different criteria and challenges to defeat.\n"
    "\n"
    "<color=#B97C2B>Stones</color>\n"
    "After playing the campaign for the first time, players are then given the option to use stones that will provide different bonuses for a single life. These stones can help to increase different rewards or give assistance in improving stats so that the player can progress further. Stones are only usable for Campaign and Boss Lair.\n"
    "\n"
    "<color=#B97C2B>Fighting</color>\n"
    "When playing the game, monsters, bosses and the player can all do damage. Monsters will hit the player every few seconds and deal damage based on the stats of the monster. Bosses will hit in the same way that monsters do but also have mana that allows them to cast spells in addition to their normal hits, which deal extra damage and make bosses a lot more dangerous.\n"
    "\n"
    "The player has three different ways they can do damage to monsters. The player has auto attacks that will occur without any interaction required (this can be increased by gaining ranks and with certain legendary items). The player can also do damage by tapping the screen. Thirdly, each class has different skills and some of these do additional damage to monsters and bosses.\n"
    "\n"
    "When a monster, boss or player reaches 0 health, they die. Monsters and bosses will reward the player with experience towards levelling up and coins towards purchasing new items. When a player reaches 0 health they die and they then finish that attempt on the mode they have selected.\n"
    "\n"
    "<color=#B97C2B>Death and End Fight</color>\n"
    "If a player reaches 0 health and they die or they End Fight via the menu and surrender then it’s the end of that given attempt on the selected mode. Once this occurs the player is then presented with a screen displaying the score they achieved depending on their performance. The score provided will be converted into rank experience that will help assist them in future attempts on each mode by providing them with boosts in stats and additional or stronger skills (see Score and Rank Section for more details). A player can then return to the main menu and select another mode to start another game and try to progress further with their increased stats and skills.",
    "Modes",
    "There are three different modes that can be played in Brawlmora.\n"
    "\n"
    "<color=#B97C2B>Campaign</color>\n"
    "The Campaign mode is the first mode made available to players with no prerequisites to unlock. A player starts each time at level 1 whenever they have to restart. This mode consists of 10 stages with 5 waves of monsters plus a boss on each stage. Each stage gets more challenging with increases in both the number of monsters and the difficulty of the monsters. When a player dies, ends a fight or completes the campaign they are provided with a score based on the amount of stages they cleared as well as the number of coins and value of items they accumulated.\n"
    "\n"
    "<color=#B97C2B>Endless</color>\n"
    "The Endless mode is unlocked after Stage 4 has been completed in the Campaign mode. A player starts each time at level 1 whenever they have to restart. This mode consists of endless monsters until the player has been killed. When a player dies or ends a fight, they are provided with a score based on the number of monsters they defeated as well as the number of coins and the value of items which they accumulated.\n"
    "\n"
    "<color=#B97C2B>Boss Lair</color>\n"
    "The Boss Lair is unlocked after Stage 10 has been completed in the Campaign mode. A player starts at the highest level they have managed to finish the Campaign mode at i.e. if a player finishes the Campaign at level 80 then every time the Boss Lair is started the player will start at level 80 until a higher level is achieved in the Campaign. The Boss Lair consists of 25 ultimate bosses that get progressively more difficult to defeat. When a player dies, ends fight or completes the Boss Lair they are provided with a score based on the number of bosses they defeated as well as the number of coins and the value of items they accumulated.",
    "Classes",
    "There are 4 different classes available to select from, each of which have their own unique abilities, gear and attributes.\n"
    "\n"
    "<color=#B97C2B>Warrior</color>\n"
    "The Warrior uses heavy armor and a shield allowing him to withstand hits and slam his foes. The warrior has 3 different abilities that he can learn and upgrade through increasing his ranks. The 3 abilities that a warrior has are shield slam, reinforce and berserker (more details in abilities section).\n"
    "\n"
    "<color=#B97C2B>Mage</color>\n"
    "The Mage uses staves and orbs to harness the power of magical elements and deal devastating damage to his foes. The mage has 3 different abilities that he can learn and upgrade through increasing his ranks. The 3 abilities that a mage has are ice nova, fireball and mage armor (more details in abilities section).\n"
    "\n"
    "<color=#B97C2B>Rogue</color>\n"
    "The Rogue dual wields weapons and aims to find weaknesses in his foes armor to allow him to pierce his vital spots. The rogue has 3 different abilities that he can learn and upgrade through increasing his ranks. The 3 abilities that a rogue has are Poison, Flurry and Evasion (more details in abilities section).\n"
    "\n"
    "<color=#B97C2B>Cleric</color>\n"
    "The Cleric uses heavy armor with a shield and uses his holy powers to protect himself against all types of attacks. The cleric has 3 different abilities that he can learn and upgrade through increasing his ranks. The 3 abilities that a cleric has are holy shock, heal and divine shield (more details in abilities section).",
    "Attributes",
    "There are a variety of different attributes that a player has that contribute towards their ability to both deal damage and survive. All attributes have a base that is affected by the level of the player and their equipped items. The attributes are then boosted by rank and achievements. The base attributes are shown next to each attribute in white. The boosted stats from ranks and achievements are indicated in the brackets in green text next to the base stats.\n"
    "\n"
    "<color=#B97C2B>Rank</color>\n"
    "This indicates a players rank title and rank level. As a player fights through and gets scores at the end of a life, they are rewarded with rank experience that will work towards their rank. Titles are achieved at certain rank levels and can be discovered as a player progresses. Ranks offer bonuses to the base stats of a player including attack, max health, regen, auto attacks per second, experience and coins.\n"
    "\n"
    "<color=#B97C2B>Level</color>\n"
    "This indicates the level of a player on their current attempt. Levels are gained by defeating monsters and bosses throughout the process of progressing through any mode. These level ups provide the player with an increase in their base stats and allow them to access stronger items in the shop.\n"
    "\n"
    "<color=#B97C2B>Attack</color>\n"
    "The Attack attribute determines how much damage a player does with taps, auto attacks and abilities. Increasing attack will make defeating enemies a lot quicker. This attribute can be increased by gaining ranks, levels, better items and unlocking certain achievements.\n"
    "\n"
    "<color=#B97C2B>Max Health</color>\n"
    "Max Health determines how much damage a player can take before they are killed. The higher this is the more resilient a player will be and the more attacks they can handle before they are killed. This attribute can be increased by gaining ranks, levels, better items and unlocking certain achievements.\n"
    "\n"
    "<color=#B97C2B>Regen</color>\n"
    "Regen is the rate at which health points are regenerated when the player is not at max health. This attribute is very important as it allows a player to recover from the damage that has been dealt to them. This attribute can be increased by gaining ranks, levels, better items and unlocking certain achievements.\n"
    "\n"
    "<color=#B97C2B>Auto Attacks</color>\n"
    "Auto Attacks are attacks that occur in addition to any taps that the player does. This attribute can help to provide additional damage. This attribute can be increased by special legendary items or through gaining ranks.\n"
    "\n"
    "<color=#B97C2B>Crit Chance</color>\n"
    "Crit Chance determines the chance to do a critical hit which will deal damage based on the crit damage. Critical hits can deal a lot of additional damage over normal hits especially later on when a player has gained a lot of crit damage. This attribute can be increased by gaining levels, better items and unlocking certain achievements.\n"
    "\n"
    "<color=#B97C2B>Crit Damage</color>\n"
    "Crit Damage determines how much additional damage is dealt when you critically hit a monster or boss. Critical hits can deal a lot of additional damage over normal hits especially later on when a player has gained a lot of crit damage. This attribute can be increased by gaining levels, better items and unlocking certain achievements.",
    "Abilities",
    "Abilities are extra skills that each class gets to help them handle tougher monsters and defeat weaker ones more easily. Each class has three unique abilities in total which are unlocked at certain ranks. Abilities start at lesser and can be upgraded to eventually being greater by gaining ranks.\n"
    "\n"
    "<color=#B97C2B>Warrior Abilities</color>\n"
    "<color=#FFFFFF>Shield Slam</color> – The warrior slams the enemy with his shield dealing a large amount of damage and stunning the enemy.\n"
    "\n"
    "<color=#FFFFFF>Reinforce</color> – The warrior increases the effectiveness of his defences reducing the amount of damage taken from enemies for a short duration.\n"
    "\n"
    "<color=#FFFFFF>Berserker</color> – The warrior enters a state of heightened rage allowing him to deal additional damage with every attack but loses focus and becomes more vulnerable from enemies attacks.\n"
    "\n"
    "<color=#B97C2B>Mage Abilities</color>\n"
    "<color=#FFFFFF>Ice Nova</color> – The mage creates a massive ice attack that blasts the enemies with frost dealing large amounts of damage and freezing them.\n"
    "\n"
    "<color=#FFFFFF>Fireball</color> – The mage creates a ball of fire that deals large amounts of damage to the enemy.\n"
    "\n"
    "<color=#FFFFFF>Mage Armor</color> – The mage uses his magical powers to create a magical shield to protect him and amplify his attacks.\n"
    "\n"
    "<color=#B97C2B>Rogue Abilities</color>\n"
    "<color=#FFFFFF>Poison</color> – The rogue adds poison to his weapons that will infect his enemies, frequently causing damage to them.\n"
    "\n"
    "<color=#FFFFFF>Flurry</color> – The rogue enters a trance like state in which he is able to unleash additional attacks for a short duration of time.\n"
    "\n"
    "<color=#FFFFFF>Evasion</color> – The rogue enters the shadows allowing him to evade the majority of the incoming attacks.\n"
    "\n"
    "<color=#B97C2B>Cleric Abilities</color>\n"
    "<color=#FFFFFF>Holy Shock</color> – The cleric uses his holy powers to blast the enemy for holy damage that deals large damage.\n"
    "\n"
    "<color=#FFFFFF>Heal</color> – The cleric uses his holy powers to heal himself replenishing his health points.\n"
    "\n"
    "<color=#FFFFFF>Divine Shield</color> – The cleric is able to create a divine shield that is capable of absorbing all the damage from attacks but it can only withstand so many attacks before it is destroyed.",
    "Score and Rank",
    "When a player dies, completes a mode or surrenders by ending the fight they will be provided a score based on their performance which will be converted into rank experience.\n"
    "\n"
    "<color=#B97C2B>Score</color>\n"
    "Scores awarded in each mode is based on different criteria being achieved. The scores that are awarded may work towards achievements as well as providing rank experience to help strengthen a player. Points are awarded for coins and items, based on their sell value, in all modes. Extra criteria in each mode will provide large amounts of additional points.\n"
    "\n"
    "<color=#B97C2B>Rank</color>\n"
    "Rank is very important for progressing as the bonuses provided from gaining ranks are permanent and offer significant increases in the base stats of a character. As a player rank increases, they will earn new titles that will give them new or improved abilities. Rank experience is gained at the end of each attempt based on the score achieved by a player. The stats that are boosted by ranks are attack, max health, regen, auto attacks, experience and coins. The boosts from ranks are multiplied by the base stats and by extra bonuses from achievements and therefore can make even a weaker item later on provide huge stats.",
    "Items",
    "On the items screen, players can see the items they have equipped and as well as the ones they have in their inventory. There are 8 different slots for equipped items and 24 additional inventory slots for storing items. Players can tap an item to see the stats it has and then compare it to their currently equipped items. They can also sell items to obtain coins to purchase better items from the shop.\n"
    "\n"
    "All items have a primary stat plus 1-3 additional stats depending on the item quality. The number of additional stats is based on the quality of an item.\n"
    "\n"
    "<color=#B97C2B>Item Quality</color>\n"
    "There are 4 different qualities of items that can be obtained. The greater the quality of the item the more stats it will provide the player.\n"
    "\n"
    "<color=#00FF00>Green items:</color> These items are the cheapest and the most basic items that are available. They will provide a player with the base stat of an item and 1 additional bonus stat.\n"
    "\n"
    "<color=#0066FF>Blue items:</color> These items are moderate items. They will provide a player with the base stat of an item and 2 additional bonus stats.\n"
    "\n"
    "<color=#CC00FF>Purple items:</color> These items are strong items. They will provide a player with the base stat of an item and all 3 additional bonus stats available for that item type.\n"
    "\n"
    "<color=#FF6600>Legendary items:</color> These items are the best items possibly available and cost gems rather than coins. These items offer all 3 of the additional stats at the highest possible value and are also kept on death and are therefore permanent. In addition to all those benefits they also have an additional unique effect that is very powerful.\n"
    "\n"
    "<color=#B97C2B>Item Level</color>\n"
    "When an item is dropped from a chest or purchased from the store its stats are determined based on its item level. Every item can be obtained with stats in given ranges based on the item level ranges that are predetermined based on the level of a player. Legendary items are unique in the way that they will increase in item level to always being the very top of the range on every stat as the player levels meaning there is never going to be any need for other items should a legendary one be obtained.",
    "Shop",
    "Items can be purchased in the shop and will offer stats and an item level based on the level of a player. The items stats are random based on the item level range so purchasing multiple of the same item may yield better items. Item prices are based on the average of the item level range and the quality of the item (find out more about qualities and item levels in the item section). Since item levels increase with the level of the player, their price will also increase.\n"
    "\n"
    "Legendary items cost gems, rather than coins, which can be obtained from rare monsters and bosses. The legendary items level up with the character and are kept on death, unlike other items, so a player can continue to use these indefinitely and they will always be the strongest items.",
    "Achievements",
    "Achievements are account wide goals that a player can work towards. The achievements offer bonuses to all the different characters when unlocked and this can be a great additional boost to a players stats in assisting them progress both their stronger and weaker characters. There are many different types of achievements; some require killing a certain number of monsters or bosses whilst others require reaching certain stages in different modes with different characters. The bonuses from the character specific achievements are also account wide for example the bonus for completing the campaign on a rogue will also be applied to your warrior, mage and cleric.",
    };
    return texts;
}

const std::string& HelpPanel::KeysTitle() {
    static const std::string title = "Keys";
    return title;
}

const std::string& HelpPanel::KeysText() {
    static const std::string text =
        "On a computer the keyboard plays too; the mouse clicks where a finger taps.\n"
        "\n"
        "<color=#B97C2B>In a fight</color>\n"
        "<color=#FFFFFF>Space</color> or <color=#FFFFFF>Enter</color> – hits the monster, as a tap on it does. Held "
        "down, it keeps hitting at the pace of a quick finger, ten times a second. When the fight waits under its "
        "cover, it continues the fight.\n"
        "\n"
        "<color=#FFFFFF>1</color>, <color=#FFFFFF>2</color>, <color=#FFFFFF>3</color> – fire the abilities of the bar, "
        "from the left, once their cool-down has run out.\n"
        "\n"
        "<color=#FFFFFF>P</color> – pauses: opens the fight's menu. P again closes it; the fight then waits under its "
        "cover until you tap or press Space.\n"
        "\n"
        "<color=#B97C2B>Everywhere</color>\n"
        "<color=#FFFFFF>Enter</color> – in a dialog, presses its answer: Yes, OK or Equip. On the score screen it "
        "is Continue, on the preparation screen Start. Held down, it presses once: the next screen or fight waits "
        "for a new press.\n"
        "\n"
        "<color=#FFFFFF>Esc</color> – back: closes the window on top, as the phone's back key does; in a dialog "
        "that may be left without a choice, that is No.\n"
        "\n"
        "<color=#FFFFFF>M</color> – turns all sound off, and on again. The settings keep it.\n"
        "\n"
        "<color=#FFFFFF>F11</color> – full screen, and back to the window. The game remembers the window's size and "
        "place for the next time.";
    return text;
}

std::vector<std::string> HelpPanel::Sections() {
    std::vector<std::string> all = HelpTexts();
    all.push_back(KeysTitle());
    all.push_back(KeysText());
    return all;
}

void HelpItemController::SetTexts(const std::string& titleText, const std::string& descText) {
    if (title) title->text = titleText;
    if (desc) {
        desc->text = descText;
        descHeight_ = std::ceil(engine().textMetrics().WrappedHeight(*desc, descWidth));
        desc->gameObject().rect.sizeDelta.y = descHeight_;
    }
    ShowDesc(false);
}

void HelpItemController::ShowDesc(bool show) {
    if (desc) desc->gameObject().SetActive(show);
    if (openClose) openClose->sprite = show ? closeSprite : openSprite;
    shown = show;
    if (bottomPadding) bottomPadding->SetActive(!show);
    // The list stacks sections by their height.
    gameObject().rect.sizeDelta.y = headerHeight + (show ? descHeight_ + descGap : 0.0f);
}

void HelpItemController::SetBottomPadding(GameObject* bottomPad) {
    bottomPadding = bottomPad;
    if (bottomPadding) bottomPadding->SetActive(!shown);
}

void HelpItemHeader::Awake() {
    onClick = [this](Vec2) {
        HelpItemController* section = item ? item : gameObject().GetInParent<HelpItemController>();
        if (section) section->ToggleDesc();
    };
}

void HelpPanel::Create() {
    if (!contents || !helpItemTemplate) return;
    for (size_t i = 0; i + 1 < helps.size(); i += 2) {
        GameObject& obj = helpItemTemplate(*contents);
        obj.scale = {1.0f, 1.0f};
        auto* item = obj.Get<HelpItemController>();
        if (!item) continue;
        item->SetTexts("  " + helps[i], helps[i + 1]);
        helpItems.push_back(item);
    }
    if (bottomPadding) {
        bottomPadding->SetParent(*contents);
        if (!helpItems.empty()) helpItems.back()->SetBottomPadding(bottomPadding);
    }
}

void HelpPanel::OnEnable() {
    for (HelpItemController* item : helpItems) item->ShowDesc(false);
    ScrollTo(nullptr);
}

void HelpPanel::GotoItem(const std::string& itemTitle) {
    const HelpItemController* first = nullptr;
    for (HelpItemController* item : helpItems) {
        const bool match = item->title && item->title->text.find(itemTitle) != std::string::npos;
        item->ShowDesc(match);
        if (match && !first) first = item;
    }
    ScrollTo(first);
}

void HelpPanel::ScrollTo(const HelpItemController* item) {
    if (!scrollbar) return;
    float offset = 0.0f;
    if (contents) {
        if (auto* layout = contents->Get<LayoutGroup>()) {
            layout->Layout();
            scrollbar->contentHeight = layout->contentLength;
        }
        if (item) offset = item->gameObject().rect.anchoredPosition.y;
    }
    scrollbar->scrollOffset = std::clamp(offset, 0.0f, scrollbar->MaxOffset());
}

}  // namespace bm
