#pragma once
#include <string>

// GLSL ES 3.00 sources of the renderer's programs. Vertex attributes of meshes:
// 0 position, 1 normal, 2 uv, 3 smoothed normal (normals averaged over vertices that share a
// position, so that an outline shell grown along them has no cracks at hard edges).
namespace rg::shaders {

/// Surfaces: colour x texture, paint laid over it, then the directional light (with its
/// shadow map) and the ambient light; unlit draws skip the light.
inline constexpr const char* kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform vec3 uPaintMin;
uniform vec3 uPaintInvSize;
out vec3 vNormal;
out vec2 vUv;
out vec3 vPaint;
out vec4 vShadow;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vPaint = (aPos - uPaintMin) * uPaintInvSize;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

/// Built in variants (see `SurfaceFragment`): LIT adds the directional light, SHADOWED its
/// shadow map. A variant leaves out what it does not need because a software rasteriser runs
/// both sides of a branch: a uniform that switched the shadow filter off would not save its taps.
inline constexpr const char* kSurfaceFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
precision mediump sampler3D;
in vec3 vNormal;
in vec2 vUv;
in vec3 vPaint;
in vec4 vShadow;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler3D uPaint;
uniform sampler2DShadow uShadowMap;
uniform int uPainted;
uniform vec2 uShadowSize;  // texels per side of the part of the map in use, 1 / the map's side
uniform float uShadowTexelDepth;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;

#ifdef SHADOWED
float Tap(vec2 texel, float z) { return texture(uShadowMap, vec3(texel * uShadowSize.y, z)); }

// Lit share of this point: a tent filter over 4 x 4 texels of depth comparisons, made of 4
// bilinear taps whose places and weights follow the point's place inside its texel. Outside
// the map is lit.
float Shadow(float ndl) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled: grazing surfaces span more depth per texel, and the taps reach 2 texels.
  float z = p.z - (0.8 + 2.5 * (1.0 - ndl)) * uShadowTexelDepth;
  vec2 uv = p.xy * uShadowSize.x;
  vec2 base = floor(uv + 0.5);
  vec2 s = uv + 0.5 - base;
  base -= 0.5;
  vec2 w0 = 3.0 - 2.0 * s, w1 = 1.0 + 2.0 * s;
  vec2 o0 = (2.0 - s) / w0 - 1.0, o1 = s / w1 + 1.0;
  float sum = w0.x * w0.y * Tap(base + o0, z) + w1.x * w0.y * Tap(base + vec2(o1.x, o0.y), z) +
              w0.x * w1.y * Tap(base + vec2(o0.x, o1.y), z) + w1.x * w1.y * Tap(base + o1, z);
  // Fades to lit over the last texels of the part in use, so its border never shows as a line.
  vec2 edge = min(uv, uShadowSize.x - uv) / 4.0;
  return mix(1.0, sum / 16.0, clamp(min(edge.x, edge.y), 0.0, 1.0));
}
#endif

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uPainted != 0) {
    vec4 paint = texture(uPaint, vPaint);
    base.rgb = mix(base.rgb, paint.rgb, paint.a);
  }
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
#ifdef SHADOWED
  float lit = ndl > 0.0 ? Shadow(ndl) : 1.0;
#else
  float lit = 1.0;
#endif
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(l + v);
  float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 40.0) * 0.12 : 0.0;
  vec3 c = base.rgb * (uAmbient + uLightColor * ndl * lit) + uLightColor * highlight * lit;
  fragColor = vec4(c, base.a);
#else
  fragColor = base;
#endif
}
)";

/// The surface fragment shader with the light (`lit`) and its shadow map (`shadowed`, only
/// with `lit`) built in or left out.
inline std::string SurfaceFragment(bool lit, bool shadowed) {
  std::string source = "#version 300 es\n";
  if (lit) source += "#define LIT\n";
  if (lit && shadowed) source += "#define SHADOWED\n";
  return source + kSurfaceFragmentBody;
}

/// Depth only, from the light.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

/// Outline passes: the mesh as it is (mask) or grown by a width in pixels along its smoothed
/// normals as they show on screen (fill), in one colour.
inline constexpr const char* kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec4 clip = uViewProj * world;
  if (uWidth > 0.0 && clip.w > 0.0) {
    vec3 n = normalize(uNormalMat * aSmooth);
    vec4 tip = uViewProj * vec4(world.xyz + n * (0.01 * clip.w), 1.0);
    vec2 d = (tip.xy / tip.w - clip.xy / clip.w) * uViewport;
    float len = length(d);
    if (len > 1e-6) clip.xy += d / len * uWidth * 2.0 / uViewport * clip.w;
  }
  gl_Position = clip;
}
)";

inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

/// Particles: quads already turned to the camera, a soft round dot each.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

/// The background: a screen quad at the far plane (so that the depth test keeps it to the
/// pixels no surface covers), its colour blended between the corners.
inline constexpr const char* kBackgroundVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// Widgets: pixels to clip space; RGBA textures or a coverage atlas (text); ellipses cut
/// from their quad (aShape runs -1..1 across it) with a one-pixel soft edge.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// Built with ELLIPSE for round widgets (see `UiFragment`); rectangles and text go without
/// its soft-edge sums, which a software rasteriser would otherwise run on every pixel.
inline constexpr const char* kUiFragmentBody = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vShape;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = vColor * t;
#ifdef ELLIPSE
  float r = length(vShape);
  float aa = max(fwidth(r), 1e-4);
  c.a *= 1.0 - smoothstep(1.0 - aa, 1.0, r);
#endif
  fragColor = c;
}
)";

/// The widget fragment shader for rectangles and text, or for ellipses.
inline std::string UiFragment(bool ellipse) {
  return std::string("#version 300 es\n") + (ellipse ? "#define ELLIPSE\n" : "") + kUiFragmentBody;
}

}  // namespace rg::shaders
