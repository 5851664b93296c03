// The browser build's entry: reads its options from the page's address, makes the WebGL2
// context on the page's canvas, and hands the page the few calls it makes into the game
// (web/hexwest-page.js): frames, the finger, the canvas size, leaving and coming back, and
// the test hooks.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/web/WebApp.h"

// JavaScript inside: clang-format would break it.
// clang-format off
EM_JS(char*, hw_query, (), { return allocateUTF8(location.search || ""); });
EM_JS(void, hw_fail, (const char* text), {
    if (Module.hexwestFail) Module.hexwestFail(UTF8ToString(text));
    console.error("hexwest: " + UTF8ToString(text));
});
EM_JS(char*, hw_language, (), { return allocateUTF8(navigator.language || ""); });
// Where the browser test serves the page: the only place its options act.
EM_JS(int, hw_test_host, (), {
    const host = location.hostname;
    return host === "localhost" || host === "127.0.0.1" || host === "[::1]" ? 1 : 0;
});
// The privacy page is the build's, or one of this site's own: a link to the game must not be
// able to send its Privacy button anywhere else.
EM_JS(int, hw_same_origin, (const char* address), {
    try {
        return new URL(UTF8ToString(address), location.href).origin === location.origin ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, hw_canvas_width, (), { return Module.canvas.width | 0; });
EM_JS(int, hw_canvas_height, (), { return Module.canvas.height | 0; });
// clang-format on

namespace {
// The one game of the page; the calls from the page reach it here.
std::unique_ptr<web::WebApp> theApp;
std::string lastState;
desktop::Picture lastFrame;

std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "?test&seed=2&bot=greedy&sdk=1&memory&privacy=https://..."
web::WebApp::Options ParseQuery(const std::string& query) {
    web::WebApp::Options o;
    // The test's options freeze the clock or hand the game to a bot: on the real site a
    // link could do that to a player.
    const bool testHost = hw_test_host() != 0;
    // No string streams here: they alone would bring the whole of the C++ locales into the
    // page's download.
    const std::string items = query.empty() || query[0] != '?' ? query : query.substr(1);
    for (size_t from = 0, to = 0; from < items.size(); from = to + 1) {
        to = std::min(items.find('&', from), items.size());
        const std::string item = items.substr(from, to - from);
        const size_t eq = item.find('=');
        const std::string key = Decode(item.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : Decode(item.substr(eq + 1));
        char* end = nullptr;
        if (key == "memory") {
            o.memory = true;
        } else if (key == "privacy") {
            if (hw_same_origin(value.c_str())) o.privacyAddress = value;
        } else if (key == "lang") {
            // A player's choice of language as much as a test's.
            o.locale = value;
        } else if (!testHost) {
            continue;
        } else if (key == "test") {
            o.test = true;
        } else if (key == "seed") {
            o.seed = std::strtoull(value.c_str(), &end, 10);
            o.seedGiven = end && !*end && !value.empty();
        } else if (key == "bot") {
            o.bot = value;
        } else if (key == "sdk") {
            const long channel = std::strtol(value.c_str(), &end, 10);
            if (end && !*end && channel >= 0 && channel <= 3) o.sdkChannel = static_cast<int>(channel);
        }
    }
    return o;
}

void Frame() {
    if (theApp) theApp->Frame(emscripten_get_now());
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void hexwest_pointer(int kind, float x, float y) {
    if (theApp) theApp->Pointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void hexwest_resize(int width, int height) {
    if (theApp) theApp->Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void hexwest_set_away(int away) {
    if (theApp) theApp->SetAway(away != 0);
}
EMSCRIPTEN_KEEPALIVE void hexwest_hand_over() {
    if (theApp) theApp->HandOver();
}
EMSCRIPTEN_KEEPALIVE void hexwest_advance(double seconds) {
    if (theApp) theApp->Advance(seconds);
}
EMSCRIPTEN_KEEPALIVE const char* hexwest_state() {
    lastState = theApp ? theApp->State() : "null";
    return lastState.c_str();
}
// The last frame as RGBA rows from the top; its size from the two calls after.
EMSCRIPTEN_KEEPALIVE const uint8_t* hexwest_read_frame() {
    lastFrame = theApp ? theApp->ReadFrame() : desktop::Picture{};
    return lastFrame.rgba.data();
}
EMSCRIPTEN_KEEPALIVE int hexwest_frame_width() {
    return lastFrame.width;
}
EMSCRIPTEN_KEEPALIVE int hexwest_frame_height() {
    return lastFrame.height;
}
}

int main() {
    // The fonts ship in the page's data at /fonts (subset to the game's texts).
    setenv("HEXWEST_FONT_DIR", "/fonts", 1);
    char* query = hw_query();
    web::WebApp::Options options = ParseQuery(query ? query : "");
    std::free(query);
    if (options.locale.empty()) {
        char* language = hw_language();
        options.locale = language ? language : "";
        std::free(language);
    }
    options.width = hw_canvas_width();
    options.height = hw_canvas_height();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The game draws into its own frame and copies it out: the canvas needs no depth or
    // smoothing of its own, and no alpha (the page behind must not show through).
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        hw_fail("This browser cannot show the game: WebGL 2 is not available.");
        return 1;
    }
    emscripten_webgl_make_context_current(context);

    theApp = std::make_unique<web::WebApp>(options);
    std::string error;
    if (!theApp->Start(error)) {
        hw_fail(error.c_str());
        theApp.reset();
        return 1;
    }
    EM_ASM({
        if (Module.hexwestStarted) Module.hexwestStarted();
    });
    // One call per animation frame; the browser stops calling while the tab is hidden.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
