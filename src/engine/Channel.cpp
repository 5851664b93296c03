/*
 * Keeps a process-wide list of the channels alive and writes raise payloads as JSON text.
 * Constructing a channel adds it to the list and destroying it takes it out, so clearing, dropping
 * a world and finding by name are plain walks over that list. The AppendJson overloads each add
 * one value to the end of the caller's string; the header's Payload picks an overload per argument
 * and supplies the brackets and commas around them. Nothing here takes a lock.
 */
#include "engine/Channel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/CharConvCompat.h"

namespace engine {
namespace {
// A function-local static, so the list exists before the first channel registers, even one built
// during static initialisation. A static channel's constructor completes after the list's, so the
// list is destroyed after it.
std::vector<ChannelBase*>& Registry() {
    static std::vector<ChannelBase*> all;
    return all;
}
}  // namespace

ChannelBase::ChannelBase(std::string name) : name_(std::move(name)) {
    Registry().push_back(this);
}

ChannelBase::~ChannelBase() {
    auto& all = Registry();
    // Shifts the later entries down, so the rest stay in construction order.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<ChannelBase*>& ChannelBase::All() {
    return Registry();
}

void ChannelBase::ClearAll() {
    // The loop iterates the live list, so a Clear must not create or destroy a channel.
    for (ChannelBase* c : Registry()) c->Clear();
}

void ChannelBase::DropWorldEverywhere(const World& world) {
    for (ChannelBase* c : Registry()) c->DropWorld(world);
}

// With duplicate names the earliest constructed channel wins; null when none matches.
ChannelBase* ChannelBase::Find(std::string_view name) {
    for (ChannelBase* c : Registry())
        if (c->name() == name) return c;
    return nullptr;
}

// There is one observer slot: a second call replaces the first, and null turns observing off. The
// context is handed back as given and is not owned.
void ChannelBase::SetRaiseObserver(RaiseObserver observer, void* context) {
    observer_ = observer;
    observerContext_ = context;
}

void ChannelBase::AppendJson(std::string& out, bool v) {
    out += v ? "true" : "false";
}
void ChannelBase::AppendJson(std::string& out, long long v) {
    out += std::to_string(v);
}
void ChannelBase::AppendJson(std::string& out, unsigned long long v) {
    out += std::to_string(v);
}

void ChannelBase::AppendJson(std::string& out, double v) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters.
    char buffer[32];
    auto [end, ec] = engine::ToChars(buffer, buffer + sizeof(buffer), v);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void ChannelBase::AppendJson(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The float's own shortest form: 0.1f reads "0.1", not its double expansion.
    char buffer[32];
    auto [end, ec] = engine::ToChars(buffer, buffer + sizeof(buffer), v);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

namespace {
// The length of the well-formed UTF-8 sequence that starts at text[i] (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when none starts there.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    // These bounds apply to the second byte alone, which is enough to rule out the bad ranges: E0
    // 80 would be overlong, ED A0 a surrogate, F4 90 past the end.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test must come first, since it guards the reads after it.
    if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return length;
}
}  // namespace

void ChannelBase::AppendJson(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // A byte that is not UTF-8 (a file name from an old disk, say) would make the whole
            // line something no JSON reader takes: it reads U+FFFD instead.
            const size_t length = Utf8Length(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Skips one byte only, so reading resumes at the next possible lead: E2 82 41
                // gives two U+FFFD and then "A".
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

namespace {
// N comes from the braced list at the call, so {1, 0.5, 0} becomes [1, 0.5, 0]. A non-finite
// element turns into null and the array keeps its length.
template <size_t N>
void AppendFloats(std::string& out, const float (&values)[N]) {
    out += '[';
    for (size_t i = 0; i < N; ++i) {
        if (i) out += ", ";
        ChannelBase::AppendJson(out, values[i]);
    }
    out += ']';
}
}  // namespace

void ChannelBase::AppendJson(std::string& out, Vector2 v) {
    AppendFloats(out, {v.x, v.y});
}
void ChannelBase::AppendJson(std::string& out, Vector3 v) {
    AppendFloats(out, {v.x, v.y, v.z});
}
void ChannelBase::AppendJson(std::string& out, Quaternion v) {
    AppendFloats(out, {v.x, v.y, v.z, v.w});
}
void ChannelBase::AppendJson(std::string& out, Color v) {
    AppendFloats(out, {v.r, v.g, v.b, v.a});
}

}  // namespace engine
