/*
 * Stands in where there is no Java: calls do nothing and return a default JavaValue.
 */
#include "engine/platform/JavaBridge.h"

namespace engine {

bool NoJavaBridge::isAndroid() const {
    return false;
}

JavaValue NoJavaBridge::CallStatic(const std::string&, const std::string&, const std::vector<JavaArg>&) {
    return {};
}

}  // namespace engine
