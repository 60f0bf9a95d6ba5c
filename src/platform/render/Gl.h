// The one place the renderer includes OpenGL ES 2 from: the native build links GLESv2, the web build
// gets the same entry points from WebGL. Only calls both provide are used.
#pragma once

#include <GLES2/gl2.h>
