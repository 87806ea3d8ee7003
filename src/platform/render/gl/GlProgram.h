#pragma once
#include <memory>
#include <string>
#include <unordered_map>

namespace rg {

/// A linked vertex + fragment shader pair with its uniform locations looked up once each.
class GlProgram {
 public:
  /// Compiles and links; null with `error` holding the compiler's log and which stage failed.
  static std::unique_ptr<GlProgram> Create(const char* name, const char* vertexSource, const char* fragmentSource,
                                           std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  /// The location of a uniform (-1 when the shader has none by that name).
  int Uniform(const char* name);
  unsigned Id() const { return id_; }

 private:
  GlProgram() = default;
  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace rg
