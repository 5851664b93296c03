#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/JavaProxy.h"

namespace engine {

// An argument of a Java call: a plain value, or a proxy the Java side may call back later.
// The bridge shares ownership of a proxy for as long as the Java side may still use it.
using JavaArg = std::variant<std::monostate, int, int64_t, bool, std::string, std::shared_ptr<JavaProxy>>;

// The way into the Java classes of the Android app. Implementations deliver proxy calls on
// the game's main loop (through a MainLoopQueue), because the game reacts to them by
// touching scene objects and starting routines.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // Whether this run is the Android build, asked anew at every call.
    virtual bool isAndroid() const = 0;
    // Calls a static method of a Java class; a method that is missing or returns void answers
    // nothing.
    virtual JavaValue CallStatic(const std::string& className, const std::string& methodName,
                                 const std::vector<JavaArg>& args = {}) = 0;
};

// Desktop, browser and headless runs have no Java side: every call answers nothing.
class NoJavaBridge final : public JavaBridge {
public:
    bool isAndroid() const override;
    JavaValue CallStatic(const std::string& className, const std::string& methodName,
                         const std::vector<JavaArg>& args = {}) override;
};

}  // namespace engine
