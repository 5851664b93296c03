#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The checkout the tests were built from: they read the shipped content in place.
inline std::filesystem::path RepoRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}
inline std::filesystem::path ContentDirectory() {
    return RepoRoot() / "content";
}
inline std::filesystem::path ContentPath(const std::string& file) {
    return ContentDirectory() / file;
}

}  // namespace testing_support
