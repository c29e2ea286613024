#pragma once
// An OpenGL 3.3 core context with no window and no display: Mesa's surfaceless EGL platform
// (llvmpipe on a machine without a GPU). For headless runs, screenshots and tests.

#include <memory>
#include <string>

#include "platform/render/gl/gl_functions.h"

namespace pl {

class EglOffscreenContext {
  public:
    EglOffscreenContext() = default;
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // Opens the display, makes the context and makes it current on this thread. False, with a
    // reason in error(), when no EGL device can be opened.
    bool open();
    void close();
    bool isOpen() const { return context_ != nullptr; }
    // Makes the context current on the calling thread again.
    bool makeCurrent();
    const std::string& error() const { return error_; }
    // The lookup the renderer loads its functions through (eglGetProcAddress).
    static GlProcLookup procLookup();

  private:
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    std::string error_;
};

}  // namespace pl
