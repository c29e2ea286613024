/*
 * Compiles a vertex and a fragment shader, links them and keeps the program with a cache of its
 * uniform locations. build must succeed before uniform or use is called, and calling it again
 * replaces the earlier program, so locations fetched before then must be fetched anew.
 */
#include "platform/render/gl/internal/gl_program.h"

#include <string>

#include "platform/core/log.h"

namespace pl {

namespace {

// Returns 0 on failure, with the shader already deleted; otherwise the caller owns the result.
GLuint compile(const GlFunctions& gl, Log& log, std::string_view label, GLenum stage,
               const char* source) {
    const GLuint s = gl.CreateShader(stage);
#ifdef __EMSCRIPTEN__
    // WebGL 2 takes GLSL ES 3.00: the same language once the version line and the precisions
    // say so.
    std::string es = source;
    const std::string desktop = "#version 330 core\n";
    // Only a source that begins with exactly this line is rewritten; others pass through as they
    // are.
    if (es.rfind(desktop, 0) == 0)
        es.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n");
    const char* text = es.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
#else
    gl.ShaderSource(s, 1, &source, nullptr);
#endif
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        gl.GetShaderInfoLog(s, sizeof text - 1, nullptr, text);
        log.write("render: " + std::string(label) +
                  (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                  " shader does not compile: " + text);
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    release();
}

void GlProgram::release() {
    if (id_ && gl_) gl_->DeleteProgram(id_);
    id_ = 0;
    // Locations belong to one linked program, so they go with it.
    uniforms_.clear();
}

bool GlProgram::build(const GlFunctions& gl, Log& log, std::string_view label,
                      const char* vertexSource, const char* fragmentSource,
                      const std::vector<const char*>& attributes) {
    // Releasing first means that a failed rebuild leaves valid() false rather than the old program
    // in place.
    release();
    gl_ = &gl;
    const GLuint vs = compile(gl, log, label, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(gl, log, label, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) gl.DeleteShader(vs);
        if (fs) gl.DeleteShader(fs);
        return false;
    }
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    // Attribute bindings take effect at the next link, so they must come before LinkProgram.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        gl.BindAttribLocation(p, static_cast<GLuint>(i), attributes[i]);
    gl.LinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        gl.GetProgramInfoLog(p, sizeof text - 1, nullptr, text);
        log.write("render: " + std::string(label) + " program does not link: " + text);
        gl.DeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = gl_->GetUniformLocation(id_, name);
    // A location of -1 is cached as well, so an absent name is not looked up again.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace pl
