#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/json/JsonRecord.h"

namespace game {

// Checks the numbers of a designers' record against the ranges the game can run with and
// its enumerations against their names, and keeps the first failure as "<path>: <what>".
// A value beyond these ranges never comes from a designer's intent (a count of two billion,
// a negative health, a base type 7); it would make a level run for ever, allocate without
// end, or quietly fall back to something else.
class ContentRange {
public:
    bool ok() const { return first_.empty(); }
    const std::string& first() const { return first_; }

    void Int(const std::string& path, long long v, long long min, long long max) {
        if (v < min || v > max)
            Fail(path, std::to_string(v) + " is not between " + std::to_string(min) + " and " +
                           std::to_string(max));
    }
    void Float(const std::string& path, float v, float min, float max) {
        if (!std::isfinite(v) || v < min || v > max)
            Fail(path, Shown(v) + " is not between " + Shown(min) + " and " + Shown(max));
    }
    void Fail(const std::string& path, std::string what) {
        if (first_.empty()) first_ = path + ": " + std::move(what);
    }

    // Every enumeration field of the record, at any depth, must hold one of its names.
    template <class Record>
    void Enums(Record& record, const std::string& path = "") {
        EnumVisitor visitor{*this, path};
        engine::json_detail::VisitFields(visitor, record);
    }

private:
    static std::string Shown(float v) {
        return engine::JsonRecord::Dump(engine::ordered_json(static_cast<double>(v)));
    }

    template <class E>
    static std::string Names() {
        std::string names;
        for (int i = 0; i < 64; ++i) {
            std::string_view name = ToString(static_cast<E>(i));
            if (name == "?") continue;
            names += names.empty() ? "" : ", ";
            names += name;
        }
        return names;
    }

    struct EnumVisitor {
        ContentRange& range;
        std::string path;
        template <class T>
        void operator()(std::string_view name, T& field) {
            const std::string at = path.empty() ? std::string(name) : path + "." + std::string(name);
            Visit(at, field);
        }
        template <class T>
        void Visit(const std::string& at, T& field) {
            if constexpr (std::is_enum_v<T>) {
                if (ToString(field) == "?")
                    range.Fail(
                        at, std::to_string(static_cast<long long>(field)) + " is not one of " + Names<T>());
            } else if constexpr (engine::json_detail::IsVector<T>::value) {
                for (std::size_t i = 0; i < field.size(); ++i)
                    Visit(at + "[" + std::to_string(i) + "]", field[i]);
            } else if constexpr (engine::json_detail::Record<T>) {
                EnumVisitor inner{range, at};
                engine::json_detail::VisitFields(inner, field);
            }
        }
    };

    std::string first_;
};

// Records that know their ranges say so with `void CheckRanges(ContentRange&) const`.
template <class T>
concept HasRanges = requires(const T& t, ContentRange& r) {
    t.CheckRanges(r);
};

}  // namespace game
