/*
 * Checks how JsonRecord turns structs into JSON text and back. A struct names its fields once, in
 * a Fields template, and that one list drives both directions and fixes the key order. Many tests
 * read an input into a record, write it again with ToJson and compare the text, so reader and
 * writer are checked together. Two kinds of bad input are kept apart: a value that does not fit
 * its field leaves that field as it was and the read succeeds, while text that is malformed, too
 * deep, too large or not an object at the top fails the read and changes nothing.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/CharConvCompat.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/json/JsonRecord.h"

namespace {
using engine::JsonRecord;

struct Inner {
    int64_t value = 0;
    // Fields are passed by reference, so one body serves a visitor that reads them and one that
    // assigns them.
    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

// The gap between 0 and 5 leaves numbers such as 3 without an enumerator; reading accepts them all
// the same.
enum class Kind { A = 0, B = 5 };

// Several defaults are not zero (5, true, 0.5, "x"), so a field cleared by mistake can be told
// from one that kept its default.
struct Rec {
    int coins = 0;
    Kind kind = Kind::B;
    bool on = true;
    float speed = 0.5f;
    std::string name = "x";
    Inner when;
    std::vector<Inner> list;
    std::vector<int> numbers;
    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("kind", kind);
        v("on", on);
        v("speed", speed);
        v("name", name);
        v("when", when);
        v("list", list);
        v("numbers", numbers);
    }
};

// What a default Rec is written as. It has to change along with Rec's defaults, field names or
// field order, because many expected texts below rely on it.
const std::string kDefaultRec =
    R"({"coins":0,"kind":5,"on":true,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[]})";

// Every field differs from its default, so a field that a read skips, or that a failed read
// resets, shows up in the comparison.
Rec Scribbled() {
    Rec r;
    r.coins = -77;
    r.kind = Kind::A;
    r.on = false;
    r.speed = -3.25f;
    r.name = "scribbled";
    r.when.value = 99;
    r.list = {{1}, {2}};
    r.numbers = {9, 8};
    return r;
}

TEST(JsonRecord, ExampleRoundTripsByteForByte) {
    EXPECT_EQ(JsonRecord::ToJson(Rec{}), kDefaultRec);

    Rec back = Scribbled();
    ASSERT_TRUE(JsonRecord::FromJson(kDefaultRec, back));
    EXPECT_EQ(JsonRecord::ToJson(back), kDefaultRec);
}

TEST(JsonRecord, EveryFieldRoundTrips) {
    Rec r;
    r.coins = std::numeric_limits<int>::min();
    r.kind = Kind::A;
    r.on = false;
    r.speed = -1.25f;
    r.name = "say \"hi\" \\ 占领领土！\n\t\x01";
    r.when.value = std::numeric_limits<int64_t>::min();
    r.list = {{1}, {std::numeric_limits<int64_t>::max()}};
    r.numbers = {std::numeric_limits<int>::max(), -1, 0};

    const std::string text = JsonRecord::ToJson(r);
    EXPECT_EQ(
        text,
        R"({"coins":-2147483648,"kind":0,"on":false,"speed":-1.25,"name":"say \"hi\" \\ 占领领土！\n\t\u0001",)"
        R"("when":{"value":-9223372036854775808},"list":[{"value":1},{"value":9223372036854775807}],)"
        R"("numbers":[2147483647,-1,0]})");
    Rec back;
    ASSERT_TRUE(JsonRecord::FromJson(text, back));
    EXPECT_EQ(JsonRecord::ToJson(back), text);
    EXPECT_EQ(back.name, r.name);
}

TEST(JsonRecord, ValueFormMatchesTextForm) {
    Rec r = Scribbled();
    engine::ordered_json value = JsonRecord::ToValue(r);
    ASSERT_TRUE(value.is_object());
    std::vector<std::string> keys;
    // The keys must come out in the order Fields names them, not sorted; sorted, "kind" would be
    // followed by "list".
    for (auto& [key, _] : value.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"coins", "kind", "on", "speed", "name", "when", "list", "numbers"}));
    EXPECT_EQ(JsonRecord::Dump(value), JsonRecord::ToJson(r));

    Rec back;
    ASSERT_TRUE(JsonRecord::FromValue(value, back));
    EXPECT_EQ(JsonRecord::ToJson(back), JsonRecord::ToJson(r));
    // An array is refused as a record here just as it is in text.
    EXPECT_FALSE(JsonRecord::FromValue(engine::ordered_json::array(), back));
}

// Each input is read into a default Rec; the expected text is what the record holds after.
TEST(JsonRecord, ReadsLeniently) {
    struct Case {
        const char* label;
        std::string input;
        std::string expected;
    };
    // Limits worth tracing: -2147483649 is one below the smallest int, and 1e19 is above the int64
    // maximum of about 9.22e18. In the 64-level case the object is level 1 and the 63 arrays make
    // up the rest. The outermost array has one element, itself an array and so no int, which is
    // why numbers ends up as [0].
    const std::vector<Case> cases = {
        {"empty object keeps every default", "{}", kDefaultRec},
        {"missing keys keep defaults", R"({"coins":7,"name":"y"})",
         R"({"coins":7,"kind":5,"on":true,"speed":0.5,"name":"y","when":{"value":0},"list":[],"numbers":[]})"},
        {"extra keys are ignored", R"({"zzz":1,"coins":3,"nested":{"a":[1,2]}})",
         R"({"coins":3,"kind":5,"on":true,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[]})"},
        {"wrong types keep defaults",
         R"({"coins":"abc","kind":"A","on":1,"speed":"fast","name":5,"when":[],"list":{},"numbers":"1"})",
         kDefaultRec},
        {"null keeps defaults",
         R"({"coins":null,"kind":null,"on":null,"speed":null,"name":null,"when":null,"list":null,"numbers":null})",
         kDefaultRec},
        {"integral float is taken by an int", R"({"coins":2.0,"kind":0.0})",
         R"({"coins":2,"kind":0,"on":true,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[]})"},
        {"fractional float is not rounded into an int", R"({"coins":2.5,"when":{"value":-0.5}})",
         kDefaultRec},
        {"int outside the field's range keeps the default", R"({"coins":3000000000,"kind":-2147483649})",
         kDefaultRec},
        {"huge float keeps an int's default", R"({"coins":1e300,"when":{"value":1e19}})", kDefaultRec},
        {"float field takes an integer", R"({"speed":3})",
         R"({"coins":0,"kind":5,"on":true,"speed":3.0,"name":"x","when":{"value":0},"list":[],"numbers":[]})"},
        {"float beyond float range keeps the default", R"({"speed":1e39})", kDefaultRec},
        {"enum takes any value of its underlying type", R"({"kind":3})",
         R"({"coins":0,"kind":3,"on":true,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[]})"},
        {"nested record is read leniently too", R"({"when":{"value":"no","other":1}})", kDefaultRec},
        {"bad vector elements become defaults in place",
         R"({"list":[{"value":4},5,{"value":"x"}],"numbers":[1,"a",2.0,2.5,null]})",
         R"({"coins":0,"kind":5,"on":true,"speed":0.5,"name":"x","when":{"value":0},)"
         R"("list":[{"value":4},{"value":0},{"value":0}],"numbers":[1,0,2,0,0]})"},
        {"duplicate key: the last one wins", R"({"coins":1,"coins":2})",
         R"({"coins":2,"kind":5,"on":true,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[]})"},
        {"whitespace and a byte order mark are fine", "\xEF\xBB\xBF \n{ \"on\" : false }\n",
         R"({"coins":0,"kind":5,"on":false,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[]})"},
        {"64 levels are allowed", R"({"numbers":)" + std::string(63, '[') + std::string(63, ']') + "}",
         R"({"coins":0,"kind":5,"on":true,"speed":0.5,"name":"x","when":{"value":0},"list":[],"numbers":[0]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh record for each case, since fields missing from the input keep whatever the
        // record held.
        Rec r;
        EXPECT_TRUE(JsonRecord::FromJson(c.input, r));
        EXPECT_EQ(JsonRecord::ToJson(r), c.expected);
    }
}

TEST(JsonRecord, RejectsBadTextAndLeavesRecordUntouched) {
    // The quotes, braces and key add 11 bytes to a string that already has kMaxBytes characters,
    // so the text is well formed and fails on size alone.
    std::string huge = R"({"name":")" + std::string(JsonRecord::kMaxBytes, 'x') + R"("})";
    struct Case {
        const char* label;
        std::string input;
    };
    // The balanced brackets and the 65-level field are well-formed JSON and are refused for depth
    // only; the field's object is level 1 and its 64 arrays bring it to 65. The binary case passes
    // its length because a plain literal would end at the leading zero byte. In the UTF-8 case
    // \xC3 opens a two-byte character that \x28 cannot finish.
    const std::vector<Case> cases = {
        {"empty text", ""},
        {"only spaces", "   "},
        {"array at top level", R"([{"coins":1}])"},
        {"number at top level", "5"},
        {"string at top level", R"("coins")"},
        {"null at top level", "null"},
        {"truncated object", R"({"coins":1)"},
        {"missing value", R"({"coins":})"},
        {"trailing garbage", R"({"coins":1} x)"},
        {"comment", R"({"coins":1 /* no */})"},
        {"binary garbage", std::string("\x00\xff\x80{", 4)},
        {"invalid UTF-8 inside a string", "{\"name\":\"\xC3\x28\"}"},
        {"100000 open brackets", std::string(100000, '[')},
        {"100000 balanced brackets", std::string(100000, '[') + std::string(100000, ']')},
        {"65 levels inside a field", R"({"numbers":)" + std::string(64, '[') + std::string(64, ']') + "}"},
        {"deep objects",
         [] {
             // Builds 5000 nested objects around a 1, closed properly so that depth is the only
             // thing wrong.
             std::string s;
             for (int i = 0; i < 5000; ++i) s += R"({"a":)";
             return s + "1" + std::string(5000, '}');
         }()},
        {"larger than 1 MiB", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Rec r = Scribbled();
        const std::string before = JsonRecord::ToJson(r);
        EXPECT_FALSE(JsonRecord::FromJson(c.input, r));
        EXPECT_EQ(JsonRecord::ToJson(r), before);
    }
}

