// The HUD's own commands: the opcode range, the element each creating command makes, the
// winner branches, layers, depth and flags, the fighter and mode conditions, the round
// signals, font registration and the winner effect.
#include <cstring>

#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/core/handle_pool.h"
#include "game/hud/cockpit_fonts.h"
#include "game/hud/test/cockpit_fixture.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace {

// Load in SetUp makes four entries, 0 to 3, so this index lies past the table.
constexpr uint32_t kMissingEntry = 99;

// Commands run directly on root, whose own script only waits. Their arguments name entries by
// index (0 Root, 1 Child, 2 Restart, 3 Moved) and images or animations as 0 for zero and 1 for
// one, so the order in Load is part of what the tests expect.
class CockpitCommands : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // Each layout has one image of its own name, so GetImageName(0) tells which animation an
    // object has.
    kit::UiLayout zero, one;
    zero.images = {"zero.bmp"};
    one.images = {"one.bmp"};
    Load({{{"Root", {Ui("Wait", {1000})}},
           {"Child", {Ui("Wait", {1000})}},
           {"Restart", {Ui("RestartUnlessHeld", {3}), Ui("Wait", {1000})}},
           {"Moved", {Ui("SetPosition", {50, 60, 0}), Ui("Wait", {1000})}}},
          {"zero.hip", "one.hip"}},
         {zero, one}, {{"zero.hip", Image(8, 8)}, {"one.hip", Image(8, 8)}});
    root = Create("Root");
    // Side 1 and parameter 77 differ from the 0 a new element has, so a value copied from the
    // creator can be told from one left alone.
    root->side = 1;
    hud::elementParam(*root) = 77;
  }
  void TearDown() override {
    // The text queue is a singleton, and fonts registered by opcode 279 would stay in it. The font
    // test counts from an empty queue.
    VX_TextQueue::Get()->FreeFontsToMark(0);
    CockpitTest::TearDown();
  }
  // Gives the texture list of a loaded image, to compare with a slot or a font. For an unknown
  // name the expectation fails and the answer is 0.
  uint32_t List(const char* image) {
    uint32_t list = 0;
    EXPECT_EQ(manager->GetTextureInfo(image, &list, nullptr, nullptr, nullptr), 1);
    return list;
  }
  // The bytes of the root record, to see that a command changed nothing.
  std::vector<uint8_t> Snapshot() const {
    // The record is compared as raw bytes in place, so every field counts, childCount and handles
    // included. Two snapshots can be compared only while root stays the same object.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(root);
    return {bytes, bytes + sizeof(GAME_CETCObjParam)};
  }

  GAME_CETCObjParam* root = nullptr;
};

TEST_F(CockpitCommands, OpcodesAbove306AnswerZeroAndChangeNothing) {
  const std::vector<uint8_t> before = Snapshot();
  // 307 is the first opcode past the range; the two large values would slip through a signed
  // comparison. The first argument names the existing entry Child, so a creating handler reached
  // by mistake would show as a new object.
  for (uint32_t opcode : {307u, 1000u, 0x80000000u, 0xFFFFFFFFu}) EXPECT_EQ(Run(root, opcode, {1, 5, 5, 5, 5}), 0) << opcode;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Count(), 1u);

  // The last opcode of the range still works and answers 1, where those above it answer 0.
  EXPECT_EQ(Run(root, 306, {1, 10, 20}), 1);
  GAME_CETCObjParam* child = Newest();
  ASSERT_NE(child, root);
  EXPECT_EQ(child->kind, uint32_t(hud::kAbyssReward));
  EXPECT_EQ(child->parentHandle, root->handle);
  EXPECT_EQ(root->childCount, 1u);
  EXPECT_EQ(Run(root, 36, {0}), 1) << "common opcodes run as in every set";
  EXPECT_EQ(root->side, 0u);
}

