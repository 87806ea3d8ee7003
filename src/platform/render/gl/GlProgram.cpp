/*
 * Turns a pair of shader sources into a linked GL program and remembers its uniform locations.
 * Create compiles the vertex stage, then the fragment stage, then links, and stops at the first
 * failure with the driver's log in the error text. Uniform asks GL the first time a name is used
 * and answers from its map afterwards.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

#include "platform/render/gl/GlApi.h"

namespace rg {

namespace {

// Returns 0 on failure, which is never a valid shader name, with the shader deleted and the
// driver's text in log.
GLuint Compile(GLenum stage, const char* source, std::string& log) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zero byte is allocated, so the buffer is a valid C string even when the driver
    // reports no log.
    std::vector<char> text(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Create(const char* name, const char* vertexSource, const char* fragmentSource,
                                             std::string& error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return nullptr;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return nullptr;
  }
  std::unique_ptr<GlProgram> p(new GlProgram());
  p->id_ = glCreateProgram();
  glAttachShader(p->id_, vs);
  glAttachShader(p->id_, fs);
  glLinkProgram(p->id_);
  // The program keeps attached shaders alive; deleting them here just lets them go together with
  // it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p->id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(p->id_, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string(name) + " program: " + text.data();
    // The destructor of p deletes the program that failed to link.
    return nullptr;
  }
  return p;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  // A -1 is remembered too, so a missing name costs one query. GL ignores uniform writes to
  // location -1.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace rg
