/*
 * Tries the environment, then the folders above the running executable, then a path relative to
 * the working directory; only the folders walked are checked for tuning.json.
 */
#include "app/desktop/ContentPath.h"

#include <cstdlib>
#include <system_error>

namespace desktop {

std::filesystem::path FindContent(const char* argv0) {
    if (const char* env = std::getenv("HEXWEST_CONTENT"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "content" / "tuning.json", ec)) return dir / "content";
        if (std::filesystem::exists(dir / "share" / "hexwest" / "content" / "tuning.json", ec))
            return dir / "share" / "hexwest" / "content";
        // The root is its own parent and never becomes empty, so this ends the walk.
        if (dir == dir.parent_path()) break;
    }
    return "content";
}

}  // namespace desktop
