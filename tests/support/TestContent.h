#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The checkout the tests were built from: they read the shipped content in place. The build
// names it, since a path taken from __FILE__ is relative to wherever the compiler ran, and a
// shared compiler cache runs it from the build directory.
inline std::filesystem::path RepoRoot() {
#ifdef HEXWEST_SOURCE_DIR
    return HEXWEST_SOURCE_DIR;
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}
inline std::filesystem::path ContentDirectory() {
    return RepoRoot() / "content";
}
inline std::filesystem::path ContentPath(const std::string& file) {
    return ContentDirectory() / file;
}

}  // namespace testing_support
