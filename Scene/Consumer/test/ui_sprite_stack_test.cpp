// Images stacked by alpha: opaque images of one size go in one pass and leave the frame as
// the draws one by one do; a translucent one sends the stack one by one. Through the whole
// renderer on the off-screen GL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/class_generator.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "tools/kit/hip.h"

namespace {

constexpr uint32_t kUnder = 0xFF204060;
const char* const kNames[4] = {"red.hip", "green.hip", "blue.hip", "glass.hip"};

class UISpriteStack : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(kUnder);
    GAMESTEAM_CClassGeneratorFactory factory;
    GAME_SetClassGenerator(factory.Create());
    const uint32_t colours[4] = {0xFFE01010, 0xFF10E010, 0xFF1010E0, 0x80E0E0E0};
    CResidentPack* group = Group();
    for (int i = 0; i < 4; ++i) {
      kit::HipImage image;
      image.width = image.height = 64;
      image.pixels.assign(64 * 64, colours[i]);
      files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
      ASSERT_EQ(group->AddTexture(files.back()->data(), uint32_t(files.back()->size()), kNames[i],
                                  CResidentPack::kHipImages, CResidentPack::kCommon), 1);
    }
    group->SortTextureNames();
    group->ready = 1;
  }
  void TearDown() override {
    Group()->Reset();
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
  }
  static CResidentPack* Group() { return GetResidentGroup("gr_mainmenu"); }
  // The frame's pixel inside the images and the draw calls it took.
  std::pair<uint32_t, uint64_t> Draw(const std::vector<const char*>& names, const std::vector<float>& alphas,
                                     bool stacked) {
    const uint64_t calls = r->GetDevice()->DrawCallsSent();
    if (stacked) {
      DrawUISpriteStack(Group(), names.data(), alphas.data(), int32_t(names.size()), 0.5f, 10);
    } else {
      for (size_t i = 0; i < names.size(); ++i) {
        uint32_t handle = 0, found = 0;
        FindResidentTexture(Group(), &handle, names[i], &found);
        const uint32_t alpha = uint32_t(alphas[i] * 255.0f + 0.5f);
        if (found && alpha)
          DrawUISprite(handle, 0, 0, 0.5f, alpha << 24 | 0xFFFFFF, kBlendNormal, 10, 0, 1, 1, nullptr, 0);
      }
    }
    Frame();
    return {Pixel(32, 32), r->GetDevice()->DrawCallsSent() - calls};
  }
  static bool Within(uint32_t a, uint32_t b, int steps) {
    for (int shift : {0, 8, 16}) {
      const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
      if (d > steps || d < -steps) return false;
    }
    return true;
  }
};

TEST_F(UISpriteStack, OpaqueImagesGoInOnePassAndLeaveTheFrameAsOneByOne) {
  const struct {
    std::vector<const char*> names;
    std::vector<float> alphas;
    uint64_t stackedCalls;
  } cases[] = {
      {{kNames[0], kNames[1], kNames[2]}, {0.84f, 0.38f, 0.29f}, 1},
      {{kNames[0], kNames[1], kNames[2]}, {1.0f, 0.5f, 0.0f}, 1},
      {{kNames[0], kNames[1], kNames[2]}, {0.1f, 0.0f, 0.0f}, 1},  // one shown: drawn as it is
      {{kNames[0], kNames[1], kNames[2]}, {0.7f, 1.0f, 0.0f}, 1},  // the first hidden: the second as it is
      {{kNames[0], kNames[1], kNames[2]}, {0.7f, 1.0f, 0.4f}, 1},  // the first hidden
      {{kNames[2], kNames[0], kNames[1], kNames[0]}, {0.2f, 0.4f, 0.6f, 0.8f}, 1},
      {{kNames[0], kNames[3], kNames[1]}, {0.6f, 0.5f, 0.5f}, 3},  // a translucent image: one by one
  };
  for (const auto& c : cases) {
    const auto [apart, apartCalls] = Draw(c.names, c.alphas, false);
    const auto [stacked, stackedCalls] = Draw(c.names, c.alphas, true);
    EXPECT_TRUE(Within(stacked, apart, 2)) << std::hex << stacked << " against " << apart;
    const uint64_t shown = uint64_t(std::count_if(c.alphas.begin(), c.alphas.end(), [](float a) { return a > 0; }));
    EXPECT_EQ(stackedCalls - (apartCalls - shown), c.stackedCalls) << std::hex << apart;
    EXPECT_EQ(Pixel(100, 100) & 0xFFFFFF, kUnder & 0xFFFFFF) << "nothing outside the images";
  }
}

}  // namespace