TEST(JsonRecord, SizeLimitIsInclusive) {
    const std::string shell = R"({"name":""})";
    // The shell is 11 bytes, so 1048576 - 11 = 1048565 letters bring the text exactly to the
    // limit.
    std::string exact = R"({"name":")" + std::string(JsonRecord::kMaxBytes - shell.size(), 'y') + R"("})";
    ASSERT_EQ(exact.size(), JsonRecord::kMaxBytes);
    Rec r;
    ASSERT_TRUE(JsonRecord::FromJson(exact, r));
    EXPECT_EQ(r.name.size(), JsonRecord::kMaxBytes - shell.size());
    // A trailing space is legal JSON, so the one byte over the limit is the only reason to refuse
    // this.
    EXPECT_FALSE(JsonRecord::FromJson(exact + " ", r));
}

TEST(JsonRecord, ParseExplainsWhy) {
    engine::ordered_json value;
    std::string why;
    EXPECT_FALSE(JsonRecord::Parse("{", value, &why));
    EXPECT_TRUE(why.starts_with("is not valid JSON (")) << why;
    // The parser library's own exception tag must not leak into the message.
    EXPECT_EQ(why.find("[json.exception"), std::string::npos) << why;
    // These brackets are also unclosed, and the spaces below hold no value, yet depth and size are
    // the reasons given: both limits are checked before the syntax.
    EXPECT_FALSE(JsonRecord::Parse(std::string(65, '['), value, &why));
    EXPECT_EQ(why, "nests deeper than 64 levels");
    EXPECT_FALSE(JsonRecord::Parse(std::string(JsonRecord::kMaxBytes + 1, ' '), value, &why));
    EXPECT_EQ(why, "is larger than 1 MiB (1048577 bytes)");
}

