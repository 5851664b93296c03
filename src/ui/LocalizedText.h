#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

class StringTable;

// Keeps the text beside it in the player's language: the table's entry for `key`, again
// whenever the language changes, hidden or shown. Without a table the key itself shows.
class LocalizedText : public engine::Component {
public:
    const StringTable* stringTableSO = nullptr;
    std::string key;

    // Sets both, shows the entry now and follows the table from here on.
    void Bind(const StringTable* table, std::string textKey);
    void Apply();

    void OnDestroy() override;
};

}  // namespace game
