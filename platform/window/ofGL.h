#pragma once
// OpenGL 2.1 through GLEW, for the code that calls GL directly (the perspective
// warp's glMultMatrixf, blending for masks and generated sources).
#include <GL/glew.h>