TEST_F(CockpitCommands, EachCreatingCommandFillsItsElement) {
  // The first argument is the entry, Child. Fields a command does not set are expected as 0: 251
  // leaves side 0 although root has side 1, and 286 ignores its extra 99. Part bytes keep the low
  // byte of their word, so 253 turns 0x1FF and 0x102 into 0xFF and 0x02.
  struct Case {
    uint32_t opcode;
    std::vector<int32_t> args;
    uint32_t kind;
    float x, y;
    uint32_t side;
    int32_t param, param2;
    uint8_t part, flag;
  } const cases[] = {
      // position and the creator's side
      {247, {1, 10, 20}, 1, 10, 20, 1, 0, 0, 0, 0},
      {290, {1, -4, 7}, 46, -4, 7, 1, 0, 0, 0, 0},
      // position only
      {251, {1, 10, 20}, 5, 10, 20, 0, 0, 0, 0, 0},
      {258, {1, 3, 4}, 15, 3, 4, 0, 0, 0, 0, 0},
      {305, {1, 3, 4}, 63, 3, 4, 0, 0, 0, 0, 0},
      // the kind alone
      {259, {1}, 16, 0, 0, 0, 0, 0, 0, 0},
      {266, {1}, 39, 0, 0, 0, 0, 0, 0, 0},
      {286, {1, 99}, 40, 0, 0, 0, 0, 0, 0, 0},
      // position and a side of its own
      {263, {1, 5, 6, 0}, 17, 5, 6, 0, 0, 0, 0, 0},
      {302, {1, 5, 6, 1}, 60, 5, 6, 1, 0, 0, 0, 0},
      // parameters and part bytes (low bytes of the words)
      {253, {1, 1, 2, 0x1FF, 0x102}, 7, 1, 2, 1, 0, 0, 0xFF, 0x02},
      {299, {1, 1, 2, 3, 1}, 57, 1, 2, 1, 0, 0, 3, 1},
      {265, {1, 5, 6, 9}, 29, 5, 6, 1, 9, 0, 0, 0},
      {297, {1, 5, 6, -3, -4}, 55, 5, 6, 1, -3, -4, 0, 0},
      {278, {1, 7, 8, 0x103}, 34, 7, 8, 0, 0, 0, 3, 0},
      {274, {1, 42}, 30, 0, 0, 0, 42, 0, 0, 0},
      // side and first parameter copied from the creator
      {275, {1}, 31, 0, 0, 1, 77, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    // Children of earlier cases stay alive, so the count is compared with the one just before the
    // command. If nothing was created, Newest would answer an older object and the checks below
    // would read that.
    const uint32_t children = root->childCount;
    ASSERT_EQ(Run(root, c.opcode, c.args), 1);
    GAME_CETCObjParam* child = Newest();
    ASSERT_EQ(root->childCount, children + 1);
    EXPECT_EQ(child->kind, c.kind);
    EXPECT_EQ(child->position.x, c.x);
    EXPECT_EQ(child->position.y, c.y);
    EXPECT_EQ(child->side, c.side);
    EXPECT_EQ(hud::elementParam(*child), c.param);
    EXPECT_EQ(hud::elementParam2(*child), c.param2);
    EXPECT_EQ(hud::partIndex(*child), c.part);
    EXPECT_EQ(hud::partFlag(*child), c.flag);
  }
  // The round number takes its animation.
  ASSERT_EQ(Run(root, 264, {1, 1}), 1);
  // The second argument of 264 picks the animation: 1 gives one.bmp.
  EXPECT_EQ(Newest()->kind, uint32_t(hud::kRoundNumber));
  EXPECT_STREQ(Newest()->layout.GetImageName(0), "one.bmp");
}

// Mend: a creating command whose entry does not exist changes nothing.
TEST_F(CockpitCommands, ACreatingCommandWithoutItsEntryChangesNothing) {
  // Fighters 10 and 8 let the commands with a fighter condition get as far as creating. Otherwise
  // they would stop at their condition and the missing entry would not be tried.
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeNetwork;
  work.BattleSlot[0].Fighter = 10;
  work.BattleSlot[1].Fighter = 8;
  const std::vector<uint8_t> before = Snapshot();
  for (uint32_t opcode = 244; opcode <= Cockpit_CBase::kLastOpcode; ++opcode) {
    // Not creating commands: among them 279 registers a font, 280 sets the cue, 281 to 283 make
    // announcer calls and 284 attaches a model.
    if (opcode >= 279 && opcode <= 285) continue;
    // Sides that meet the fighter conditions: 245 wants side 0 (Zenkrai), 244 and 256 side 1.
    const int32_t side = opcode == 245 ? 0 : 1;
    // One index past the table and one below it, since a check of the upper bound alone on a
    // signed value would let -1 through.
    for (int32_t entry : {int32_t(kMissingEntry), -1}) {
      // A missing entry still answers 1: the opcode is known, only its creation fails.
      EXPECT_EQ(Run(root, opcode, {entry, side, 0, 0, 0}), 1) << opcode;
      EXPECT_EQ(Count(), 1u) << opcode;
    }
  }
  // The snapshot also covers childCount, so a count raised before the creation failed would show
  // here.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CockpitCommands, WinnerBranchesTakeAnyWinnerButSide0AsSide1) {
  // 240 and 242 take their first choice when side 0 won and the second otherwise; 241 and 243 do
  // the reverse. With winner -1, 240 {0, 1} therefore sets animation 1 and 241 sets animation 0.
  struct Case {
    int32_t winner;
    const char* animation240;
    const char* animation241;
    const char* image242;
    const char* image243;
  } const cases[] = {
      {-1, "one.bmp", "zero.bmp", "one.hip", "zero.hip"},
      {0, "zero.bmp", "one.bmp", "zero.hip", "one.hip"},
      {1, "one.bmp", "zero.bmp", "one.hip", "zero.hip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    Sequence().roundWinner = c.winner;
    Run(root, 240, {0, 1});
    EXPECT_STREQ(root->layout.GetImageName(0), c.animation240);
    Run(root, 241, {0, 1});
    EXPECT_STREQ(root->layout.GetImageName(0), c.animation241);
    // The first argument is the texture slot, and the two choices follow it.
    Run(root, 242, {3, 0, 1});
    EXPECT_EQ(root->images.textureList[3], List(c.image242));
    Run(root, 243, {3, 0, 1});
    EXPECT_EQ(root->images.textureList[3], List(c.image243));
  }
  // A name the table lacks leaves the slot alone (with a warning).
  Run(root, 242, {3, 9, 9});
  // Both choices are 9, so the name is missing whichever branch is taken. The slot keeps zero.hip
  // from the last 243, run with winner 1.
  EXPECT_EQ(root->images.textureList[3], List("zero.hip"));
}

TEST_F(CockpitCommands, LayersSortDepthAndFlags) {
  // 228 adds 10000 to its argument and 229 takes 10000 off, so 5 becomes 10005 and -9995. 231 to
  // 236 each set a fixed layer, and 237 to 239 each add one flag.
  struct Case {
    uint32_t opcode;
    int32_t arg;
    uint32_t layer;
    float priority;
    uint32_t flag;
  } const cases[] = {
      {228, 5, 12, 10005.0f, 0},  {229, 5, 12, -9995.0f, 0},  {230, 0, 12, 0, 0},
      {231, 0, 33, 0, 0},         {232, 0, 36, 0, 0},          {233, 0, 37, 0, 0},
      {234, 0, 34, 0, 0},         {235, 0, 40, 0, 0},          {236, 0, 2, 0, 0},
      {237, 0, 12, 0, 0x2000000}, {238, 0, 12, 0, 0x100000},  {239, 0, 12, 0, 0x200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    // Reset for each case, so nothing carries over from the one before. Layer 12 is not among the
    // layers the commands set, so an unchanged layer cannot pass for a set one.
    root->renderLayer = 12;
    root->priority = 0;
    root->flags = GAME_CETCObjParam::kVisible;
    Run(root, c.opcode, {c.arg});
    EXPECT_EQ(root->renderLayer, c.layer);
    EXPECT_EQ(root->priority, c.priority);
    // The whole word is compared, so a command that cleared kVisible or set a second flag would
    // fail.
    EXPECT_EQ(root->flags, GAME_CETCObjParam::kVisible | c.flag);
  }
}

TEST_F(CockpitCommands, FighterAndModeConditionsGateTheirElements) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.BattleSlot[0].Fighter = 10;  // Zenkrai
  work.BattleSlot[1].Fighter = 8;   // Tessik
  // Sides 2 and -1 name no fighter and must create nothing. 244 and 256 create for side 1 with
  // fighter 8, 245 for side 0 with fighter 10. 246 depends on the mode instead: it creates in 4
  // and 8 but not in 3 or 9.
  struct Case {
    uint32_t mode;
    uint32_t opcode;
    int32_t side;
    bool creates;
    uint32_t kind;
  } const cases[] = {
      {3, 244, 0, false, 0}, {3, 244, 1, true, 0},  {3, 244, 2, false, 0}, {3, 244, -1, false, 0},
      {3, 245, 0, true, 0},  {3, 245, 1, false, 0}, {3, 245, 2, false, 0},
      {3, 256, 1, true, 10}, {3, 256, 0, false, 0}, {3, 256, 2, false, 0},
      {3, 246, 1, false, 0}, {4, 246, 1, true, 32}, {8, 246, 0, true, 32}, {9, 246, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opcode " << c.opcode << " side " << c.side << " mode " << c.mode);
    work.GameMode = c.mode;
    GAME_CETCObjParam* before = Newest();
    Run(root, c.opcode, {1, c.side, 3, 4, 0x104});
    GAME_CETCObjParam* child = Newest();
    // When the condition is not met, the newest object is still the one from before the command.
    ASSERT_EQ(child != before, c.creates);
    if (!c.creates) continue;
    EXPECT_EQ(child->kind, c.kind);
    // The side comes from the argument, not from the creator: 245 with side 0 gives 0 although
    // root has side 1.
    EXPECT_EQ(child->side, uint32_t(c.side));
    EXPECT_EQ(child->position.x, 3.0f);
    EXPECT_EQ(child->position.y, 4.0f);
    // Of these commands only 256 reads the fifth word, and keeps its low byte: 0x104 gives 4.
    EXPECT_EQ(hud::partIndex(*child), c.opcode == 256 ? 4 : 0);
  }
}

TEST_F(CockpitCommands, TheRoundCallCueAndTheHeldRestart) {
  Run(root, 280);
  EXPECT_EQ(Sequence().goSignal, 1u);

  // The first command of Restart moves the object to entry 3, Moved, whose SetPosition gives 50
  // and 60.
  GAME_CETCObjParam* restarts = Create("Restart");
  Frame();
  EXPECT_EQ(restarts->position.x, 50.0f) << "restarted on entry 3 in the same frame";
  EXPECT_EQ(restarts->position.y, 60.0f);
  Sequence().flags = BATTLE_CSequence::kHudHidden;
  // A new object is needed, as the first one has already left the Restart entry.
  GAME_CETCObjParam* held = Create("Restart");
  Frame();
  // With the flag set the restart is passed over and the object stands at the Wait of its own
  // entry. Moved also has its Wait at index 1, so it is the position that tells the two entries
  // apart.
  EXPECT_EQ(held->position.x, 0.0f);
  EXPECT_EQ(held->pc, 1);
}

TEST_F(CockpitCommands, RegisteredFontsAreWhatLabelsOfTheirIdDrawWith) {
  VX_TextQueue* queue = VX_TextQueue::Get();
  // The arguments are the font id and the image. The font's place in the queue is kept as the
  // shared value under that id: id 2 gets index 0, and id 5 below gets index 1.
  ASSERT_EQ(Run(root, 279, {2, 0}), 1);
  ASSERT_EQ(queue->FontCount(), 1u);
  // Starts at 99 so that a shared value that was not written cannot pass for index 0.
  uint32_t index = 99;
  manager->GetSharedValue(2, &index);
  EXPECT_EQ(index, 0u);
  EXPECT_NE(dynamic_cast<KS_CFont_Score*>(queue->GetFont(index)), nullptr);
  EXPECT_EQ(queue->GetFont(index)->GetTextureList(0), List("zero.hip"));
  Run(root, 279, {5, 1});
  manager->GetSharedValue(5, &index);
  EXPECT_EQ(index, 1u);
  EXPECT_NE(dynamic_cast<KS_CFont_Combo*>(queue->GetFont(index)), nullptr);
  EXPECT_EQ(queue->GetFont(index)->GetTextureList(0), List("one.hip"));
  // An id the factory does not know registers nothing.
  Run(root, 279, {8, 0});
  Run(root, 279, {-1, 0});
  EXPECT_EQ(queue->FontCount(), 2u);

  ETCTextSlot& label = root->textSlots[0];
  label.text = "12";
  // The label names the font by id, and the queued text carries the queue index found under it: 5
  // becomes 1.
  label.fontSelector = 5;
  root->textSlotCount = 1;
  Frame();
  ASSERT_EQ(queue->Count(), 1u);
  EXPECT_EQ(queue->Entry(0)->param.font, 1);
}

TEST_F(CockpitCommands, TheWinnerEffectIsTheWinnersEmblemModel) {
  // Everything the effect looks up has to exist first: model, motion, an instance with its nodes,
  // and the names that lead to them.
  VX_ModelTable::Get().Create(2);
  VX_ModelObjTable::Get().Create(2);
  VX_MotionFileTable::Get().Create(2);
  VX_MotionTable::Get().Create(2);
  VX_MatrixPool::Get().Init(64);
  const kit::Bytes model = kit::WriteMua(kit::SampleMua());
  const kit::Bytes motion = kit::WriteMmot(kit::SampleMmot());
  VX_CModelFactory_MUA models;
  VX_CMotionFileFactory_MMOT motions;
  uint32_t modelIndex = 0, motionIndex = 0, instanceIndex = 0;
  ASSERT_EQ(VX_ModelTable::Get().Add(&models, &modelIndex), 1);
  ASSERT_EQ(VX_ModelTable::Get().Get(modelIndex)->Load(model.data(), model.size()), 1);
  ASSERT_EQ(VX_MotionFileTable::Get().Add(&motions, &motionIndex), 1);
  ASSERT_EQ(VX_MotionFileTable::Get().Get(motionIndex)->Load(motion.data(), motion.size()), 1);
  struct InstanceFactory : VX_Factory<VX_CModelInstance> {
    VX_CModelInstance* Create() override { return new KS_CModelObjInstance; }
  } instances;
  ASSERT_EQ(VX_ModelObjTable::Get().Add(&instances, &instanceIndex), 1);
  VX_ModelObjTable::Get().Get(instanceIndex)->AllocNodeInsts(4);
  GAME_HandleListManager* handles = GAME_GetHandleListManager();
  handles->GetPool()->Init(1);
  // The pool holds a single handle, the index of the instance added above.
  handles->GetPool()->Set(0, &instanceIndex);
  // The names are built from the fighter's roster code: \"ef_emb_\" and KD for the model, with
  // \"_motion_000\" after it for the motion.
  handles->GetModelNames()->InsertName("ef_emb_KD", modelIndex);
  handles->GetModelNames()->Rehash();
  handles->GetEffectNames()->InsertName("ef_emb_KD_motion_000", motionIndex);
  handles->GetEffectNames()->Rehash();

  GAME_GetGameWork().BattleSlot[1].Fighter = 1;  // roster code "KD"
  // Only winner 1 leads to the KD names; -1 and 2 are no sides. The attaching case comes last
  // because root keeps its model flag, which would make a later case without a model fail.
  struct Case {
    int32_t winner;
    bool attached;
  } const cases[] = {{-1, false}, {0, false}, {2, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    Sequence().roundWinner = c.winner;
    Run(root, 284);
    EXPECT_EQ((root->flags & GAME_CETCObjParam::kModel) != 0, c.attached);
  }
  EXPECT_EQ(root->modelIndex, modelIndex);

  // Objects go first, while the model and instance that root uses still exist. The names go before
  // the tables, since they hold indices into them.
  manager->ReleaseAllObjects();
  handles->ClearNames();
  VX_ModelObjTable::Get().Clear();
  VX_ModelTable::Get().Clear();
  VX_MotionFileTable::Get().Clear();
  VX_MotionTable::Get().Clear();
}

}  // namespace
