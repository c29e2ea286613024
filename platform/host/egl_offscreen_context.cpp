/*
 * Creates an OpenGL context that is made current with no surface at all, through EGL's surfaceless
 * platform. open() goes step by step from display to API to context, and a failing step leaves its
 * reason in error_. close() undoes what was reached and also runs before a reopening and on
 * destruction.
 */
#include "platform/host/egl_offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace pl {

namespace {

// Call it straight after the failing EGL call: eglGetError() reports the latest call on this
// thread and resets the stored code.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}

void* lookup(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace

EglOffscreenContext::~EglOffscreenContext() {
    close();
}

GlProcLookup EglOffscreenContext::procLookup() {
    return &lookup;
}

bool EglOffscreenContext::open() {
    close();
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "eglGetPlatformDisplayEXT is not available";
        return false;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) {
        error_ = eglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
        error_ = eglErrorText("eglInitialize");
        return false;
    }
    // Stored only once initialised, so the failures above have nothing to close and those below
    // must call close().
    display_ = d;
    // EGL's default API is OpenGL ES, so desktop OpenGL has to be chosen before the context is
    // created.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error_ = eglErrorText("eglBindAPI(OpenGL)");
        close();
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is given, since there is no surface whose format the context would have to match.
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (c == EGL_NO_CONTEXT) {
        error_ = eglErrorText("eglCreateContext(OpenGL 3.3 core)");
        close();
        return false;
    }
    context_ = c;
    // The reason makeCurrent() left in error_ survives, because close() does not touch it.
    if (!makeCurrent()) {
        close();
        return false;
    }
    return true;
}

bool EglOffscreenContext::makeCurrent() {
    if (!context_) return false;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        error_ = eglErrorText("eglMakeCurrent");
        return false;
    }
    return true;
}

void EglOffscreenContext::close() {
    if (display_) {
        // Released first, because EGL puts off destroying a context for as long as it is current
        // on a thread.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        // The display is left initialised: EGL hands out one display per platform for the whole
        // process, and terminating it would unload Mesa's driver only to load it again at the
        // next open (a fifth of a second each time).
    }
    context_ = nullptr;
    display_ = nullptr;
}

}  // namespace pl
