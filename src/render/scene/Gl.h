#pragma once

// The one place that picks the GL headers: OpenGL ES 3.0 on the desktop (Mesa) and WebGL2
// in the browser both come through <GLES3/gl3.h>.
#include <GLES3/gl3.h>
