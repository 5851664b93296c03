#include "core/ContentFile.h"

#include "engine/storage/AtomicFile.h"

namespace game {
namespace {

constexpr int kMaxDepth = engine::JsonRecord::kMaxDepth;

ContentFile::Result Failure(std::string error) {
    ContentFile::Result result;
    result.error = std::move(error);
    return result;
}

// Line and column (both from 1) of the byte at `offset`.
std::string Where(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// nlohmann's message without its "[json.exception.parse_error.101] parse error at line 1,
// column 5: " preamble, since the place is given in the editor's own form in front.
std::string Reason(std::string_view what) {
    if (auto tag = what.find("]: "); tag != what.npos) what.remove_prefix(tag + 3);
    if (auto tag = what.find("] "); what.starts_with("[json.exception") && tag != what.npos)
        what.remove_prefix(tag + 2);
    if (what.starts_with("parse error")) {
        if (auto colon = what.find(": "); colon != what.npos) what.remove_prefix(colon + 2);
    }
    return std::string(what);
}

}  // namespace

ContentFile::Result ContentFile::Read(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Only a regular file is opened: a FIFO would hold the start-up for ever, and /dev/zero
    // would fill the memory before any parser could object.
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(path, kMaxBytes);
    switch (read.status) {
        case engine::AtomicFile::ReadStatus::kOk:
            return Parse(read.bytes, name);
        case engine::AtomicFile::ReadStatus::kMissing:
            return Failure(name + ": not found");
        default:
            return Failure(name + ": " + read.error);
    }
}

ContentFile::Result ContentFile::Parse(std::string_view text, std::string_view name) {
    // Everything that walks a parsed tree recurses; a runaway nesting is refused up front.
    if (!engine::JsonRecord::CheckDepth(text, kMaxDepth)) {
        return Failure(std::string(name) + ": nests deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    Result result;
    try {
        result.json = engine::ordered_json::parse(text.begin(), text.end());
    } catch (const engine::ordered_json::parse_error& e) {
        // `byte` counts from 1 and points at the character that could not be taken.
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        return Failure(std::string(name) + ":" + Where(text, offset) + ": not valid JSON (" +
                       Reason(e.what()) + ")");
    } catch (const std::exception& e) {
        return Failure(std::string(name) + ": not valid JSON (" + Reason(e.what()) + ")");
    }
    result.ok = true;
    return result;
}

}  // namespace game
