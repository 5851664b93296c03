/*
 * Runs one set of tests against both the in-memory and the file-backed store, reached only through
 * their common interface. The fixture builds a fresh store for each test and, for the file store,
 * a temporary folder that is deleted afterwards. The tests cover presence against default values,
 * the identity of keys and exact round trips of awkward values. Reads go to the same store object
 * that took the writes, so they show what a live store answers, not what a reload would.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/FileKeyValueStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {
namespace fs = std::filesystem;

// The same behaviour is owed by every store; the file store's disk side is covered in
// FileKeyValueStoreTest.
template <class Store>
class KeyValueStore : public ::testing::Test {
protected:
    void SetUp() override {
        if constexpr (std::is_same_v<Store, engine::FileKeyValueStore>) {
            std::string pattern = (fs::temp_directory_path() / "hexwest-kv-XXXXXX").string();
            // mkdtemp writes the real name over the trailing XXXXXX, so it needs a writable
            // buffer, and pattern is a usable path only after the call. A failure here leaves
            // folder_ empty and store_ null.
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            folder_ = pattern;
            store_ = std::make_unique<Store>(folder_ / "prefs.json");
        } else {
            store_ = std::make_unique<Store>();
        }
    }
    void TearDown() override {
        // The store goes before its folder, so that no live store object points into a removed
        // directory. The memory store leaves folder_ empty and skips the removal.
        store_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    engine::KeyValueStore& store() { return *store_; }

private:
    fs::path folder_;
    std::unique_ptr<engine::KeyValueStore> store_;
};

using Stores = ::testing::Types<engine::MemoryKeyValueStore, engine::FileKeyValueStore>;
TYPED_TEST_SUITE(KeyValueStore, Stores);

TYPED_TEST(KeyValueStore, SetGetHasDelete) {
    auto& s = this->store();
    EXPECT_FALSE(s.HasKey("volume"));
    EXPECT_EQ(s.GetString("volume"), "");
    EXPECT_EQ(s.GetString("volume", "0.8"), "0.8");

    s.SetString("volume", "0.5");
    EXPECT_TRUE(s.HasKey("volume"));
    EXPECT_EQ(s.GetString("volume", "0.8"), "0.5");

    s.SetString("volume", "");
    EXPECT_TRUE(s.HasKey("volume")) << "an empty value is still a value";
    EXPECT_EQ(s.GetString("volume", "0.8"), "");

    s.DeleteKey("volume");
    EXPECT_FALSE(s.HasKey("volume"));
    EXPECT_EQ(s.GetString("volume", "0.8"), "0.8");
    s.DeleteKey("volume");  // deleting what is not there is fine
    s.Save();
    EXPECT_FALSE(s.HasKey("volume"));
}

TYPED_TEST(KeyValueStore, KeysAreExactBytes) {
    auto& s = this->store();
    s.SetString("a", "1");
    s.SetString("A", "2");
    s.SetString("a ", "3");
    s.SetString("", "4");
    EXPECT_EQ(s.GetString("a"), "1");
    EXPECT_EQ(s.GetString("A"), "2");
    EXPECT_EQ(s.GetString("a "), "3");
    EXPECT_EQ(s.GetString(""), "4");
    // The explicit length keeps all four bytes; built from the literal alone, the string would end
    // at the NUL and be just "k".
    std::string withNul("k\0ey", 4);
    s.SetString(withNul, "5");
    EXPECT_EQ(s.GetString(withNul), "5");
    EXPECT_FALSE(s.HasKey("k"));
}

TYPED_TEST(KeyValueStore, ValuesComeBackByteForByte) {
    const std::vector<std::string> values = {
        "plain",
        "\"quoted\" and 'single'",
        R"(back\slash \n not a newline \u0041)",
        "占领领土！",
        "emoji \xF0\x9F\x8F\xB0 castle",
        "line\nbreak\ttab\rreturn",
        std::string("nul\0inside", 10),
        "\x01\x1F\x7F control",
        std::string(100000, 'z'),
    };
    auto& s = this->store();
    // Everything is written before anything is read, so a value that damages a neighbouring entry
    // is noticed too.
    for (size_t i = 0; i < values.size(); ++i) s.SetString(std::to_string(i), values[i]);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(s.GetString(std::to_string(i)), values[i]) << i;
}

}  // namespace
