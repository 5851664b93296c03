#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/storage/FileKeyValueStore.h"

namespace {
namespace fs = std::filesystem;

constexpr int kTrials = 300;
constexpr uint64_t kSeed = 0x4E58'57E5;
// Busy-wait after the last awaited report, spreading the kill over the whole of the next
// write (temp file, sync, link, rename, folder sync): one write takes some hundreds of
// microseconds to a millisecond here, and a spin step about a nanosecond.
constexpr int kMaxSpin = 1500000;

// Runs in the forked child: no gtest, no return, nothing that needs an orderly exit.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int reportFd) {
    // Should the test process die first, take the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::FileKeyValueStore store(file);
    for (int n = 1; n < 1000000; ++n) {
        store.SetString("k", "value-" + std::to_string(n));
        if (::write(reportFd, &n, sizeof(n)) != static_cast<ssize_t>(sizeof(n))) break;
    }
    ::_exit(3);
}

bool ReadReport(int fd, int& n) {
    char* p = reinterpret_cast<char*>(&n);
    size_t got = 0;
    while (got < sizeof(n)) {
        ssize_t r = ::read(fd, p + got, sizeof(n) - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

bool HasFileContaining(const fs::path& folder, std::string_view part) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos) return true;
    }
    return false;
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "hexwest-crash-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

TEST(StoreCrash, KilledWriterNeverLosesACompletedSave) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const fs::path& folder = temp.path;
    const fs::path file = folder / "prefs.json";

    engine::Random random(kSeed);
    int trials = 0, losses = 0, killedMidWrite = 0, savedButUnreported = 0;
    for (int trial = 0; trial < kTrials && losses < 5; ++trial, ++trials) {
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const int reportsBeforeKill = random.Range(1, 6);
        const int spin = random.Range(0, kMaxSpin);

        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveUntilKilled(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        int last = 0, n = 0;
        for (int got = 0; got < reportsBeforeKill && ReadReport(pipeFds[0], n); ++got) last = n;
        volatile int sink = 0;
        for (int i = 0; i < spin; ++i) sink = i;
        (void)sink;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Reports written before the kill are still in the pipe.
        while (ReadReport(pipeFds[0], n)) last = n;
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "trial " << trial << ": the writer ended on its own, status " << status;
        ASSERT_GE(last, 1) << "trial " << trial << ": no save was reported";

        if (HasFileContaining(folder, ".tmp-")) ++killedMidWrite;
        engine::LogCapture log;
        engine::FileKeyValueStore store(file);
        const std::string value = store.GetString("k", "<missing>");
        int m = -1;
        if (value.starts_with("value-")) std::from_chars(value.data() + 6, value.data() + value.size(), m);
        if (m == last + 1) ++savedButUnreported;
        const bool corrupt = HasFileContaining(folder, ".corrupt");
        if (m < last || m > last + 1 || corrupt || !log.lines().empty()) {
            ++losses;
            ADD_FAILURE() << "trial " << trial << ": last reported value-" << last << ", store holds \""
                          << value << "\"" << (corrupt ? ", a .corrupt file appeared" : "")
                          << (log.lines().empty() ? "" : ", log: " + log.lines().front());
        }
    }
    std::printf(
        "StoreCrash: %d losses of %d kills (%d landed mid-write, %d after the rename but before the "
        "report)\n",
        losses, trials, killedMidWrite, savedButUnreported);
    EXPECT_EQ(losses, 0);
    // Without kills inside writes the test would prove nothing.
    EXPECT_GT(killedMidWrite, kTrials / 10);
}

}  // namespace
