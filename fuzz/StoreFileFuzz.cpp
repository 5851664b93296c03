// Whatever bytes the prefs file holds, a start-up must not crash or hang; a save made then
// must be a file the next start loads without a word; and what that start reads must be what
// the first one held, plus the change saved.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/storage/FileKeyValueStore.h"

namespace {
namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

// A folder of its own, in memory where the machine has one: every load and save syncs.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "hexwest-store-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(pattern);
    }();
    return folder;
}

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path file = folder / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::map<std::string, std::string, std::less<>> held;
    {
        engine::FileKeyValueStore store(file);
        store.SetString("_fuzz", "saved");
        for (const char* key : {"_playerSave_SW", "_countrySave", "_fuzz"})
            if (store.HasKey(key)) held[key] = store.GetString(key);
    }
    quiet.clear();
    engine::FileKeyValueStore again(file);
    Check(quiet.lines().empty());
    Check(again.GetString("_fuzz") == "saved");
    // Bytes JSON cannot hold are saved as U+FFFD, so only clean text must come back exactly.
    for (const auto& [key, value] : held)
        if (ValidUtf8(value)) Check(again.GetString(key) == value);
    return 0;
}
