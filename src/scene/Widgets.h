// Small builders for the interface pieces every screen uses: texts, plain and sprite images,
// panels and buttons in the game's night-blue look.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm::widgets {

namespace palette {
// Dark enough that the texts' gain green and heading gold read at 4.5:1 or more.
inline constexpr Color Panel = Color::Hex(0x151827);
inline constexpr Color PanelEdge = Color::Hex(0x3A4160);
inline constexpr Color Backdrop = Color::Hex(0x11131F, 217);
inline constexpr Color Body = Color::Hex(0xF2EEDF);
inline constexpr Color Muted = Color::Hex(0xA9A48F);
inline constexpr Color Gold = Color::Hex(0xB97C2B);
// Prices and holdings in coins and gems.
inline constexpr Color Coin = Color::Hex(0xE0B03A);
inline constexpr Color Gem = Color::Hex(0x5ED0E6);
}  // namespace palette

// Lays out the active children of its object side by side, centred in both directions.
class CenteredRow : public Component {
public:
    float spacing = 8.0f;
    void Layout();
    void Update(float) override { Layout(); }
};

enum class ButtonStyle { Accept, Decline, Neutral };

struct TextStyle {
    float size = 15.0f;
    Color color = palette::Body;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    FontFace face = FontFace::Sans;
    bool bold = false;
    bool outline = false;
};

inline TextStyle Title(float size = 28.0f) { return {size, palette::Gold, HAlign::Center, VAlign::Middle, FontFace::Serif, true, false}; }
inline TextStyle Heading(float size = 20.0f) { return {size, palette::Gold, HAlign::Center, VAlign::Middle, FontFace::Serif, true, false}; }
inline TextStyle Body(float size = 15.0f, HAlign align = HAlign::Center) {
    return {size, palette::Body, align, VAlign::Middle, FontFace::Sans, false, false};
}
inline TextStyle Caption(float size = 12.0f, HAlign align = HAlign::Center) {
    return {size, palette::Muted, align, VAlign::Middle, FontFace::Sans, false, false};
}

GameObject& MakeObject(GameObject& parent, std::string name, const RectTransform& rect);
Text& MakeText(GameObject& parent, std::string name, const RectTransform& rect, std::string text, const TextStyle& style);
Image& MakeImage(GameObject& parent, std::string name, const RectTransform& rect, std::string_view sprite,
                 Color tint = colors::White);
// A rounded night-blue panel with an edge.
Image& MakePanel(GameObject& parent, std::string name, const RectTransform& rect, Color fill = palette::Panel);
// A full-screen dark backdrop that takes every press under the window above it.
Image& MakeBackdrop(GameObject& parent, std::string name);
// A button with a caption (its Text is the object's first text child).
Button& MakeButton(GameObject& parent, std::string name, const RectTransform& rect, std::string caption,
                   ButtonStyle style, std::function<void()> onClick = nullptr, float fontSize = 17.0f);
// The close control of a dialog: a 44-unit touch target with the 24-unit cross centred in it,
// the same on every dialog.
Button& MakeCloseButton(GameObject& parent, std::string name, const RectTransform& rect, std::function<void()> onClick);
// The caption of a button made by MakeButton.
Text* ButtonCaption(Button& button);

}  // namespace bm::widgets
