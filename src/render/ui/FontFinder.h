#pragma once

#include <string>
#include <vector>

namespace render {

// The font files the UI uses. Only the regular face is required: bold falls back to it and
// CJK characters missing everywhere show the font's empty box.
struct FontFiles {
    std::string regular, bold, cjk;
};

// Looks for the fonts in the usual font folders: $HEXWEST_FONT_DIR alone when it is set
// (for a packaged build or a test that brings its own), otherwise ~/.local/share/fonts,
// $XDG_DATA_DIRS/fonts and /usr/share/fonts.
class FontFinder {
public:
    static std::vector<std::string> SearchDirs();
    // False, with the folders searched named in `error`, when no regular face is found.
    static bool Find(const std::vector<std::string>& dirs, FontFiles& out, std::string& error);
    static bool Find(FontFiles& out, std::string& error) { return Find(SearchDirs(), out, error); }
};

}  // namespace render
