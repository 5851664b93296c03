#pragma once

#include <string>

#include "core/Enums.h"

namespace game {

class StateStorage;
class StringTable;

// A state's name as the HUD and the result panel write it: in the player's language from
// the string table ("state.UT"), else the state's own name from its content file, else its
// two-letter code; Latin letters in capitals, as the panels' headings are.
std::string StateDisplayName(StateType state, const StateStorage* states, const StringTable* strings);

}  // namespace game
