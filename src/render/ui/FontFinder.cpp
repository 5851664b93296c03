/*
 * Finds font files on disk by file name. SearchDirs turns the environment into an ordered list of
 * folders, Index walks them into one map from name to path, and Pick takes the first preferred
 * name the map holds. The order of folders therefore settles which copy of a file is used, while
 * the order of names settles which font.
 */
#include "render/ui/FontFinder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace render {

namespace {
namespace fs = std::filesystem;

// In order of preference; DejaVu and WenQuanYi are what the Debian packages install.
const std::vector<std::string> kRegular = {"DejaVuSans.ttf", "LiberationSans-Regular.ttf",
                                           "NotoSans-Regular.ttf", "FreeSans.ttf"};
const std::vector<std::string> kBold = {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf", "NotoSans-Bold.ttf",
                                        "FreeSansBold.ttf"};
const std::vector<std::string> kCjk = {"wqy-microhei.ttc", "wqy-zenhei.ttc", "NotoSansCJK-Regular.ttc",
                                       "DroidSansFallbackFull.ttf"};

// Every file under the folders by name; the first folder that has a name wins.
std::map<std::string, std::string> Index(const std::vector<std::string>& dirs) {
    std::map<std::string, std::string> files;
    for (const std::string& dir : dirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        // Errors land in ec instead of being thrown: a folder that cannot be walked further ends
        // its own loop, and the names found so far stay.
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            // emplace leaves an existing key alone, which is what lets the earlier folder win.
            if (it->is_regular_file(ec)) files.emplace(it->path().filename().string(), it->path().string());
        }
    }
    return files;
}

std::string Pick(const std::map<std::string, std::string>& files, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (auto it = files.find(name); it != files.end()) return it->second;
    return {};
}
}  // namespace

std::vector<std::string> FontFinder::SearchDirs() {
    // The override is used as given, with no "/fonts" added.
    if (const char* own = std::getenv("HEXWEST_FONT_DIR"); own && *own) return {own};
    std::vector<std::string> dirs;
    if (const char* home = std::getenv("HOME"); home && *home)
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    // Split by hand: a string stream would bring the C++ locales into the browser build.
    const std::string list = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    for (size_t from = 0, to = 0; from <= list.size(); from = to + 1) {
        // Without the min, a missing colon would give npos, and npos + 1 wraps to 0 and restarts
        // the loop for ever. "/a::/b" yields "/a/fonts" and "/b/fonts"; the empty piece is
        // skipped.
        to = std::min(list.find(':', from), list.size());
        if (to > from) dirs.push_back(list.substr(from, to - from) + "/fonts");
    }
    // May repeat a folder already listed, which changes nothing because Index keeps the first
    // path.
    dirs.push_back("/usr/share/fonts");
    return dirs;
}

bool FontFinder::Find(const std::vector<std::string>& dirs, FontFiles& out, std::string& error) {
    const auto files = Index(dirs);
    FontFiles found{Pick(files, kRegular), Pick(files, kBold), Pick(files, kCjk)};
    // Empty bold or CJK paths are passed on as they are; only a missing regular face fails, and
    // then out is untouched.
    if (found.regular.empty()) {
        std::string where;
        for (const std::string& d : dirs) where += (where.empty() ? "" : ", ") + d;
        error = "no UI font found (looked for DejaVuSans.ttf in " + where +
                "); install fonts-dejavu-core or point HEXWEST_FONT_DIR at a folder holding it";
        return false;
    }
    out = found;
    return true;
}

}  // namespace render
