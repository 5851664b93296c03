#pragma once

#include <string>

#include "render/scene/Gl.h"

namespace render {

// Compiles and links a vertex and fragment shader; on failure `error` carries the driver's
// log, which is the only useful thing to show when a GPU refuses a shader.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace render
