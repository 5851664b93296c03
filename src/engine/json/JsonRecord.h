#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Keys keep the order a record lists them in, so saved files diff cleanly between versions.
using ordered_json = nlohmann::ordered_json;

// The math types are records too; written as free functions so Math.h stays free of JSON.
template <class V>
void Fields(V& v, Vector2& p) {
    v("x", p.x);
    v("y", p.y);
}
template <class V>
void Fields(V& v, Vector3& p) {
    v("x", p.x);
    v("y", p.y);
    v("z", p.z);
}
template <class V>
void Fields(V& v, Quaternion& q) {
    v("x", q.x);
    v("y", q.y);
    v("z", q.z);
    v("w", q.w);
}
template <class V>
void Fields(V& v, Color& c) {
    v("r", c.r);
    v("g", c.g);
    v("b", c.b);
    v("a", c.a);
}

namespace json_detail {

struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
concept HasMemberFields = requires(T& t, FieldProbe& probe) {
    t.Fields(probe);
};
template <class T>
concept HasFreeFields = requires(T& t, FieldProbe& probe) {
    Fields(probe, t);
};
template <class T>
concept Record = HasMemberFields<T> || HasFreeFields<T>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class V, class T>
void VisitFields(V& visitor, T& record) {
    if constexpr (HasMemberFields<T>) {
        record.Fields(visitor);
    } else {
        Fields(visitor, record);
    }
}

// Range checks written out by hand because std::in_range refuses char and its cousins,
// and a record may well hold a char.
template <class T>
bool Fits(int64_t v) {
    using L = std::numeric_limits<T>;
    if constexpr (std::is_signed_v<T>) {
        return v >= static_cast<int64_t>(L::min()) && v <= static_cast<int64_t>(L::max());
    } else {
        return v >= 0 && static_cast<uint64_t>(v) <= static_cast<uint64_t>(L::max());
    }
}
template <class T>
bool Fits(uint64_t v) {
    return v <= static_cast<uint64_t>(std::numeric_limits<T>::max());
}

template <class T>
void ReadInteger(const ordered_json& j, T& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (Fits<T>(v)) out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (Fits<T>(v)) out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        // Other tools write counters as 2.0; take those, but never round a real fraction.
        double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return;
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            auto v = static_cast<int64_t>(d);
            if (Fits<T>(v)) out = static_cast<T>(v);
        } else if (d >= 0 && d < 18446744073709551616.0) {
            auto v = static_cast<uint64_t>(d);
            if (Fits<T>(v)) out = static_cast<T>(v);
        }
    }
}

// The double whose shortest form is the float's shortest form, so 0.1f is written as 0.1
// and not as 0.10000000149011612.
ordered_json FloatValue(float f);
void ReadFloat(const ordered_json& j, float& out);

template <class T>
ordered_json Write(const T& value);

struct Writer {
    ordered_json& object;
    template <class T>
    void operator()(std::string_view name, T& value) {
        object[std::string(name)] = Write(static_cast<const T&>(value));
    }
};

template <class T>
ordered_json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return ordered_json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Write(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            return ordered_json(static_cast<int64_t>(value));
        } else {
            return ordered_json(static_cast<uint64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(value)) return ordered_json(nullptr);
        return ordered_json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ordered_json(value);
    } else if constexpr (IsVector<T>::value) {
        ordered_json array = ordered_json::array();
        for (const auto& element : value) {
            array.push_back(Write(static_cast<const typename T::value_type&>(element)));
        }
        return array;
    } else if constexpr (Record<T>) {
        ordered_json object = ordered_json::object();
        Writer writer{object};
        // Fields is one non-const member for reading and writing; the writer only looks.
        VisitFields(writer, const_cast<T&>(value));
        return object;
    } else {
        static_assert(kUnsupported<T>, "JsonRecord: field type is not supported");
    }
}

template <class T>
void Read(const ordered_json& j, T& out);

struct Reader {
    const ordered_json& object;
    template <class T>
    void operator()(std::string_view name, T& field) {
        auto it = object.find(std::string(name));
        if (it != object.end()) Read(*it, field);
    }
};

// Leaves `out` as it was whenever the value does not fit the field.
template <class T>
void Read(const ordered_json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(out);
        Read(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(j, out);
    } else if constexpr (std::is_same_v<T, double>) {
        if (j.is_number()) out = j.get<double>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) out = j.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return;
        T elements;
        elements.reserve(j.size());
        for (const auto& item : j) {
            // A bad element becomes a default one rather than vanishing, so positions hold.
            typename T::value_type element{};
            Read(item, element);
            elements.push_back(std::move(element));
        }
        out = std::move(elements);
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return;
        Reader reader{j};
        VisitFields(reader, out);
    } else {
        static_assert(kUnsupported<T>, "JsonRecord: field type is not supported");
    }
}

}  // namespace json_detail

// Plain records to and from compact JSON. A record is any type with
//     template <class V> void Fields(V& v) { v("name", name); ... }
// (or a free Fields(v, record) found by argument lookup). Floats are written in their
// shortest round-trip form, integral ones with a trailing ".0" (2.0f -> 2.0); NaN and
// infinities have no JSON form and are written as null, which reads back as the default.
// Strings are written as given; bytes that are not valid UTF-8 come out as U+FFFD.
class JsonRecord {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    static constexpr int kMaxDepth = 64;

    // True when no array or object in `text` nests deeper than maxDepth (the outermost one
    // is level 1). Only counts brackets outside strings, in one pass without recursion, so
    // it is safe to run on any bytes before parsing.
    static bool CheckDepth(std::string_view text, int maxDepth);

    // Parses with the size and depth guards; never throws. On failure `error` (if given)
    // receives a phrase that completes "<where the text came from> ...", e.g.
    // "is not valid JSON (syntax error ...)".
    static bool Parse(std::string_view text, ordered_json& out, std::string* error = nullptr);
    // The same for an object whose keys need no order: its key lookups are logarithmic,
    // where the ordered object's are linear (a file of many keys parses in n log n).
    static bool ParseUnordered(std::string_view text, nlohmann::json& out, std::string* error = nullptr);

    // Compact text; never throws.
    static std::string Dump(const ordered_json& value);

    template <class T>
    static ordered_json ToValue(const T& record) {
        return json_detail::Write(record);
    }

    template <class T>
    static std::string ToJson(const T& record) {
        return Dump(ToValue(record));
    }

    // Fills what fits from `value` and keeps the record's current value for everything
    // missing, mistyped or out of range. False (record untouched) when `value` is not an
    // object.
    template <class T>
    static bool FromValue(const ordered_json& value, T& record) {
        if (!value.is_object()) return false;
        try {
            T parsed = record;
            json_detail::Read(value, parsed);
            record = std::move(parsed);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    template <class T>
    static bool FromJson(std::string_view text, T& record) {
        ordered_json value;
        if (!Parse(text, value)) return false;
        return FromValue(value, record);
    }
};

}  // namespace engine
