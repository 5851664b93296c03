#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"

namespace game {

// Reads one of the designers' JSON files from content/. Every failure comes back as one
// line that names the file and what is wrong with it, ready for the log or a tool's output.
class ContentFile {
public:
    struct Result {
        bool ok = false;
        engine::ordered_json json;
        // "<file>: not found", "<file>:12:5: not valid JSON (...)", ...
        std::string error;
    };

    static Result Read(const std::filesystem::path& path);
    // Parses text already in memory; `name` stands for the file in the message.
    static Result Parse(std::string_view text, std::string_view name);
};

}  // namespace game
