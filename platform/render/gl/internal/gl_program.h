#pragma once
// A linked GLSL program with its uniform locations looked up once by name.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_functions.h"

namespace pl {

class Log;

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; attribute i is bound to attributes[i]. False, with the compiler's
    // message logged ("render: ..."), when either stage or the link fails.
    bool build(const GlFunctions& gl, Log& log, std::string_view label, const char* vertexSource,
               const char* fragmentSource, const std::vector<const char*>& attributes);
    void release();
    bool valid() const { return id_ != 0; }
    void use() const { gl_->UseProgram(id_); }
    // The uniform's location (-1 when the compiler dropped it); cached after the first look-up.
    GLint uniform(const char* name);

  private:
    const GlFunctions* gl_ = nullptr;
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace pl
