/*
 * Checks the static table behind Layers: names to numbers and back, the pairwise collision matrix,
 * masks built from names, and the version counter. The table is shared by the whole process, so
 * the fixture resets it before and after each test, and a test that wants named layers calls
 * ConfigureGame first.
 */
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/physics/Layers.h"

namespace rg::test {
namespace {

class LayersTest : public ::testing::Test {
 protected:
  LayersTest() { Layers::Reset(); }
  ~LayersTest() override { Layers::Reset(); }

  // The game's layers: Utils meets only Default; PackObject's row also drops Utils, but
  // Utils' own row would allow it: a pair needs both rows.
  static void ConfigureGame() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[8] = "PackObjectWithShadow";
    names[9] = "PackObject";
    names[10] = "Utils";
    std::array<std::uint32_t, Layers::kCount> masks;
    masks.fill(Layers::kAll);
    // Row 10 is 0x601 and row 9 has everything but bit 10, so only one side of the pair 9-10 says
    // yes.
    masks[10] = 1u << 0 | 1u << 9 | 1u << 10;
    masks[9] = Layers::kAll & ~(1u << 10);
    Layers::Configure(names, masks);
  }
  LogCapture log;
};

TEST_F(LayersTest, UnconfiguredThereIsOnlyDefaultAndEverythingCollides) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  EXPECT_EQ(Layers::LayerToName(7), "");
  EXPECT_TRUE(Layers::Collide(0, 31));
  EXPECT_TRUE(Layers::Collide(17, 17));
  EXPECT_EQ(Layers::GetMask({"Default"}), 1u);
}

struct NameCase {
  const char* name;
  int layer;
};

TEST_F(LayersTest, NamesAndNumbersBothWays) {
  ConfigureGame();
  // The empty string must give -1 although the unnamed layers hold an empty name, and "utils"
  // shows that case counts.
  for (const NameCase& c : {NameCase{"Default", 0}, NameCase{"PackObjectWithShadow", 8}, NameCase{"PackObject", 9},
                            NameCase{"Utils", 10}, NameCase{"", -1}, NameCase{"utils", -1}, NameCase{"Nope", -1}}) {
    EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
    if (c.layer >= 0) {
      EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
    }
  }
  for (int outside : {-1, 32, 1000}) EXPECT_EQ(Layers::LayerToName(outside), "");
}

struct PairCase {
  int a, b;
  bool collide;
};

TEST_F(LayersTest, CollisionMatrixNeedsBothRowsToAgree) {
  ConfigureGame();
  // Layers 3 and 4 have no name but still collide, as their rows are all ones; a number outside
  // 0..31 collides with nothing.
  for (const PairCase& c : {PairCase{10, 0, true}, PairCase{10, 10, true}, PairCase{10, 8, false},
                            PairCase{10, 9, false}, PairCase{9, 10, false}, PairCase{9, 8, true}, PairCase{3, 4, true},
                            PairCase{-1, 0, false}, PairCase{0, 32, false}}) {
    EXPECT_EQ(Layers::Collide(c.a, c.b), c.collide) << c.a << " " << c.b;
    EXPECT_EQ(Layers::Collide(c.b, c.a), c.collide) << "symmetric";
  }
  // Bit 9 is set in row 10 but drops out because row 9 refuses layer 10, so 0x601 becomes 0x401.
  EXPECT_EQ(Layers::CollisionMask(10), 1u << 0 | 1u << 10);
}

TEST_F(LayersTest, MaskOfNamesLeavesOutUnknownNamesWithAnError) {
  ConfigureGame();
  EXPECT_EQ(Layers::GetMask({"PackObject", "PackObjectWithShadow"}), 1u << 9 | 1u << 8);
  EXPECT_EQ(Layers::GetMask({"PackObject", "Pack Object"}), 1u << 9);
  // The first call above found both names, so the single error belongs to the second one.
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("'Pack Object'"), std::string::npos);
  EXPECT_EQ(Layers::GetMask({}), 0u);
}

TEST_F(LayersTest, ConfigureAndResetBumpTheVersion) {
  const auto v = Layers::Version();
  ConfigureGame();
  EXPECT_NE(Layers::Version(), v);
  const auto configured = Layers::Version();
  Layers::Reset();
  EXPECT_NE(Layers::Version(), configured);
  EXPECT_EQ(Layers::NameToLayer("Utils"), -1);
}

}  // namespace
}  // namespace rg::test
