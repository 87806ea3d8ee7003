/*
 * Draws small hand-built RenderLists offscreen and checks the colours of chosen pixels, so the
 * finished picture is tested rather than the calls that made it. A test takes a list from View,
 * adds mesh, particle or UI draws, passes it to Render and looks up pixels whose places come from
 * Pixel or from arithmetic in the test. Row 0 is the bottom of the image, so a higher row is
 * further up. One renderer serves the whole suite, so a setting changed on it stays in force for
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/mesh/Primitives.h"
#include "platform/render/gl/OffscreenRenderer.h"
#include "platform/render/gl/SharedOffscreen.h"  // tests/

namespace rg {
namespace {

// Dark grey rather than black, so a pixel left at the background can be told from one drawn black.
constexpr Rgba kClear{0.1f, 0.1f, 0.1f, 1};
constexpr Rgba kYellow{1, 1, 0, 1};

/// Draws offscreen through one shared EGL context; skipped where none can be made.
class GlRendererTest : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. The fixture only borrows the pointer and never
  // deletes it; on failure error_ keeps the reason for SetUp to print.
  static void SetUpTestSuite() { renderer_ = test::SharedOffscreen(error_); }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies use renderer_ without a null
    // check.
    if (!renderer_) GTEST_SKIP() << "no offscreen GLES 3 context on this machine: " << error_;
  }

  /// A camera at (0, 0, -4) looking along +z at the origin; no shadows unless asked for.
  static RenderList View(int w = 200, int h = 200) {
    RenderList list;
    list.width = w;
    list.height = h;
    list.camera.position = {0, 0, -4};
    list.camera.clearColor = kClear;
    list.camera.gradientBottom = Rgba::Clear();  // a flat background
    list.lighting.shadows = false;
    return list;
  }
  static MeshDraw Draw(PrimitiveMesh kind, Mat4 model, Rgba color, MaterialShader shader = MaterialShader::Lit) {
    MeshDraw d;
    d.mesh = Primitives::Shared(kind);
    d.model = model;
    d.color = color;
    d.shader = shader;
    return d;
  }
  /// The pixel a world point lands on.
  static std::pair<int, int> Pixel(const RenderList& list, Vec3 world) {
    // Normalized coordinates run from -1 to 1 over the view, so 0 lands on 1 * 0.5 * 200 = pixel
    // 100. The casts truncate and nothing is clamped: a point out of view gives a pair outside the
    // image. The aspect ratio comes from the list, so set its size before calling this.
    Mat4 vp =
        list.camera.Projection(static_cast<float>(list.width) / static_cast<float>(list.height)) * list.camera.View();
    Vec3 ndc = vp.MultiplyPoint(world);
    return {static_cast<int>((ndc.x + 1) * 0.5f * static_cast<float>(list.width)),
            static_cast<int>((ndc.y + 1) * 0.5f * static_cast<float>(list.height))};
  }
  static PixelImage Render(const RenderList& list) {
    // ReadPixels returns what the renderer drew last, so the two calls stay together; the image
    // returned is not changed by later frames.
    renderer_->Render(list);
    return renderer_->ReadPixels();
  }
  static Rgba At(const PixelImage& img, std::pair<int, int> p) { return img.At(p.first, p.second); }

  static inline OffscreenRenderer* renderer_ = nullptr;
  static inline std::string error_;
};

// Alpha is not compared. The default tolerance of 0.03 is about 8 steps of a 0 to 255 channel.
void ExpectColor(Rgba actual, Rgba expected, float tol = 0.03f) {
  EXPECT_NEAR(actual.r, expected.r, tol);
  EXPECT_NEAR(actual.g, expected.g, tol);
  EXPECT_NEAR(actual.b, expected.b, tol);
}

/// The strongest channel of `c` is channel `k` by a clear margin.
bool Dominant(Rgba c, int k) {
  float v[3] = {c.r, c.g, c.b};
  // Each other channel may reach half of channel k at most: (0.9, 0.1, 0.1) passes for k = 0, as
  // 0.1 is below 0.45. Any grey fails, its channels being equal, and the floor of 0.3 turns down
  // colours too dark to judge.
  for (int i = 0; i < 3; ++i)
    if (i != k && v[i] > v[k] * 0.5f) return false;
  return v[k] > 0.3f;
}

TEST_F(GlRendererTest, ObjectShowsItsLitColourAtItsProjectedCentreAndNowhereElse) {
  struct Case {
    Vec3 position;
    Rgba color;
    int channel;
  };
  // The three cases differ in position, depth and strongest channel, so a swapped axis, a wrong
  // perspective divide or swapped colour channels would each fail at least one of them.
  const Case cases[] = {
      {{0, 0, 0}, {0.9f, 0.1f, 0.1f, 1}, 0},
      {{1.2f, 0.7f, 1}, {0.1f, 0.8f, 0.1f, 1}, 1},
      {{-1, -0.9f, 2}, {0.1f, 0.2f, 0.9f, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z);
    RenderList list = View();
    list.meshes.push_back(
        Draw(PrimitiveMesh::Cube, Mat4::TRS(c.position, Quat::Euler(10, 20, 0), Vec3::One() * 0.6f), c.color));
    PixelImage img = Render(list);
    ASSERT_EQ(img.width, 200);
    // Worked out by hand, not through the renderer's matrices: +x is right on screen, +y up.
    float t = std::tan(30 * Mathf::Deg2Rad), depth = c.position.z + 4;
    // Half the view is depth * tan(30 degrees) high, and as wide, because the image is square. For
    // the second case depth is 5, so half the view is 2.887: x gives (1 + 1.2 / 2.887) * 100 = 141
    // and y gives (1 + 0.7 / 2.887) * 100 = 124.
    std::pair<int, int> centre{static_cast<int>((1 + c.position.x / (depth * t)) * 100),
                               static_cast<int>((1 + c.position.y / (depth * t)) * 100)};
    Rgba seen = At(img, centre);
    EXPECT_TRUE(Dominant(seen, c.channel)) << seen.r << " " << seen.g << " " << seen.b;
    // Lit by the directional light beyond the ambient share, and not washed out.
    float channel[3] = {seen.r, seen.g, seen.b}, base[3] = {c.color.r, c.color.g, c.color.b};
    EXPECT_GT(channel[c.channel], base[c.channel] * (list.lighting.ambient.r + 0.25f));
    EXPECT_LT(seen.r + seen.g + seen.b, c.color.r + c.color.g + c.color.b + 0.3f);
    ExpectColor(img.At(0, 0), kClear);
    ExpectColor(img.At(199, 199), kClear);
    // With the centre at column 141 the mirrored one is 58, which must be background. A cube at x
    // = 0 is left out because its mirrored column is still on the cube; the same goes for y below.
    if (c.position.x != 0) ExpectColor(img.At(199 - centre.first, centre.second), kClear);  // no mirror image
    if (c.position.y != 0) ExpectColor(img.At(centre.first, 199 - centre.second), kClear);
  }
}

TEST_F(GlRendererTest, EdgesAreBlendedWhenMultisampledAndHardWithout) {
  struct Case {
    int samples;
    bool blended;
  };
  // One sample per pixel turns blending off; the default count turns it on. Running both on the
  // same picture shows that the soft edge comes from the samples and not from the shader.
  const Case cases[] = {{1, false}, {OffscreenRenderer::kDefaultSamples, true}};
  const Rgba red{1, 0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    std::string error;
    ASSERT_TRUE(renderer_->SetSamples(c.samples, error)) << error;
    EXPECT_EQ(renderer_->Samples(), c.samples);
    RenderList list = View();
    // A red square turned by 20 degrees: its edges cross pixels at every slant.
    list.meshes.push_back(
        Draw(PrimitiveMesh::Quad, Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 20), {2, 2, 1}), red, MaterialShader::Unlit));
    PixelImage img = Render(list);
    // Each of these 41 rows crosses two edges; a hard edge has no pixel between the colours.
    int between = 0;
    // The square's half side is about 43 pixels, and after the turn its corners nearest the middle
    // row are about 26 rows away from it. Rows within 20 of the middle therefore cross just the
    // left and right sides, never a corner.
    for (int y = 80; y <= 120; ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgba p = img.At(x, y);
        // Counts a pixel whose red lies between 0.2 and 0.9, that is, clear of both the
        // background's 0.1 and the square's 1. The bool adds as 0 or 1.
        between += p.r > kClear.r + 0.1f && p.r < red.r - 0.1f;
      }
    if (c.blended)
      EXPECT_GE(between, 41);
    else
      EXPECT_EQ(between, 0);
  }
  // The renderer is shared, so the default sample count is put back for whichever test runs next.
  std::string error;
  ASSERT_TRUE(renderer_->SetSamples(OffscreenRenderer::kDefaultSamples, error)) << error;
}

TEST_F(GlRendererTest, BackgroundRunsFromTheBottomColourToTheTopOneBehindTheScene) {
  RenderList list = View();
  const Rgba top{0.6f, 0.75f, 0.9f, 1}, bottom{0.2f, 0.3f, 0.5f, 1};
  list.camera.clearColor = top;
  list.camera.gradientBottom = bottom;
  const Rgba green{0.1f, 0.8f, 0.1f, 1};
  list.meshes.push_back(Draw(PrimitiveMesh::Cube, Mat4::Scale(Vec3::One() * 0.5f), green, MaterialShader::Unlit));
  PixelImage img = Render(list);
  // Both ends and two rows between them, read in column 10, where the small cube in the middle
  // does not reach.
  for (int y : {0, 50, 150, 199}) {
    SCOPED_TRACE(y);
    // The gradient is taken at the pixel's centre: row 50 is (50 + 0.5) / 200 = 0.2525 of the way
    // up, so red is 0.2 + 0.4 * 0.2525 = 0.301.
    ExpectColor(img.At(10, y), Rgba::Lerp(bottom, top, (static_cast<float>(y) + 0.5f) / 200), 0.02f);
  }
  ExpectColor(img.At(100, 100), green, 0.02f);
}

TEST_F(GlRendererTest, TransparentSurfacesBlendBackToFrontOverOpaqueOnes) {
  struct Layer {
    float z;
    Rgba color;
    bool transparent;
  };
  struct Case {
    const char* name;
    std::vector<Layer> layers;  // in list order: nearest first, the order least kind to sorting
    Rgba expected;
  };
  // Half red over blue is 0.5 * red + 0.5 * blue = (0.5, 0, 0.5); half green over that gives
  // (0.25, 0.5, 0.25). Blending red after green instead would end at (0.5, 0.25, 0.25), so the
  // second case tells the two orders apart.
  const Case cases[] = {
      {"half red over blue", {{1, {1, 0, 0, 0.5f}, true}, {2, {0, 0, 1, 1}, false}}, {0.5f, 0, 0.5f, 1}},
      {"green over red over blue",
       {{0.5f, {0, 1, 0, 0.5f}, true}, {1, {1, 0, 0, 0.5f}, true}, {2, {0, 0, 1, 1}, false}},
       {0.25f, 0.5f, 0.25f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list = View();
    for (const Layer& l : c.layers) {
      // The camera sits at z = -4, so a smaller z is nearer. At 3 x 3 each quad covers the middle
      // pixel, even the furthest one at depth 6.
      MeshDraw d = Draw(PrimitiveMesh::Quad, Mat4::TRS({0, 0, l.z}, Quat::Identity(), {3, 3, 1}), l.color,
                        MaterialShader::Unlit);
      d.transparent = l.transparent;
      list.meshes.push_back(d);
    }
    ExpectColor(Render(list).At(100, 100), c.expected, 0.02f);
  }
}

TEST_F(GlRendererTest, OutlineRingsTheObjectInItsColourAndKeepsOffIt) {
  struct Case {
    OutlineMode mode;
    bool showsOverOccluder;
  };
  const Case cases[] = {{OutlineMode::All, true}, {OutlineMode::VisibleOnly, false}};
  const Rgba body{0.2f, 0.4f, 0.9f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    RenderList list = View();
    Mat4 model = Mat4::Identity();
    list.meshes.push_back(Draw(PrimitiveMesh::Cube, model, body, MaterialShader::Unlit));
    // An occluder in front of the right part of the cube and the space right of it.
    list.meshes.push_back(Draw(PrimitiveMesh::Quad, Mat4::TRS({1.5f, 0, -1}, Quat::Identity(), {2.4f, 4, 1}), grey,
                               MaterialShader::Unlit));
    // An outline takes two further draws with the object's own mesh and model, the mask before the
    // fill. Width and mode go on the fill; a model that differed from the body's would move the
    // ring off the object.
    list.meshes.push_back(Draw(PrimitiveMesh::Cube, model, kYellow, MaterialShader::OutlineMask));
    MeshDraw fill = Draw(PrimitiveMesh::Cube, model, kYellow, MaterialShader::OutlineFill);
    fill.outlineWidth = 6;
    fill.outlineMode = c.mode;
    list.meshes.push_back(fill);
    PixelImage img = Render(list);

    // The front face, at z = -0.5, is nearest to the camera and so sets the silhouette: depth 3.5
    // puts its sides at columns 75 and 124. The back face projects inside it.
    auto [left, cy] = Pixel(list, {-0.5f, 0, -0.5f});
    auto right = Pixel(list, {0.5f, 0, -0.5f}).first;
    ExpectColor(img.At(left + 4, cy), body);     // the object itself stays its colour
    ExpectColor(img.At(left - 3, cy), kYellow);  // the ring just outside it
    ExpectColor(img.At(left - 12, cy), kClear);  // and no wider than its width
    // The occluder starts at x = 0.3 and depth 3, which is about column 117, so column 127 lies
    // behind it. Here the two modes part: the ring shows through or the grey stays.
    ExpectColor(img.At(right + 3, cy), c.showsOverOccluder ? kYellow : grey);
  }
}

TEST_F(GlRendererTest, PaintStrokesShowOnThePaintedSurface) {
  RenderList list = View();
  const Mesh* cube = Primitives::Shared(PrimitiveMesh::Cube);
  PaintVolume paint(cube->ComputeBounds(), 64);
  MeshDraw d = Draw(PrimitiveMesh::Cube, Mat4::Identity(), Rgba::White(), MaterialShader::Unlit);
  // The draw keeps a pointer, so paint must outlive the rendering, and strokes made after the push
  // still reach the draw in the list.
  d.paint = &paint;
  list.meshes.push_back(d);
  // Both points lie on the face towards the camera. They are about 0.6 apart, far more than two
  // stroke radii of 0.12, so neither stroke touches the other's pixel.
  const Vec3 first{0.2f, 0.2f, -0.5f}, second{-0.25f, -0.2f, -0.5f};
  paint.PaintSphere(d.model, first, 0.12f, {0, 0, 1, 1});
  PixelImage img = Render(list);
  ExpectColor(At(img, Pixel(list, first)), {0, 0, 1, 1}, 0.05f);
  ExpectColor(At(img, Pixel(list, second)), Rgba::White(), 0.02f);
  // A later stroke shows on the next frame; the first one stays.
  paint.PaintSphere(d.model, second, 0.12f, {1, 0, 0, 1});
  img = Render(list);
  ExpectColor(At(img, Pixel(list, second)), {1, 0, 0, 1}, 0.05f);
  ExpectColor(At(img, Pixel(list, first)), {0, 0, 1, 1}, 0.05f);
}

TEST_F(GlRendererTest, ShadowDarkensTheGroundBesideTheLitSide) {
  auto brightness = [&](bool shadows) {
    RenderList list = View();
    list.camera.position = {0, 5, -5};
    list.camera.rotation = Quat::LookRotation({0, -5, 5});
    list.lighting.shadows = shadows;
    list.lighting.direction = Vec3{1, -1, 0}.Normalized();  // the cube's shadow falls towards +x
    list.meshes.push_back(Draw(PrimitiveMesh::Plane, Mat4::Identity(), Rgba::White()));
    list.meshes.push_back(Draw(PrimitiveMesh::Cube, Mat4::Translate({0, 1, 0}), Rgba::White()));
    PixelImage img = Render(list);
    // The cube spans heights 0.5 to 1.5, and light falling at 45 degrees moves its shadow by the
    // height, so the ground is dark from x = 0 to x = 2. The point at 1.4 is inside and the one at
    // -1.4 is outside.
    Rgba shade = At(img, Pixel(list, {1.4f, 0, 0})), lit = At(img, Pixel(list, {-1.4f, 0, 0}));
    return std::pair{shade.r + shade.g + shade.b, lit.r + lit.g + lit.b};
  };
  auto [shadowed, lit] = brightness(true);
  EXPECT_LT(shadowed, lit * 0.75f);
  // Without shadows the flat ground is lit evenly, so the darkness measured above comes from the
  // shadow and not from the slope of the light.
  auto [unshadowed, lit2] = brightness(false);
  EXPECT_NEAR(unshadowed, lit2, 0.05f);
}

TEST_F(GlRendererTest, ShadowEdgeIsSoftAndTheGroundAroundItIsEven) {
  RenderList list = View(400, 400);
  list.lighting.shadows = true;
  list.lighting.direction = Vec3{1, -1, 0}.Normalized();
  // A 3 x 3 floor and a 0.4 cube whose top edge at x = 0.2 throws the shadow's far edge to x = 0.6.
  list.meshes.push_back(Draw(PrimitiveMesh::Plane, Mat4::Scale(Vec3::One() * 0.3f), Rgba::White()));
  list.meshes.push_back(
      Draw(PrimitiveMesh::Cube, Mat4::TRS({0, 0.2f, 0}, Quat::Identity(), Vec3::One() * 0.4f), Rgba::White()));
  // The camera looks at (0.6, 0, 0), the far edge of the shadow, which puts that edge in the
  // middle column and leaves shaded and lit ground on either side.
  list.camera.position = {0.6f, 1.5f, -1.5f};
  list.camera.rotation = Quat::LookRotation({0, -1.5f, 1.5f});
  PixelImage img = Render(list);
  auto brightness = [&](Vec3 world) {
    Rgba p = At(img, Pixel(list, world));
    return p.r + p.g + p.b;
  };
  const float shade = brightness({0.45f, 0, 0}), lit = brightness({0.75f, 0, 0});
  // Stops here if there is no real gap, as the thresholds below are shares of lit - shade.
  ASSERT_LT(shade, lit * 0.75f);
  // Across the edge the ground brightens step by step over several pixels, never back.
  auto [from, row] = Pixel(list, {0.5f, 0, 0});
  const int to = Pixel(list, {0.7f, 0, 0}).first;
  int between = 0;
  float last = 0;
  for (int x = from; x <= to; ++x) {
    Rgba p = img.At(x, row);
    float b = p.r + p.g + p.b;
    // Counts pixels between 15% and 85% of the way from shade to lit, so slight noise at either
    // end does not pass for a soft edge.
    between += b > shade + 0.15f * (lit - shade) && b < lit - 0.15f * (lit - shade);
    EXPECT_GE(b, last - 0.02f) << "at x " << x;
    last = b;
  }
  EXPECT_GE(between, 3);
  // Away from the edge: no speckles of self-shadowing on the lit ground or in the shadow's core.
  for (float z = -0.5f; z <= 0.5f; z += 0.05f) {
    EXPECT_NEAR(brightness({1.0f, 0, z}), lit, 0.03f) << "lit ground at z " << z;
    // Scaling z by 0.3 keeps it within 0.15 of the middle, inside the shadow's half depth of 0.2
    // and away from its soft sides.
    EXPECT_NEAR(brightness({0.35f, 0, z * 0.3f}), shade, 0.03f) << "shadow at z " << z;
  }
}

TEST_F(GlRendererTest, ShadowsFollowMovingCastersOverTheKeptShadowsOfStillOnes) {
  RenderList list = View();
  list.camera.position = {0, 5, -5};
  list.camera.rotation = Quat::LookRotation({0, -5, 5});
  list.lighting.shadows = true;
  list.lighting.direction = Vec3{1, -1, 0}.Normalized();  // a unit cube's shadow lies 1.4 towards +x
  list.meshes.push_back(Draw(PrimitiveMesh::Plane, Mat4::Identity(), Rgba::White()));
  list.meshes.push_back(Draw(PrimitiveMesh::Cube, Mat4::Translate({-2, 1, 0}), Rgba::White()));
  list.meshes.push_back(Draw(PrimitiveMesh::Cube, Mat4::Translate({0.5f, 1, -1.5f}), Rgba::White()));
  PixelImage img;
  auto brightness = [&](Vec3 world) {
    Rgba p = At(img, Pixel(list, world));
    return p.r + p.g + p.b;
  };
  // The first cube stands still long enough to settle while the second one slides along z.
  for (int i = 0; i <= 40; ++i) {
    // Only this model changes; the order and the meshes of the list stay the same from frame to
    // frame. The cube ends at z = 0, so the ground at z = -1.5, where it began, is lit again.
    list.meshes[2].model = Mat4::Translate({0.5f, 1, -1.5f + 1.5f * static_cast<float>(i) / 40});
    img = Render(list);
  }
  const float lit = brightness({-3.4f, 0, 0});
  EXPECT_LT(brightness({-0.6f, 0, 0}), lit * 0.75f) << "the still cube's shadow";
  EXPECT_LT(brightness({1.9f, 0, 0}), lit * 0.75f) << "the moving cube's shadow where it is now";
  EXPECT_NEAR(brightness({1.9f, 0, -1.5f}), lit, 0.05f) << "no shadow where it started";
  // Then the settled cube moves away: its old shadow goes with it.
  list.meshes[1].model = Mat4::Translate({-2, 1, -2});
  // A single frame must be enough: the shadow has to leave z = 0 and appear at z = -2 at once,
  // without a new wait for settling.
  img = Render(list);
  EXPECT_NEAR(brightness({-0.6f, 0, 0}), lit, 0.05f);
  EXPECT_LT(brightness({-0.6f, 0, -2}), lit * 0.75f);
}

TEST_F(GlRendererTest, ParticlesAreRoundDotsFacingTheCamera) {
  RenderList list = View();
  list.camera.rotation = Quat::Euler(0, 30, 0);
  // Three units along the turned camera's own forward axis, so the dot is centred in the view. The
  // turn makes a dot that always faces world z appear narrowed.
  Vec3 at = list.camera.position + list.camera.rotation * Vec3{0, 0, 3};
  list.particles.push_back({at, 0.8f, {1, 0, 0, 1}});
  PixelImage img = Render(list);
  auto [x, y] = Pixel(list, at);
  EXPECT_NEAR(x, 100, 1);
  ExpectColor(img.At(x, y), {1, 0, 0, 1}, 0.05f);
  // The dot spans about 0.8 / (2 * 3 * tan 30deg) of the view: ~46 px across; its square's corner is clear.
  ExpectColor(img.At(x + 10, y), {1, 0, 0, 1}, 0.1f);
  // This pixel is 28 away from the centre, beyond the radius of 23, yet inside the square around
  // the dot, so a particle drawn as a plain square fails.
  ExpectColor(img.At(x + 20, y + 20), kClear);
}

TEST_F(GlRendererTest, TextAndShapesDrawInsideTheirRectanglesInListOrder) {
  RenderList list = View(400, 240);
  list.hasCamera = false;
  const Rect box{{60, 80}, {340, 140}};
  UiDraw text;
  text.rect = box;
  // The first run is Cyrillic, so letters beyond ASCII have to be drawn as well; the second
  // differs in both colour and weight.
  text.runs = {{"Привет, ", Rgba::White(), false}, {"Hi!", {1, 1, 0, 1}, true}};
  text.text = {32, TextAlignment::Center, VerticalAlignment::Middle, true};
  list.ui.push_back(text);
  UiDraw square;
  square.rect = {{10, 180}, {50, 220}};
  square.color = {1, 0, 0, 1};
  // The copy takes the square's rectangle, so the two shapes overlap fully and the list order
  // alone decides which one is seen in the middle.
  UiDraw disc = square;
  disc.color = {0, 1, 0, 1};
  disc.shape = UiShape::Ellipse;
  list.ui.push_back(square);
  list.ui.push_back(disc);
  PixelImage img = Render(list);

  int inside = 0, outside = 0, yellow = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < 400; ++x) {
      if (x < 60 && y >= 180) continue;  // the shapes
      Rgba p = img.At(x, y);
      // Ink is a pixel whose channels differ from the background by more than 0.05 in sum, which
      // also catches the faint rims of letters that might spill over the box.
      bool ink = std::fabs(p.r - kClear.r) + std::fabs(p.g - kClear.g) + std::fabs(p.b - kClear.b) > 0.05f;
      if (box.Contains({x + 0.5f, y + 0.5f})) {
        inside += ink;
        yellow += ink && p.r > 0.8f && p.g > 0.8f && p.b < 0.3f;
      } else {
        outside += ink;
      }
    }
  EXPECT_GT(inside, 400);
  EXPECT_GT(yellow, 40);  // the bold yellow run keeps its colour
  EXPECT_EQ(outside, 0);
  ExpectColor(img.At(30, 200), {0, 1, 0, 1});  // the disc over the square
  // About 25 pixels from the disc's centre, whose radius is 20, so the square still shows here.
  ExpectColor(img.At(12, 182), {1, 0, 0, 1});  // the square's corner, outside the disc
}

TEST_F(GlRendererTest, BrokenResourcesAreLoggedOnceAndTheFrameStillDraws) {
  LogCapture log;
  Mesh broken;
  broken.name = "broken";
  broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  broken.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  // Three vertices allow the indices 0 to 2, so 7 makes the mesh unusable.
  broken.indices = {0, 1, 7};
  RenderList list = View();
  MeshDraw bad = Draw(PrimitiveMesh::Cube, Mat4::Identity(), Rgba::White());
  bad.mesh = &broken;
  list.meshes.push_back(bad);
  MeshDraw textured = Draw(PrimitiveMesh::Cube, Mat4::Identity(), {0.1f, 0.9f, 0.1f, 1}, MaterialShader::Unlit);
  textured.texture = "/nonexistent/textures/wood.png";
  list.meshes.push_back(textured);
  // Two frames with the same bad resources: an error reported per frame would be counted twice
  // below.
  Render(list);
  PixelImage img = Render(list);
  ExpectColor(img.At(100, 100), {0.1f, 0.9f, 0.1f, 1});  // drawn untextured
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  EXPECT_EQ(log.Count("mesh 'broken' cannot be drawn: an index points past the last vertex"), 1);
  EXPECT_EQ(log.Count("texture load error: /nonexistent/textures/wood.png: the image file does not exist"), 1);
}

}  // namespace
}  // namespace rg
