// The abyss scene's music in the booted program: a scripted pad takes Abyss in the main
// menu (seven below the first entry); on the course select the four packs of the abyss
// music stand in preloaded slots 290 to 293 and the menus' piece plays; cancel leaves for
// the main menu, and the slots are free again.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/file_slot_table.h"
#include "game/framework/sound_routing.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kAbyssMusicMaxFrames = 6000;

class AbyssMusicRunTest : public PadScriptRunTest {
 protected:
  void SetUp() override {
    PadScriptRunTest::SetUp();
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"), kit::WriteDefaultSave(0, 1)));
  }
  // Frames until the scene named runs (true) or the limit passes.
  bool RunUntil(const char* scene, uint32_t* frames) {
    for (; *frames < kAbyssMusicMaxFrames; ++*frames) {
      host::QuitAfterIdlePasses(1);
      if (app_->MainLoop() != 0) return false;
      if (Scene() == scene) return true;
    }
    return false;
  }
  void Step(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app_->MainLoop(), 0);
    }
  }
  static std::string SlotName(uint32_t slot) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    return slots->GetBuffer(slot) ? slots->NameOf(slots->GetBuffer(slot)) : "";
  }
};

TEST_F(AbyssMusicRunTest, TheCourseSelectPlaysTheMenusPieceFromSlots290To293) {
  std::ostringstream script;
  // Into Abyss; on the course select, cancel after a while.
  script << ToTheMainMenuEntry(7) << "sync menu\n60 b\n62 -\n";
  ASSERT_NO_FATAL_FAILURE(Boot(script.str()));
  uint32_t frames = 0;
  ASSERT_TRUE(RunUntil("ABYSS", &frames)) << "no abyss scene";
  Step(40);
  const char* packs[4] = {"40_dorama.pac", "88_fuan.pac", "14_moriagari.pac", "82_memory.pac"};
  for (uint32_t n = 0; n < 4; ++n) {
    const std::string name = SlotName(290 + n);
    EXPECT_NE(name.find(std::string("sound/bgm/") + packs[n]), std::string::npos) << "slot " << 290 + n << ": " << name;
  }
  EXPECT_EQ(IsMusicPlaying(), 1) << "the menus' piece";
  ASSERT_TRUE(RunUntil("MainMenu", &frames)) << "cancel leads back to the main menu";
  for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(290 + n), nullptr) << 290 + n;
}

}  // namespace
