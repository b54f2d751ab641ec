// The bare minimum for the same window: GLFW, an OpenGL 2.1 context, GLEW, one
// cleared frame swapped to the screen.
#include <cstdio>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "FirstFrameClock.h"

int main() {
    if (!glfwInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(1024, 768, "velmora", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    glfwMakeContextCurrent(window);
    if (glewInit() != GLEW_OK) return 1;
    glfwSwapInterval(1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwPollEvents();
    glFinish();
    printFirstFrameTime();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
