/*
 * Reports the build's version, or "0.0" when the build defines none.
 */
#include "engine/Application.h"

#ifndef HEXWEST_VERSION
#define HEXWEST_VERSION "0.0"
#endif

namespace engine {

std::string_view Application::version() {
    return HEXWEST_VERSION;
}

}  // namespace engine
