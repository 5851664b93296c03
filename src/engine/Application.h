#pragma once

#include <string_view>

namespace engine {

// Facts about the running build.
struct Application {
    // The version the build was made from, e.g. "1.0" (the project's version in CMake).
    static std::string_view version();
};

}  // namespace engine
