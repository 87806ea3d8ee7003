#pragma once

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

inline constexpr const char* kSurfaceFragment = R"(#version 300 es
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
uniform int uLit;
uniform int uPainted;
uniform int uShadowed;
uniform vec2 uShadowTexel;
uniform float uShadowSpread;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;

// Lit share of this point: 3 x 3 bilinear depth comparisons `uShadowSpread` texels apart, a
// penumbra of the same width in the world whatever the map covers. Outside the map is lit.
float Shadow(float ndl) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled: grazing surfaces span more depth per texel, and the wider taps reach further.
  float bias = (0.0006 + 0.002 * (1.0 - ndl)) * max(uShadowSpread, 1.0);
  vec2 step = uShadowTexel * uShadowSpread;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * step, p.z - bias));
  // Fades to lit over the map's last texels, so its border never shows as a line.
  vec2 edge = min(p.xy, 1.0 - p.xy) / (uShadowTexel * 4.0);
  return mix(1.0, sum / 9.0, clamp(min(edge.x, edge.y), 0.0, 1.0));
}

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uPainted != 0) {
    vec4 paint = texture(uPaint, vPaint);
    base.rgb = mix(base.rgb, paint.rgb, paint.a);
  }
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float lit = ndl > 0.0 && uShadowed != 0 ? Shadow(ndl) : 1.0;
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(l + v);
  float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 40.0) * 0.12 : 0.0;
  vec3 c = base.rgb * (uAmbient + uLightColor * ndl * lit) + uLightColor * highlight * lit;
  fragColor = vec4(c, base.a);
}
)";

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

/// Widgets: pixels to clip space; RGBA textures or a coverage atlas (text); ellipses cut
/// from their quad with a one-pixel soft edge.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vShape;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = vColor * t;
  if (vShape.z > 0.5) {
    float r = length(vShape.xy);
    float aa = max(fwidth(r), 1e-4);
    c.a *= 1.0 - smoothstep(1.0 - aa, 1.0, r);
  }
  fragColor = c;
}
)";

}  // namespace rg::shaders
