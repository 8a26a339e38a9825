// The texts of the winner's quote, the ending's text and the profile's story: in language
// index 1 they take the default font settings (the font the start-up step named, not the
// pack's), in every other language the font their own pack brings.
#include <cstring>
#include <functional>
#include <string>

#include "engine/asset/cell_font.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/text_table.h"
#include "engine/render/text_queue.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/ui/ending_scene.h"
#include "game/ui/match_screens.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/winner_scene.h"
#include "tools/kit/match_screen_packs.h"

namespace {

// Fixture that builds one screen at a time from a sample text pack and looks up which font its
// text table was given. The save data's language, the file slots, the text table and the default
// font are shared state, so TearDown puts them back or empties them.
class MatchScreenTexts : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    language_ = CSaveDataManager::GetSaveData()->GetU32(kSaveLanguage);
    KS_CFontFactory_SystemFont factory;
    // AddFont writes the new font's id to defaultFont_, the value the language 1 checks compare
    // with. The font has to be added before the marks are set below.
    ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &defaultFont_), 1);
    SetDefaultSceneFont(defaultFont_);
    MarkResourceTables();  // the start-up font outlives the scenes, as in the program
    // One pack serves all three screens; a test stores the same bytes in whichever slot the screen
    // reads.
    pack_ = kit::WriteSampleTextPack({{"Win_DV_KD", u"DV BEATS KD!"}, {"STORY_DV", u"THE STORY OF DV."}});
  }
  void TearDown() override {
    ClearDefaultSceneFont();
    CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, language_);
    GAME_GetFileSlotTable()->FreeAll();
    GAME_SceneTextTable::Get().Empty();
    MatchScreenTest::TearDown();
  }
  // The slot is sized first and then filled through its buffer. A failed ASSERT leaves only this
  // helper, before the copy, and not the calling test.
  void Store(uint32_t slot) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    ASSERT_EQ(slots->Store(slot, uint32_t(pack_.size())), 1);
    std::memcpy(slots->GetBuffer(slot), pack_.data(), pack_.size());
  }

 public:
  // Public because the test's lambdas call it through a MatchScreenTexts pointer, which protected
  // access from the derived test class would not allow. Build is called directly, without running
  // the scene's earlier phases; the task list keeps the scene until DeleteAll.
  template <class Factory>
  void Build() {
    Factory factory;
    static_cast<SCENE_CBase*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority))->Build();
  }

 protected:
  // Gives 0xFFFFFFFF when the id leads to no table or to one of another type, since the cast then
  // yields null.
  static uint32_t FontOf(uint32_t text) {
    const auto* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
    return table ? table->fontId : 0xFFFFFFFFu;
  }

  uint32_t defaultFont_ = 0;
  uint32_t language_ = 0;
  kit::Bytes pack_;
};

TEST_F(MatchScreenTexts, LanguageOneTakesTheDefaultFontAndTheOthersTheirPacksFont) {
  const struct {
    const char* screen;
    uint32_t slot;
    std::function<void(MatchScreenTexts*)> build;
    // A function rather than a value, because the text id has to be read after the screen's build
    // has set it.
    std::function<uint32_t()> text;
  } screens[] = {
      {"winner", SCENE_CWinner::kQuoteSlot, [](MatchScreenTexts* t) { t->Build<SCENE_CWinnerFactory>(); },
       [] { return GAME_CETCManager::GetInstance()->winnerState.quoteText; }},
      {"ending", SCENE_CEnding::kEndingTextSlot, [](MatchScreenTexts* t) { t->Build<SCENE_CEndingFactory>(); },
       [] { return GAME_CETCManager::GetInstance()->endingState.arcadeText; }},
      {"profile", SCENE_CProfile::kStorySlot, [](MatchScreenTexts* t) { t->Build<SCENE_CProfileFactory>(); },
       [] { return GAME_CETCManager::GetInstance()->profileState.storyText; }},
  };
  for (const auto& s : screens) {
    // Languages 0 and 4 lie on either side of 1, so the default font must be tied to index 1 alone
    // and not to a range.
    for (const uint32_t language : {1u, 0u, 4u}) {
      SCOPED_TRACE(std::string(s.screen) + ", language " + std::to_string(language));
      CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, language);
      Store(s.slot);
      // Counted just before the build: with n fonts present, an id of n or more belongs to a font
      // the build added.
      const uint32_t fontsBefore = VX_TextQueue::Get()->FontCount();
      s.build(this);
      if (language == 1) {
        EXPECT_EQ(FontOf(s.text()), defaultFont_);
      } else {
        EXPECT_NE(FontOf(s.text()), defaultFont_);
        EXPECT_GE(FontOf(s.text()), fontsBefore) << "a font made from the pack";
      }
      // The scene is removed before the slots are freed, and the next round starts with neither.
      app_.TaskList().DeleteAll();
      GAME_GetFileSlotTable()->FreeAll();
    }
  }
}

}  // namespace
