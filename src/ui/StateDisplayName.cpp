/*
 * Picks a state's heading by falling through three sources, then capitalises it. The table is
 * asked whether it holds the key before Get, so a missing translation falls through to the state's
 * own name.
 */
#include "ui/StateDisplayName.h"

#include "core/StringTable.h"
#include "progression/StateSettings.h"
#include "progression/StateStorage.h"

namespace game {

std::string StateDisplayName(StateType state, const StateStorage* states, const StringTable* strings) {
    const std::string key = "state." + std::string(ToString(state));
    std::string name;
    if (strings && strings->TableOf(strings->CurrentLanguage()).contains(key)) {
        name = strings->Get(key);
    } else if (const StateSettings* settings = states ? states->GetStateSettings(state) : nullptr;
               settings && !settings->Name().empty()) {
        name = settings->Name();
    } else {
        name = ToString(state);
    }
    // Works byte by byte on a to z alone, so accented letters and other scripts keep their bytes.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

}  // namespace game