TEST(JsonRecord, CheckDepthCountsBracketsOutsideStrings) {
    struct Case {
        std::string text;
        int maxDepth;
        bool ok;
    };
    // CheckDepth counts nesting and does not judge syntax, so unclosed brackets pass if shallow
    // enough. In ["\"[[[["] the escaped quote keeps the string open and its brackets do not count,
    // depth 1. In ["\\"[[] the backslash is itself escaped, the string ends, and the next two
    // brackets reach depth 3. In ]]]][[ the stray closing brackets must not earn room for later
    // ones: the two opening brackets still exceed 1.
    const std::vector<Case> cases = {
        {"", 0, true},
        {"5", 0, true},
        {"[]", 0, false},
        {"[]", 1, true},
        {"[[]]", 1, false},
        {"[][][]", 1, true},
        {R"({"a":[{}]})", 3, true},
        {R"({"a":[{}]})", 2, false},
        {R"("[[[[")", 0, true},
        {R"(["\"[[[["])", 1, true},
        {R"(["\\"[[])", 1, false},
        {"]]]][[", 1, false},
        {std::string(64, '['), 64, true},
        {std::string(65, '['), 64, false},
        {std::string(1000000, '{'), 64, false},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters because one of the texts is a million brackets long.
        SCOPED_TRACE(c.text.substr(0, 20) + " max " + std::to_string(c.maxDepth));
        EXPECT_EQ(JsonRecord::CheckDepth(c.text, c.maxDepth), c.ok);
    }
}

// Integer fields of several widths, signed and unsigned. A char counts as an integer too: 'c' is
// written as 99.
struct Narrow {
    uint8_t u8 = 1;
    int8_t i8 = 1;
    char c = 'c';
    uint16_t u16 = 1;
    uint64_t u64 = 1;
    int64_t i64 = 1;
    template <class V>
    void Fields(V& v) {
        v("u8", u8);
        v("i8", i8);
        v("c", c);
        v("u16", u16);
        v("u64", u64);
        v("i64", i64);
    }
};

TEST(JsonRecord, IntegersOutsideTheFieldRangeKeepTheDefault) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::string defaults = R"({"u8":1,"i8":1,"c":99,"u16":1,"u64":1,"i64":1})";
    // The values sit on each limit and just past it. A -1 must not wrap round to 255 in u8, and
    // true is not taken as 1. 18446744073709551616 is 2^64 and 9223372036854775808 is 2^63, each
    // one too many for its field. Exponent forms are held to the same ranges: 1e19 fits u64, which
    // ends near 1.8e19, but -1e19 is below the i64 minimum.
    const std::vector<Case> cases = {
        {R"({"u8":255,"i8":-128,"c":65,"u16":65535})",
         R"({"u8":255,"i8":-128,"c":65,"u16":65535,"u64":1,"i64":1})"},
        {R"({"u8":256,"i8":128,"u16":65536})", defaults},
        {R"({"u8":-1,"i8":-129,"u16":-1,"u64":-1})", defaults},
        {R"({"u64":18446744073709551615,"i64":-9223372036854775808})",
         R"({"u8":1,"i8":1,"c":99,"u16":1,"u64":18446744073709551615,"i64":-9223372036854775808})"},
        {R"({"u64":18446744073709551616,"i64":9223372036854775808})", defaults},
        {R"({"u64":1e19,"i64":-9.2e18})",
         R"({"u8":1,"i8":1,"c":99,"u16":1,"u64":10000000000000000000,"i64":-9200000000000000000})"},
        {R"({"u64":2e19,"i64":-1e19})", defaults},
        {R"({"u8":true,"i8":false})", defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Narrow n;
        ASSERT_TRUE(JsonRecord::FromJson(c.input, n));
        EXPECT_EQ(JsonRecord::ToJson(n), c.expected);
    }
}

struct Grid {
    std::vector<std::vector<int>> rows;
    // std::vector<bool> packs its elements and hands out proxies, not bool references, so it
    // cannot be filled the way the other vectors can.
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<Rec> recs;
    std::vector<Kind> kinds;
    template <class V>
    void Fields(V& v) {
        v("rows", rows);
        v("flags", flags);
        v("names", names);
        v("recs", recs);
        v("kinds", kinds);
    }
};

TEST(JsonRecord, VectorsOfAnySupportedType) {
    Grid g;
    g.rows = {{1, 2}, {}, {3}};
    g.flags = {true, false, true};
    g.names = {"a", "", "占领"};
    // One record stays at its defaults and one is changed, so the text shows that elements do not
    // affect each other.
    g.recs.resize(2);
    g.recs[1].coins = 12;
    g.recs[1].list = {{7}};
    g.kinds = {Kind::A, Kind::B};

    const std::string text = JsonRecord::ToJson(g);
    EXPECT_EQ(text, R"({"rows":[[1,2],[],[3]],"flags":[true,false,true],"names":["a","","占领"],"recs":[)" +
                        kDefaultRec +
                        R"(,{"coins":12,"kind":5,"on":true,"speed":0.5,"name":"x","when":{"value":0},)"
                        R"("list":[{"value":7}],"numbers":[]}],"kinds":[0,5]})");
    Grid back;
    back.rows = {{9, 9, 9}};  // replaced wholesale, not merged
    ASSERT_TRUE(JsonRecord::FromJson(text, back));
    EXPECT_EQ(JsonRecord::ToJson(back), text);

    // An element record missing keys gets that record's own defaults.
    ASSERT_TRUE(JsonRecord::FromJson(R"({"recs":[{"coins":4}],"flags":[1,true]})", back));
    ASSERT_EQ(back.recs.size(), 1u);
    EXPECT_EQ(back.recs[0].coins, 4);
    EXPECT_EQ(back.recs[0].kind, Kind::B);
    EXPECT_EQ(back.recs[0].name, "x");
    // The number 1 is not a boolean, so that element falls back to false. The list takes the
    // input's length of two, not the three elements it held before.
    EXPECT_EQ(back.flags, (std::vector<bool>{false, true}));
}

// The two widths are written differently: 0.1f must give 0.1, not the 0.10000000149011612 it
// becomes when widened to a double.
struct Floats {
    float f = 0;
    double d = 0;
    template <class V>
    void Fields(V& v) {
        v("f", f);
        v("d", d);
    }
};

TEST(JsonRecord, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float f;
        const char* text;
    };
    // Whole numbers keep a ".0" so that they still read as floating point. JSON has no NaN or
    // infinity, so those are written as null, which on reading leaves a field unchanged.
    const std::vector<Case> cases = {
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {2.0f, "2.0"},
        {100.0f, "100.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
        {1e20f, "1e+20"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        // The one float magnitude whose shortest text (7.038531e-26), read as a double and
        // then narrowed, lands on its neighbour: it gets the digits that do read back.
        {0x1.5c87fap-84f, "7.03853069e-26"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Floats x;
        x.f = c.f;
        EXPECT_EQ(JsonRecord::ToJson(x), std::string(R"({"f":)") + c.text + R"(,"d":0.0})");
    }

    Floats x;
    x.d = 0.1;
    EXPECT_EQ(JsonRecord::ToJson(x), R"({"f":0.0,"d":0.1})");
    x.d = 1.0 / 3.0;
    EXPECT_EQ(JsonRecord::ToJson(x), R"({"f":0.0,"d":0.3333333333333333})");
    x.d = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(JsonRecord::ToJson(x), R"({"f":0.0,"d":null})");
}

TEST(JsonRecord, FloatFieldsTakeWhatRoundsToAFiniteFloat) {
    struct Case {
        const char* input;
        float expected;
    };
    // No input below converts to 42, so finding it afterwards means the value was refused.
    const float kept = 42.0f;
    // The test is whether the rounded result is finite. 3.40282356e38 is above the largest float
    // but less than half a step above, so it rounds down to it; 3.4028236e38 is past the halfway
    // point, near 3.40282357e38, and is refused. 1e-50 is too small for a float and becomes 0,
    // which is finite and therefore taken.
    const std::vector<Case> cases = {
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"-3.4028235e38", -std::numeric_limits<float>::max()},
        {"3.40282356e38", std::numeric_limits<float>::max()},
        {"3.4028236e38", kept},
        {"1e300", kept},
        {"1e-50", 0.0f},
        {"7.038531e-26", 0x1.5c87fcp-84f},
        {"-12", -12.0f},
        {"18446744073709551615", 18446744073709551616.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Floats x;
        x.f = kept;
        ASSERT_TRUE(JsonRecord::FromJson(std::string(R"({"f":)") + c.input + "}", x));
        // Comparing bits also tells -0.0 from 0.0 and shows a result that is off by one float
        // step.
        EXPECT_EQ(engine::BitCast<uint32_t>(x.f), engine::BitCast<uint32_t>(c.expected));
    }
}

TEST(JsonRecord, FloatsReadBackBitForBit) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so that literal is already 16777216 before
    // it is written.
    std::vector<float> values = {std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 -0.0f,
                                 16777217.0f,
                                 0x1.5c87fap-84f,
                                 -0x1.5c87fap-84f};
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    engine::Random random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, unlike random numbers from a range, reach tiny, huge and denormal values
        // alike.
        float f = engine::BitCast<float>(static_cast<uint32_t>(random.NextU64()));
        // NaN and infinity are written as null and could not be read back.
        if (std::isfinite(f)) values.push_back(f);
    }
    int mismatches = 0;
    for (float f : values) {
        Floats x;
        x.f = f;
        Floats back;
        // A start value that makes a skipped field show up as a mismatch, even for zero.
        back.f = 12345.0f;
        ASSERT_TRUE(JsonRecord::FromJson(JsonRecord::ToJson(x), back));
        if (engine::BitCast<uint32_t>(back.f) != engine::BitCast<uint32_t>(f)) {
            ++mismatches;
            ADD_FAILURE() << JsonRecord::ToJson(x);
            // Stops after the sixth mismatch to keep the log short when rounding is broken
            // throughout.
            if (mismatches > 5) break;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Vectors, quaternions and colours are nested records here, with one key per component.
struct Placed {
    engine::Vector2 screen{1.5f, -2.0f};
    engine::Vector3 position{1, 2, 3};
    engine::Quaternion rotation;
    engine::Color tint = engine::Color::red();
    std::vector<engine::Vector3> path;
    template <class V>
    void Fields(V& v) {
        v("screen", screen);
        v("position", position);
        v("rotation", rotation);
        v("tint", tint);
        v("path", path);
    }
};

TEST(JsonRecord, MathTypesAreRecords) {
    Placed p;
    p.path = {{0, 0, 0}, {0.25f, 0, -1}};
    const std::string text = JsonRecord::ToJson(p);
    EXPECT_EQ(text,
              R"({"screen":{"x":1.5,"y":-2.0},"position":{"x":1.0,"y":2.0,"z":3.0},)"
              R"("rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"tint":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},)"
              R"("path":[{"x":0.0,"y":0.0,"z":0.0},{"x":0.25,"y":0.0,"z":-1.0}]})");
    Placed back;
    back.path.clear();
    // Zeroed so that position has to come from the text; screen, rotation and tint would match by
    // their defaults alone.
    back.position = {};
    ASSERT_TRUE(JsonRecord::FromJson(text, back));
    EXPECT_EQ(JsonRecord::ToJson(back), text);

    Placed partial;
    ASSERT_TRUE(JsonRecord::FromJson(R"({"position":{"y":9},"tint":{"a":0.5}})", partial));
    // A partial nested record changes only the components it names: x and z keep the 1 and 3 that
    // Placed gave them, not a vector's own zeros.
    EXPECT_EQ(partial.position, (engine::Vector3{1, 9, 3}));
    EXPECT_EQ(partial.tint, (engine::Color{1, 0, 0, 0.5f}));
}

TEST(JsonRecord, BadUtf8InAStringDoesNotStopTheWrite) {
    Rec r;
    // The byte \xFF cannot occur in UTF-8. Writing replaces it with U+FFFD, the bytes EF BF BD,
    // whereas reading refuses text with invalid UTF-8, so what is written here can still be read
    // back.
    r.name = "ab\xFF";
    EXPECT_EQ(JsonRecord::ToJson(r),
              "{\"coins\":0,\"kind\":5,\"on\":true,\"speed\":0.5,\"name\":\"ab\xEF\xBF\xBD\",\"when\":{"
              "\"value\":0},"
              "\"list\":[],\"numbers\":[]}");
}

}  // namespace
