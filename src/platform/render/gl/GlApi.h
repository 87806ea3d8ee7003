#pragma once
// The GLES 3.0 entry points, from the system's libGLESv2.
#include <GLES3/gl3.h>
