/*
 * Turns a text script of timed pointer events into input for the engine. Load reads the file and
 * hands its text to Parse, which checks every line and stores the steps sorted by time. Feed is
 * then called with a rising clock and queues the steps that have come due, with next_ marking the
 * first one not yet played.
 */
#include "app/desktop/PointerScript.h"

#include <algorithm>
#include <sstream>

#include "engine/storage/AtomicFile.h"

namespace desktop {

bool PointerScript::Parse(std::string_view text, std::string& error) {
    // Steps gather in a local list, so a script refused halfway leaves the previous steps and
    // position as they were.
    std::vector<Step> steps;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        Step step{};
        if (!(words >> step.at)) {
            // No leading number means either an empty line, comments already cut, or a stray word:
            // "down 0.5 0.5" ends here as an error, while blanks are skipped.
            std::string rest;
            if (std::istringstream(line) >> rest) {
                error = "line " + std::to_string(number) + ": expected \"<seconds> down|move|up <x> <y>\"";
                return false;
            }
            continue;
        }
        std::string extra;
        // Reading one more word must fail, so "1.5 down 0.2 0.3 0.4" is refused rather than cut
        // short.
        if (!(words >> kind >> step.where.x >> step.where.y) || (words >> extra)) {
            error = "line " + std::to_string(number) + ": expected \"<seconds> down|move|up <x> <y>\"";
            return false;
        }
        if (kind == "down")
            step.kind = engine::Input::EventKind::Down;
        else if (kind == "move")
            step.kind = engine::Input::EventKind::Move;
        else if (kind == "up")
            step.kind = engine::Input::EventKind::Up;
        else {
            error = "line " + std::to_string(number) + ": \"" + kind + "\" is not down, move or up";
            return false;
        }
        if (step.at < 0 || step.where.x < 0 || step.where.x > 1 || step.where.y < 0 || step.where.y > 1) {
            error = "line " + std::to_string(number) + ": time must be >= 0 and x, y within 0..1";
            return false;
        }
        steps.push_back(step);
    }
    // A script written out of order still plays in time order; equal times keep their order.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    steps_ = std::move(steps);
    // A newly parsed script plays from its first step, even if the last one was partly played.
    next_ = 0;
    return true;
}

bool PointerScript::Load(const std::string& path, std::string& error) {
    // Hours of taps fit in far less; a FIFO or a device given by mistake is refused unopened.
    constexpr size_t kMaxBytes = size_t{1} << 20;
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(path, kMaxBytes);
    if (read.status != engine::AtomicFile::ReadStatus::kOk) {
        error = path + ": " +
                (read.status == engine::AtomicFile::ReadStatus::kMissing ? "not found" : read.error);
        return false;
    }
    if (!Parse(read.bytes, error)) {
        // Parse's message already has the line, so the result reads path, line number, then the
        // reason.
        error = path + ": " + error;
        return false;
    }
    return true;
}

void PointerScript::Feed(double now, engine::Input& input, int width, int height) {
    // One late frame may queue several steps, in order; next_ only advances here, so none is
    // queued twice.
    while (next_ < steps_.size() && steps_[next_].at <= now) {
        const Step& s = steps_[next_++];
        // On a 1080 by 1920 window, (0.5, 0.25) becomes (540, 1440): a quarter down from the top
        // is three quarters up from the bottom.
        const engine::Vector2 pixels{s.where.x * static_cast<float>(width),
                                     (1.0f - s.where.y) * static_cast<float>(height)};
        input.Queue(s.kind, pixels);
    }
}

}  // namespace desktop
