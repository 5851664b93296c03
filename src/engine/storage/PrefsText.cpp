#include "engine/storage/PrefsText.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonRecord.h"

namespace engine {

PrefsText::Parsed PrefsText::Parse(std::string_view text) {
    Parsed out;
    // Unordered: the store's keys are looked up, never listed in order, and the ordered
    // object's linear key search would make a large file load in quadratic time.
    nlohmann::json root;
    if (!JsonRecord::ParseUnordered(text, root, &out.why)) return out;
    if (!root.is_object()) {
        out.why = std::string("is not a JSON object (it holds ") + (root.is_array() ? "an " : "a ") +
                  root.type_name() + ")";
        return out;
    }
    for (auto& [key, value] : root.items()) {
        if (value.is_string()) {
            out.values.insert_or_assign(out.values.end(), key, value.get_ref<const std::string&>());
        } else {
            out.skippedKeys.push_back(key);
            out.skippedTypes.push_back(value.type_name());
        }
    }
    out.ok = true;
    return out;
}

std::string PrefsText::Write(const Values& values, bool* replaced) {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : values) root[key] = value;
    if (replaced) *replaced = false;
    try {
        return root.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        if (replaced) *replaced = true;
        return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
}

}  // namespace engine
