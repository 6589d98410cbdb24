// Fuzzes loading the player record at process start: any payload, enciphered as the game
// writes records so that it passes the digest, goes through LoadSavedGame. Whatever it holds,
// the loaded state is one the game can play (values in range, the position's monster can be
// made), and a restart after saving gives back the same state.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SaveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bm;
    if (size < 1) return 0;
    const int pc = 1 + data[0] % 4;
    const std::string_view payload(reinterpret_cast<const char*>(data + 1), size - 1);
    MemoryStore store;
    {
        store.SetString(PlayerSlotKey(static_cast<GameState::PlayerClass>(pc)), fuzz::Encipher(payload));
    }
    store.SetInt(KEY_PLAYER_CLASS, pc);
    auto first = fuzz::Launch(store);
    fuzz::CheckPlayer(first->state);
    EnemyInfo monster;
    monster.SpawnMonster(first->state.gameMode, first->state.stageNum, first->state.waveNum, first->state.enemyNum,
                         first->random(), nullptr);
    fuzz::Check(monster.curStats.health >= 0);
    // Saved as it stands and read back by a new process: the same state.
    FlushGameState(*first, false);
    const RecordMap saved = fuzz::WithoutTime(BuildGameStateRecord(first->state, 0));
    auto second = fuzz::Launch(fuzz::StoreOf(*first));
    fuzz::CheckPlayer(second->state);
    fuzz::Check(fuzz::WithoutTime(BuildGameStateRecord(second->state, 0)) == saved);
    return 0;
}
