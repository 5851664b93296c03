#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/BufferedKeyValueStore.h"

namespace engine {

// The text the player's prefs are kept as, the same bytes on the desktop and in the browser
// (a save moves between the two by copy and paste): one JSON object of strings, two-space
// indent, keys in order, a closing line break.
class PrefsText {
public:
    using Values = BufferedKeyValueStore::Values;

    struct Parsed {
        bool ok = false;
        Values values;
        // The entries that are not strings, and the JSON type found in each.
        std::vector<std::string> skippedKeys;
        std::vector<std::string> skippedTypes;
        std::string why;  // when not ok, completes "<file> ..."
    };
    static Parsed Parse(std::string_view text);

    // Bytes that are not UTF-8 cannot be JSON; they become U+FFFD rather than losing the
    // whole save, and `replaced` (when given) says so.
    static std::string Write(const Values& values, bool* replaced = nullptr);
};

}  // namespace engine
