// Coin and gem pieces: thrown from a killed monster, they fall under gravity and, once below
// the fight area, turn into a floating "+value" number. The rewards are booked before the
// pieces fly; the pieces only show them.
#pragma once

#include <cstdint>

#include "platform/Audio.h"
#include "platform/Object.h"

namespace bm {

class GameFlow;
class Session;

// On the coin and the gem templates (a sprite with a 2D body).
class CoinController : public Component {
public:
    // Below this height a piece has left the fight area and lands.
    static constexpr float LAND_Y = -1.0f;

    // The floating-number template used when the piece lands (the game controller's).
    const Prefab* floatingNumbers = nullptr;
    Color valueColor = colors::White;
    // The amount the piece stands for.
    float value = 1.0f;

    void Update(float dt) override;
};

// On a screen object at the monster's position, with its own sound source (the coin sound).
class CoinDropper : public Component {
public:
    // The delayed coin sound after a drop.
    static constexpr const char* OP_PLAY_AUDIO = "PlayAudio";
    explicit CoinDropper(Session& session) : session_(session) {}
    void Awake() override;
    void Update(float dt) override;

    // Supplied by the scene.
    Prefab coinTemplate;
    Prefab gemTemplate;
    GameFlow* game = nullptr;

    // num coin pieces of `value` each (when both are above 0) and one gem piece carrying
    // `gems` (when above 0); the coin sound follows 1 s later.
    void DropCoins(int32_t num, int64_t value, int64_t gems);
    // Plays the coin sound unless the game is paused; called by name as "PlayAudio".
    void PlayAudio();

private:
    void Throw(const Prefab& tmpl, float pieceValue);

    Session& session_;
    bool started_ = false;
};

}  // namespace bm
