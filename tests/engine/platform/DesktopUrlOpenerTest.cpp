/*
 * Checks how a web address turns into the xdg-open command line, and which addresses are turned
 * away before a process starts. Accepted addresses are only built into an argument list, so
 * running these tests opens no browser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace {
using engine::DesktopUrlOpener;

TEST(DesktopUrlOpener, TheAddressIsOneArgumentWhateverItHolds) {
    const std::string urls[] = {
        "https://hexwest.example/privacy",
        "https://hexwest.example/a b?x=1&y=$(id)",
        "https://hexwest.example/;rm -rf ~;'\"`",
        "https://例え.example/隐私",
        "HTTP://hexwest.example/",
        "http://hexwest.example",
    };
    for (const auto& url : urls) {
        const auto argv = DesktopUrlOpener::BuildArgv(url);
        ASSERT_TRUE(argv) << url;
        // The address must come back byte for byte as the second element: spaces, $(id) and the
        // capitals in HTTP all stay as given.
        EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(DesktopUrlOpener, RefusesAddressesThatCouldBeMisread) {
    // The entry with '\0' is joined from std::string pieces, because a plain literal would be cut
    // short at the NUL.
    const std::string refused[] = {
        "",
        "https://hexwest.example/\nhttps://evil.example",
        std::string("https://hexwest.example/") + '\0' + "x",
        "https://hexwest.example/\t",
        "https://hexwest.example/\x7f",
        "--help",
        "-https://hexwest.example",
        // Only web pages: other schemes and bare paths make xdg-open start other programs.
        "file:///etc/passwd",
        "market://details?id=brindle.mini.games",
        "javascript:alert(1)",
        "/usr/bin/xterm",
        "ftp://hexwest.example/",
        "https://",
        "httpsx://hexwest.example",
    };
    DesktopUrlOpener opener;
    for (const auto& url : refused) {
        EXPECT_FALSE(DesktopUrlOpener::BuildArgv(url)) << url;
        // Refused before anything is started.
        EXPECT_FALSE(opener.Open(url)) << url;
    }
}

}  // namespace
