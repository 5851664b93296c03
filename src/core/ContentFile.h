#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/ContentRange.h"
#include "core/RecordFit.h"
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

    // Far above any file the designers write (the largest is some 35 KiB).
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

    // Only from a regular file of at most kMaxBytes; anything else at the path is refused
    // with its kind ("<file>: is a FIFO, not a file").
    static Result Read(const std::filesystem::path& path);
    // Parses text already in memory; `name` stands for the file in the message.
    static Result Parse(std::string_view text, std::string_view name);

    // Reads a whole record of designers' data strictly: the file must be an object whose
    // every key is a field of the record with a value of the field's type (a typo in a key
    // would otherwise pass silently as a default) and whose enumerations hold known values.
    // Every field must be given: a forgotten one would quietly play with a value nobody chose.
    // A record that declares its ranges (CheckRanges) must also keep its numbers in them.
    // `what` names the record in the message.
    template <typename Record>
    static bool LoadRecord(const engine::ordered_json& json, std::string_view name, std::string_view what,
                           Record& out, std::string& error) {
        if (!json.is_object()) {
            error = std::string(name) + ": expected an object at the top level, found " + json.type_name();
            return false;
        }
        Record loaded;
        if (!engine::JsonRecord::FromValue(json, loaded)) {
            error = std::string(name) + ": could not be read as " + std::string(what);
            return false;
        }
        RecordFit::Mismatch mismatch;
        const engine::ordered_json used = engine::JsonRecord::ToValue(loaded);
        if (!RecordFit::Covers(json, used, &mismatch) || !RecordFit::Complete(json, used, &mismatch)) {
            error = std::string(name) + ": " + mismatch.Describe();
            return false;
        }
        ContentRange range;
        range.Enums(loaded);
        if constexpr (HasRanges<Record>) {
            if (range.ok()) loaded.CheckRanges(range);
        }
        if (!range.ok()) {
            error = std::string(name) + ": " + range.first();
            return false;
        }
        out = std::move(loaded);
        return true;
    }
    template <typename Record>
    static bool LoadRecordFile(const std::filesystem::path& path, std::string_view what, Record& out,
                               std::string& error) {
        Result content = Read(path);
        if (!content.ok) {
            error = content.error;
            return false;
        }
        return LoadRecord(content.json, path.string(), what, out, error);
    }
};

}  // namespace game
