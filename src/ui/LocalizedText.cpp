#include "ui/LocalizedText.h"

#include "core/StringTable.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizedText::Bind(const StringTable* table, std::string textKey) {
    if (stringTableSO) stringTableSO->Unsubscribe(this);
    stringTableSO = table;
    key = std::move(textKey);
    // For the component's whole life, not only while shown: a panel that opens later must
    // not show the language of the moment it was hidden.
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { Apply(); });
    Apply();
}

void LocalizedText::Apply() {
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    text->SetText(stringTableSO ? stringTableSO->Get(key) : key);
}

void LocalizedText::OnDestroy() {
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

}  // namespace game
