// Fuzzes merging a cloud slot text into the player state. Whatever the text, the merge never
// lowers rank or rank experience, keeps the rank in range, and puts items only in their slots.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/Ranks.h"
#include "model/Session.h"
#include "persistence/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto session = bm::Session::CreateInMemory(9);
    bm::GameState& s = session->state;
    s.playerClass = bm::GameState::PlayerClass::WARRIOR;
    s.gameMode = bm::GameState::GameMode::STORY;
    bm::SyncGameState(*session, false);
    s.rank = 3;
    s.rank_xp = 1000;
    bm::MergeFromCloud(*session, std::string_view(reinterpret_cast<const char*>(data), size));
    if (s.rank < 3 || s.rank > bm::MAX_RANK || s.rank_xp < 1000) __builtin_trap();
    for (int i = 0; i < bm::GameState::NUM_EQUIP; ++i)
        if (s.equip[i] && static_cast<int>(s.equip[i]->type) != i + 1) __builtin_trap();
    return 0;
}
