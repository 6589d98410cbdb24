// The comfort options (flashing, damage numbers, text size, pause on focus loss, mute), each
// under its own key in the preference store beside the five saved options. A missing key
// keeps the default; any stored value other than 0 or 1 is logged and the default is kept.
#pragma once

#include "model/GameState.h"

namespace bm {

class Session;

inline constexpr const char* KEY_REDUCE_FLASHING = "reduceflashing";
inline constexpr const char* KEY_DAMAGE_NUMBERS = "damagenumbers";
inline constexpr const char* KEY_LARGER_TEXT = "largertext";
inline constexpr const char* KEY_FOCUS_PAUSE = "focuspause";
inline constexpr const char* KEY_MUTE = "mute";

void LoadComfortOptions(Session& session);
// Writes all five keys and saves the store.
void SaveComfortOptions(Session& session);

}  // namespace bm
