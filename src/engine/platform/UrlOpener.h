#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Shows a web page in the platform's browser. The call returns at once; the game carries
// on while the page is open.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or the browser could not be started.
    virtual bool Open(const std::string& url) = 0;
};

// Headless runs and tests: keeps the addresses it was asked to open.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        urls_.push_back(url);
        return true;
    }
    const std::vector<std::string>& urls() const { return urls_; }
    void clear() { urls_.clear(); }

private:
    std::vector<std::string> urls_;
};

// The Linux desktop: hands the address to xdg-open, which picks the user's browser.
class DesktopUrlOpener final : public UrlOpener {
public:
    DesktopUrlOpener() = default;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool Open(const std::string& url) override;

    // The command line for an address, or none when the address must not reach a program:
    // not an http or https address (file:, custom schemes and bare paths would start other
    // programs), carrying control characters (a line break could smuggle a second request),
    // or starting with '-' (xdg-open would read it as an option).
    static std::optional<std::vector<std::string>> BuildArgv(std::string_view url);
};

}  // namespace engine
