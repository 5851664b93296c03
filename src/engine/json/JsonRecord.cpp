#include "engine/json/JsonRecord.h"

#include <charconv>

#include "engine/CharConvCompat.h"

namespace engine {

namespace json_detail {

ordered_json FloatValue(float f) {
    if (!std::isfinite(f)) return ordered_json(nullptr);
    char text[40];
    auto written = engine::ToChars(text, text + sizeof(text), f);
    double shortest = 0;
    engine::FromChars(text, written.ptr, shortest);
    if (static_cast<float>(shortest) == f) return ordered_json(shortest);
    // Reading the decimal as a double and then narrowing rounds twice, and for one float
    // magnitude (7.038531e-26) that lands on the neighbour. Take the fewest digits that
    // survive both roundings; 17 always do, being the exact double.
    for (int digits = 9; digits < 17; ++digits) {
        written = engine::ToChars(text, text + sizeof(text), static_cast<double>(f), std::chars_format::general,
                                digits);
        double candidate = 0;
        engine::FromChars(text, written.ptr, candidate);
        if (static_cast<float>(candidate) == f) return ordered_json(candidate);
    }
    return ordered_json(static_cast<double>(f));
}

void ReadFloat(const ordered_json& j, float& out) {
    if (!j.is_number()) return;
    // Half an ulp above the largest float: anything below still rounds to a finite float
    // (the shortest text for FLT_MAX reads back as a double just above it).
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    double d = j.get<double>();
    if (!(std::fabs(d) < kLimit)) return;
    out = static_cast<float>(d);
}

}  // namespace json_detail

bool JsonRecord::CheckDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                // A stray closer is the parser's to reject; it must not buy extra depth.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

namespace {

template <class Json>
bool ParseGuarded(std::string_view text, Json& out, std::string* error) {
    if (text.size() > JsonRecord::kMaxBytes) {
        if (error) *error = "is larger than 1 MiB (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    // The parser keeps its own stack, but everything that later walks the tree (dump,
    // copies, our readers) recurses, so deep input is turned away before it becomes a tree.
    if (!JsonRecord::CheckDepth(text, JsonRecord::kMaxDepth)) {
        if (error) *error = "nests deeper than " + std::to_string(JsonRecord::kMaxDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.data(), text.data() + text.size());
        return true;
    } catch (const std::exception& e) {
        if (error) {
            // Drop nlohmann's "[json.exception.parse_error.101] " tag; the rest reads well.
            std::string_view what = e.what();
            if (auto tag = what.find("] "); what.starts_with("[json.exception") && tag != what.npos) {
                what.remove_prefix(tag + 2);
            }
            *error = "is not valid JSON (" + std::string(what) + ")";
        }
        return false;
    }
}

}  // namespace

bool JsonRecord::Parse(std::string_view text, ordered_json& out, std::string* error) {
    return ParseGuarded(text, out, error);
}

bool JsonRecord::ParseUnordered(std::string_view text, nlohmann::json& out, std::string* error) {
    return ParseGuarded(text, out, error);
}

std::string JsonRecord::Dump(const ordered_json& value) {
    try {
        return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace engine
