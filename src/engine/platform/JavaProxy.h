#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// What crosses the boundary to the phone's Java side and back: nothing (a void method or
// a null reference), a boxed int, long or boolean, or a string.
using JavaValue = std::variant<std::monostate, int, int64_t, bool, std::string>;

// A C++ object standing for an implementation of a Java interface. The Java side calls its
// methods by name; the bridge decides on which thread that happens (see JavaBridge).
class JavaProxy {
public:
    explicit JavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // The fully qualified name of the Java interface this object implements.
    const std::string& javaInterface() const { return javaInterface_; }

    // One call from the Java side. Methods the proxy does not know answer nothing.
    virtual JavaValue Invoke(const std::string& methodName, const std::vector<JavaValue>& args) = 0;

private:
    std::string javaInterface_;
};

}  // namespace engine
