#pragma once

#include <filesystem>

namespace desktop {

// The designers' data: $HEXWEST_CONTENT, else the nearest content/ (one holding
// tuning.json) up from the program, so a build tree finds the repository's own.
std::filesystem::path FindContent(const char* argv0);

}  // namespace desktop
