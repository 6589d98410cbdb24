/*
 * Copies the comfort options between the session's state and its preference store. Loading and
 * saving both walk one table that pairs a key with a member pointer, so an option added there is
 * handled in both directions.
 */
#include "persistence/ComfortOptions.h"

#include <string>

#include "model/Session.h"
#include "platform/PreferenceStore.h"

namespace bm {

namespace {

struct Entry {
    const char* key;
    bool GameState::Comfort::*field;
};

constexpr Entry kEntries[] = {
    {KEY_REDUCE_FLASHING, &GameState::Comfort::reduceFlashing},
    {KEY_DAMAGE_NUMBERS, &GameState::Comfort::damageNumbers},
    {KEY_LARGER_TEXT, &GameState::Comfort::largerText},
    {KEY_FOCUS_PAUSE, &GameState::Comfort::focusPause},
    {KEY_MUTE, &GameState::Comfort::mute},
};

}  // namespace

void LoadComfortOptions(Session& session) {
    PreferenceStore& store = session.store();
    GameState::Comfort& comfort = session.state.comfort;
    // A fresh Comfort supplies the defaults, so they're defined only in the struct and the current
    // state doesn't affect them.
    const GameState::Comfort defaults;
    for (const Entry& e : kEntries) {
        const bool fallback = defaults.*e.field;
        const int v = store.GetInt(e.key, fallback ? 1 : 0);
        if (v != 0 && v != 1) {
            session.log().Write(std::string("Save data: option ") + e.key + " holds " + std::to_string(v) +
                                "; using the default");
            // Only the state gets the default here; the stored value stays until the next
            // SaveComfortOptions overwrites it.
            comfort.*e.field = fallback;
            continue;
        }
        comfort.*e.field = v == 1;
    }
}

void SaveComfortOptions(Session& session) {
    PreferenceStore& store = session.store();
    const GameState::Comfort& comfort = session.state.comfort;
    for (const Entry& e : kEntries) store.SetInt(e.key, comfort.*e.field ? 1 : 0);
    store.Save();
}

}  // namespace bm
