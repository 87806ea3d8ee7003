/*
 * Builds RenderLists from live scene nodes and checks how cameras, materials, lights, outlines and
 * widgets turn into draws. A test makes nodes, calls Step so that the scene takes them in, and
 * then has a RenderListBuilder fill a list at a given pixel size. The first two tests also render
 * the list and compare pixels with the places the scene camera predicts, so they are skipped
 * without an offscreen context; the others read the list alone and need none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/SceneFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/gl/RenderListBuilder.h"
#include "platform/render/gl/SharedOffscreen.h"  // tests/
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace rg::test {
namespace {

class RenderListBuilderTest : public SceneFixture {
 protected:
  RenderListBuilderTest() {
    // Input and Canvas get the size that the drawing tests pass to Build. Those tests use
    // WorldToScreenPoint results as pixel indices, which holds only while screen and image are
    // equally large.
    Input::Queue().SetScreenSize({200, 200});
    Canvas::SetScreenSize({200, 200});
    Step();
  }

  Camera& MakeCamera(Vec3 position, Vec3 euler) {
    SceneNode& n = Node("camera");
    n.SetPosition(position);
    n.SetEulerAngles(euler);
    Camera& c = n.AddComponent<Camera>();
    c.isMain = true;
    return c;
  }
  MeshRenderer& MakeShape(const char* name, PrimitiveMesh kind, std::vector<std::shared_ptr<Material>> materials,
                          SceneNode* parent = nullptr) {
    SceneNode& n = Node(name, parent);
    // The mesh is named by its built-in kind, and the file path beside it stays empty.
    n.AddComponent<MeshFilter>().mesh = {kind, {}};
    MeshRenderer& r = n.AddComponent<MeshRenderer>();
    r.sharedMaterials = std::move(materials);
    return r;
  }
};

TEST_F(RenderListBuilderTest, ScenesDrawWhereTheirCameraProjectsThem) {
  std::string error;
  OffscreenRenderer* gl = SharedOffscreen(error);
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine: " << error;
  Camera& cam = MakeCamera({0, 1.5f, -4}, {15, -5, 0});
  // The light has a direction only through its node's angles, so the sun is turned before the list
  // is built.
  SceneNode& sun = Node("sun");
  sun.SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  MakeShape("box", PrimitiveMesh::Cube, {Material::Create("red", {0.9f, 0.1f, 0.1f, 1})})
      .Node()
      .SetPosition({1, 0.5f, 1});
  // A child of a moved, turned and scaled parent: the world matrix composes them all.
  SceneNode& holder = Node("holder");
  holder.SetPosition({-1, 0, 0.5f});
  holder.SetEulerAngles({0, 40, 0});
  holder.SetLocalScale({0.5f, 0.5f, 0.5f});
  SceneNode& ball = MakeShape("ball", PrimitiveMesh::Sphere,
                              {Material::Create("blue", {0.1f, 0.2f, 1, 1}, MaterialShader::Unlit)}, &holder)
                        .Node();
  // The holder halves this offset to (0, 0.5, -0.5), turns it by 40 degrees about y and adds its
  // own position. Leaving out any of these steps would draw the ball where the test does not look.
  ball.SetLocalPosition({0, 1, -1});
  Step();

  RenderListBuilder builder;
  RenderList list;
  builder.Build(scene(), 200, 200, list);
  // The box and the ball alone give mesh draws; the camera, the sun and the empty holder add none.
  ASSERT_EQ(list.meshes.size(), 2u);
  gl->Render(list);
  PixelImage img = gl->ReadPixels();
  auto at = [&](Vec3 world) {
    // The scene camera finds the pixel, not the list's camera, so the builder's copy has to agree
    // with it. The check on z asks for a point in front of the camera, since one behind it could
    // also project into the image.
    Vec3 s = cam.WorldToScreenPoint(world);
    EXPECT_TRUE(s.x >= 0 && s.x < 200 && s.y >= 0 && s.y < 200 && s.z > 0) << "off screen";
    return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  Rgba box = at({1, 0.5f, 1}), blue = at(ball.Position());
  // The box is lit, so its shade depends on the light and only bounds are checked. The ball is
  // unlit and must show its colour exactly, within rounding.
  EXPECT_GT(box.r, 0.5f);
  EXPECT_LT(box.g, 0.2f);
  EXPECT_NEAR(blue.r, 0.1f, 0.02f);
  EXPECT_NEAR(blue.b, 1.0f, 0.02f);
  const Vec3 nothing{-1.5f, 1.8f, 2};
  Rgba empty = at(nothing);
  // The background may change with height, so the expected colour is taken at the same fraction of
  // the image height as the pixel.
  EXPECT_NEAR(empty.b, list.camera.BackgroundAt(cam.WorldToScreenPoint(nothing).y / 200).b, 0.02f);
}

// A food is toasted by fading the second material of its list, drawn over the same mesh as
// the first: as the overlay's opacity goes from 0 to 1 the surface's pixels run from the
// base colour to the overlay's, in proportion.
TEST_F(RenderListBuilderTest, AFadedOverlayBlendsBetweenTheBaseAndItsOwnColourAsTheFadeGoes) {
  std::string error;
  OffscreenRenderer* gl = SharedOffscreen(error);
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine: " << error;
  Camera& cam = MakeCamera({0, 0, -4}, {});
  const Rgba toasted{0.45f, 0.25f, 0.1f, 1}, raw{0.95f, 0.6f, 0.65f, 1};
  auto overlay = Material::Create("raw top", raw, MaterialShader::Unlit);
  overlay->transparent = true;
  // The order matters: the first material is the opaque base and the second is blended over it.
  MeshRenderer& food =
      MakeShape("food", PrimitiveMesh::Cube, {Material::Create("toasted", toasted, MaterialShader::Unlit), overlay});
  food.castShadows = false;
  food.Node().SetEulerAngles({20, 30, 0});
  RenderListBuilder builder;
  for (float opacity : {1.0f, 0.7f, 0.4f, 0.1f, 0.0f}) {
    SCOPED_TRACE(opacity);
    // The renderer holds the same Material object through a shared pointer, so changing the alpha
    // here is enough; the list built after the next Step picks it up.
    overlay->color.a = opacity;
    Step();
    RenderList list;
    builder.Build(scene(), 200, 200, list);
    gl->Render(list);
    const PixelImage img = gl->ReadPixels();
    // The node's position is the cube's centre, which projects onto its visible surface however
    // the cube is turned.
    const Vec3 s = cam.WorldToScreenPoint(food.Node().Position());
    const Rgba seen = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
    // At opacity 0.7 red is 0.45 + 0.5 * 0.7 = 0.80. At 1 the base is hidden completely, and at 0
    // it shows unchanged.
    EXPECT_NEAR(seen.r, toasted.r + (raw.r - toasted.r) * opacity, 0.03f);
    EXPECT_NEAR(seen.g, toasted.g + (raw.g - toasted.g) * opacity, 0.03f);
    EXPECT_NEAR(seen.b, toasted.b + (raw.b - toasted.b) * opacity, 0.03f);
  }
}

TEST_F(RenderListBuilderTest, MaterialsLightsAndOutlinesBecomeDraws) {
  MakeCamera({0, 0, -5}, {});
  auto plain = Material::Create("plain", {0.2f, 0.3f, 0.4f, 1});
  auto glass = Material::Create("glass", {1, 1, 1, 0.4f});
  glass->transparent = true;
  MeshRenderer& r = MakeShape("cube", PrimitiveMesh::Cube, {plain, glass});
  r.castShadows = false;
  Outline& outline = r.Node().AddComponent<Outline>();
  outline.SetColor({1, 1, 0, 1});
  outline.SetWidth(4);
  // An inactive node must give no draw, or the count of 4 below would be exceeded.
  MakeShape("hidden", PrimitiveMesh::Sphere, {plain}).Node().SetActive(false);
  SceneNode& sky = Node("sky");
  // Each light gives its colour times its intensity, so the sum is 0.1 * 2 + 0.2 * 2 = 0.6.
  for (float v : {0.1f, 0.2f}) {
    Light& ambient = sky.AddComponent<Light>();
    ambient.type = LightType::Ambient;
    ambient.color = {v, v, v, 1};
    ambient.intensity = 2;
  }
  Step();

  RenderListBuilder builder;
  RenderList list;
  builder.Build(scene(), 300, 100, list);
  EXPECT_EQ(list.width, 300);
  // Two materials give two draws, and the outline adds its mask and its fill after them. The
  // checks below go by index, so the size must hold first.
  ASSERT_EQ(list.meshes.size(), 4u);
  struct Expect {
    int subMesh;
    MaterialShader shader;
    bool transparent;
    float width;
  };
  // The first material is tied to sub-mesh 0, while the second one and both outline draws carry
  // -1. The outline's width stands on mask and fill alike, and is 0 on the material draws.
  const Expect expected[] = {{0, MaterialShader::Lit, false, 0},
                             {-1, MaterialShader::Lit, true, 0},
                             {-1, MaterialShader::OutlineMask, false, 4},
                             {-1, MaterialShader::OutlineFill, false, 4}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.meshes[i].subMesh, expected[i].subMesh);
    EXPECT_EQ(list.meshes[i].shader, expected[i].shader);
    EXPECT_EQ(list.meshes[i].transparent, expected[i].transparent);
    EXPECT_EQ(list.meshes[i].outlineWidth, expected[i].width);
    // The renderer's castShadows = false must reach the outline draws too, not only those made
    // from materials.
    EXPECT_FALSE(list.meshes[i].castShadows);
  }
  EXPECT_EQ(list.meshes[3].color, Rgba(1, 1, 0, 1));
  // Lights present but no directional one: ambient only, the two ambient lights added up.
  EXPECT_EQ(list.lighting.intensity, 0.0f);
  EXPECT_NEAR(list.lighting.ambient.r, 0.6f, 1e-5f);
}

TEST_F(RenderListBuilderTest, WidgetsAreScaledFromCanvasUnitsToPixels) {
  Canvas::SetScreenSize({540, 960});
  SceneNode& hud = Node("hud");
  hud.AddComponent<Canvas>();
  SceneNode& panel = Node("panel", &hud);
  RectTransform& rect = panel.AddComponent<RectTransform>();
  rect.sizeDelta = {400, 200};
  panel.AddComponent<Image>().color = {0, 0, 0, 0.5f};
  SceneNode& knob = Node("knob", &panel);
  knob.AddComponent<RectTransform>().sizeDelta = {100, 100};
  knob.AddComponent<Image>().shape = ImageShape::Ellipse;
  SceneNode& label = Node("label", &panel);
  label.AddComponent<RectTransform>().sizeDelta = {400, 200};
  Text& text = label.AddComponent<Text>();
  // The tag splits the text into a plain run and a bold one, which is why two runs are expected
  // below.
  text.text = "Coins <b>12</b>";
  text.fontSize = 60;
  Step();

  RenderListBuilder builder;
  RenderList list;
  builder.Build(scene(), 540, 960, list);
  EXPECT_FALSE(list.hasCamera);
  // Draws come in tree order, parent before child and siblings as they were added: panel, knob,
  // label. The indices below rely on it.
  ASSERT_EQ(list.ui.size(), 3u);
  // Reference 1080 x 1920 on 540 x 960: half a pixel per unit, centred.
  EXPECT_TRUE(list.ui[0].rect.Size() == Vec2(200, 100));
  EXPECT_TRUE(list.ui[0].rect.Center() == Vec2(270, 480));
  EXPECT_EQ(list.ui[0].color.a, 0.5f);
  EXPECT_EQ(list.ui[0].shape, UiShape::Rect);
  EXPECT_EQ(list.ui[1].shape, UiShape::Ellipse);  // a round image stays round
  EXPECT_TRUE(list.ui[1].rect.Size() == Vec2(50, 50));
  // Font size is scaled like the rectangles: 60 units at half a pixel each are 30 pixels.
  EXPECT_FLOAT_EQ(list.ui[2].text.sizePx, 30);
  ASSERT_EQ(list.ui[2].runs.size(), 2u);
  EXPECT_TRUE(list.ui[2].runs[1].bold);
}

TEST_F(RenderListBuilderTest, LabelsWithoutTextDrawNothingAndTextScalesWithItsNode) {
  Canvas::SetScreenSize({540, 960});
  SceneNode& hud = Node("hud");
  hud.AddComponent<Canvas>();
  struct Case {
    const char* text;
    Vec3 scale;
    float sizePx;  // 0: no draw at all
  };
  // The size is 60 * 0.5 * the y scale, so a scale of 0.25 gives 7.5 pixels. In that last case x
  // stays at 1, which shows that the height scale decides.
  const Case cases[] = {
      {"", {1, 1, 1}, 0},
      {"<b></b>", {1, 1, 1}, 0},  // tags only
      {"GREAT!", {1, 1, 1}, 30},
      {"GREAT!", {0.5f, 0.5f, 0.5f}, 15},
      {"Task", {1, 0.25f, 1}, 7.5f},  // a panel folding shut takes its text along
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at y scale " + std::to_string(c.scale.y));
    SceneNode& label = Node("label", &hud);
    label.SetLocalScale(c.scale);
    label.AddComponent<RectTransform>().sizeDelta = {400, 200};
    Text& text = label.AddComponent<Text>();
    text.text = c.text;
    text.fontSize = 60;
    Step();
    RenderListBuilder builder;
    RenderList list;
    builder.Build(scene(), 540, 960, list);
    if (c.sizePx == 0) {
      EXPECT_TRUE(list.ui.empty());
    } else {
      ASSERT_EQ(list.ui.size(), 1u);
      EXPECT_FLOAT_EQ(list.ui[0].text.sizePx, c.sizePx);
    }
    // Labels of earlier cases stay in the scene; switching each one off keeps the next list to a
    // single draw.
    label.SetActive(false);
  }
}

TEST_F(RenderListBuilderTest, UnusableMeshAndTextureFilesAreLoggedOnceByName) {
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "render_content";
  std::filesystem::create_directories(dir);
  ContentFolder content(dir);
  MakeCamera({0, 0, -5}, {});
  SceneNode& n = Node("model");
  // No built-in kind is set, so the builder has to go to the file, which does not exist in the
  // folder.
  n.AddComponent<MeshFilter>().mesh = {PrimitiveMesh::None, "meshes/missing.gltf"};
  n.AddComponent<MeshRenderer>().sharedMaterials = {Material::Create("m")};
  SceneNode& hud = Node("hud");
  hud.AddComponent<Canvas>();
  SceneNode& icon = Node("icon", &hud);
  icon.AddComponent<RectTransform>();
  // This path leads out of the content folder, so it is refused and reported like a missing file.
  icon.AddComponent<Image>().texture = "../outside.png";
  Step();

  RenderListBuilder builder(&content);
  RenderList list;
  // One builder runs all three frames, so it is the one that must remember what it has reported.
  // The list is reused as well: a single UI draw at the end shows that Build starts the list
  // afresh instead of adding to it.
  for (int frame = 0; frame < 3; ++frame) builder.Build(scene(), 200, 200, list);
  EXPECT_TRUE(list.meshes.empty());
  ASSERT_EQ(list.ui.size(), 1u);
  EXPECT_EQ(list.ui[0].texture, "");  // drawn as a flat colour
  auto errors = log.Texts(LogLevel::Error);
  // The mesh error comes before the texture error, and the indices below depend on that order.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("mesh load error: "), std::string::npos);
  EXPECT_NE(errors[0].find("meshes/missing.gltf"), std::string::npos);
  EXPECT_NE(errors[1].find("texture load error: "), std::string::npos);
  EXPECT_NE(errors[1].find("../outside.png"), std::string::npos);
}

}  // namespace
}  // namespace rg::test
