// A battle object's frame in a headless world: the script frames of a step, stopped
// objects, status effects, the afterimage ring, the action begin and the cell begin with
// its collision file, images and offset box, and the counter and movement passes.
#include <gtest/gtest.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"

namespace {

constexpr uint32_t kEffectScripts = 97;  // the shared set's script pack

// Every test gets a fresh world, since gtest builds a new fixture for each. Packs are placed
// first, then world.Start() is called, and only then are fighters fetched or effects created.
class FrameStepTest : public ScriptTest {
 protected:
  // The shared set's effect script; its fighter script is one idle action.
  void PlaceEffects(kit::ScriptBuilder& effects) {
    kit::ScriptBuilder idle;
    idle.Action("Idle").Cell("x", 4).End();
    world.Place(kEffectScripts, kit::WritePac({{"scr_e0.bin", idle.Build()}, {"scr_e0ea.bin", effects.Build()}}));
  }
  // Fighter 0's script: the kit's fighter with these actions put first.
  void PlaceFighterActions(kit::ScriptBuilder& actions) {
    const std::string code = battle_content::FileCode(0);
    kit::ScriptBuilder effects;
    effects.Action("Idle").Cell("x", 4).End();
    world.Place(81, kit::WritePac({{"scr_" + code + ".bin", actions.Build()}, {"scr_" + code + "ea.bin", effects.Build()}}));
  }
  // The new object first joins and runs in the next world step, so tests step once before taking a
  // baseline or setting its fields by hand.
  OBJ_CBase* Effect(const char* action) {
    ObjectCreateParam param;
    param.player = 2;
    param.kind = 19;
    param.actionName = Name(action);
    return BATTLE_CObjectManager::GetInstance()->CreateObject(param);
  }

  BattleWorld world;
};

TEST_F(FrameStepTest, AnObjectRequestingAnActionEveryFrameRunsTenScriptFramesThenWaits) {
  kit::ScriptBuilder effects;
  // The request stands before the cell, so every pass through the script begins the action anew
  // and the 100-frame cell never gets to hold it. Without a limit per step this would loop
  // forever.
  effects.Action("Again").Request("Again").Cell("x", 100).End();
  PlaceEffects(effects);
  world.Start();
  Effect("Again");
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  world.Step();  // joins and runs
  // Read after the joining step, so the difference covers exactly one step.
  const uint32_t before = manager->actionCounter;
  world.Step();
  EXPECT_EQ(manager->actionCounter - before, 10u);
}

TEST_F(FrameStepTest, AStoppedObjectRaisesEvent16ButRunsNoScriptStep) {
  kit::ScriptBuilder effects;
  // The two interrupts add amounts of different size to the same position, so one number tells
  // which ran: a stopped frame adds 1 from event 16, a running frame adds 1 + 1000. The label and
  // goto keep the action from ending.
  effects.Action("Count")
      .Interrupt(16)
      .Command(1003, {1})
      .EndInterrupt()
      .Interrupt(3)
      .Command(1003, {1000})
      .EndInterrupt()
      .Label(0)
      .Cell("x", 1)
      .Goto(0)
      .End();
  PlaceEffects(effects);
  world.Start();
  OBJ_CBase* e = Effect("Count");
  world.Idle(2);
  const int32_t x = e->posX;
  const uint32_t frame = e->actionFrame, ticks = e->actionTicks, frames = e->frameCount;
  // Two steps take the count from 3 to 1, and during both the action frame stands still while the
  // tick and frame counts go on.
  e->stopFrames = 3;
  world.Idle(2);
  EXPECT_EQ(e->posX, x + 2);
  EXPECT_EQ(e->actionFrame, frame);
  EXPECT_EQ(e->actionTicks, ticks + 2);
  EXPECT_EQ(e->frameCount, frames + 2);
  EXPECT_EQ(e->stopFrames, 1);
  // The first of these steps is entered with a stop count of 1 and already runs the script, which
  // is why both steps add 1001.
  world.Idle(2);
  EXPECT_EQ(e->posX, x + 2 + 2 * 1001);  // running again
}

TEST_F(FrameStepTest, PoisonTakesItsDamageEvery60FramesAndAHitOnTheOpponentEndsIt) {
  world.Start();
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  OBJ_CCharBase* f = world.Fighter(0);
  // A timer of 120 holds two intervals of 60, so 2 * 50 = 100 health is lost. The five frames
  // beyond it show that no third portion follows and that the timer rests at 0.
  f->poisonTimer = 120;
  f->poisonDamage = 50;
  world.Idle(125);
  EXPECT_EQ(f->GetHealth(), f->GetMaxHealth() - 100);
  EXPECT_EQ(f->poisonTimer, 0);

  f->poisonTimer = 100;
  f->poisonDamage = 50;
  world.Idle(3);
  // The flag goes on the opponent, not on the poisoned fighter. One step later the timer reads -1,
  // which sets this end apart from the 0 of a poison that ran out.
  world.Fighter(1)->stateFlags |= OBJ_CBase::kStateHitReaction;
  const int32_t health = f->GetHealth();
  world.Idle(1);
  EXPECT_EQ(f->poisonTimer, -1);
  EXPECT_EQ(f->poisonDamage, 0);
  // A whole interval passes, so poison that was still running would have shown as lost health.
  world.Idle(60);
  EXPECT_EQ(f->GetHealth(), health);
}

TEST_F(FrameStepTest, TheAfterimageRingWrapsAndHoldsTheLast20PreDraws) {
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  // The index moves on before a record is written: 19 frames fill entries 1 to 19, and entry 0
  // stays invalid until the 20th frame wraps round to it.
  world.Idle(19);
  EXPECT_EQ(f->afterimageIndex, 19u);
  EXPECT_EQ(f->afterimages[0].valid, 0u);
  world.Run("6*1");
  EXPECT_EQ(f->afterimageIndex, 0u);
  for (const AfterimageRecord& r : f->afterimages) EXPECT_EQ(r.valid, 1u);
  // Entry 0 is now the newest record, so it must match the fighter's present position and frame
  // count.
  EXPECT_EQ(f->afterimages[0].x, f->GetWorldPosX());
  EXPECT_EQ(f->afterimages[0].frame, f->frameCount);
}

TEST_F(FrameStepTest, AHeatActionCostsHeatAndEveryActionBeginSetsTheWindShares) {
  // Each case starts with 8000 heat. Flag 0x1 alone costs 5000 and leaves 3000, 0x81 costs half of
  // that and leaves 5500, and 0x80 without 0x1 costs nothing. The abyss mode charges the same as
  // versus.
  struct {
    uint32_t flags;
    uint32_t mode;
    int32_t heat;
  } cases[] = {{0x1, kModeVersus, 3000}, {0x81, kModeVersus, 5500}, {0x1, kModeAbyss, 3000}, {0x80, kModeVersus, 8000}};
  for (const auto& c : cases) {
    BattleWorld w;
    w.Start();
    GAME_GetGameWork().GameMode = c.mode;
    OBJ_CCharBase* f = w.Fighter(0);
    f->heatGauge = 8000;
    f->modelMaterial[2] = 7;  // the special material's colours last one action
    f->RequestActionForced(Name("CmnActJumpPre"));
    // Or-ed into the request already pending, so the flags it holds are kept.
    f->pendingRequest.flags |= c.flags;
    w.Step();
    EXPECT_EQ(f->actionName, Name("CmnActJumpPre"));
    EXPECT_EQ(f->heatGauge, c.heat) << c.flags << " " << c.mode;
    if (c.flags & 1) {
      EXPECT_GE(f->flashWhite, 4);
    }
    EXPECT_EQ(f->windRateX, 100);
    EXPECT_EQ(f->ownWindCrouchRate, 20);
    EXPECT_EQ(f->modelMaterial[2], 0u);
  }
  BattleWorld w;
  w.Start();
  // The counterpart to the fighters above: an object created by a fighter's action keeps wind
  // shares of 0.
  w.Fighter(0)->RequestActionForced(Name(kit::kTestSpawnerAction));
  w.Idle(4);
  OBJ_CBase* effect = w.Fighter(0)->lastCreated.Get();
  // An assert and not an expect, because the lines after it dereference the pointer.
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->windRateX, 0);
  EXPECT_EQ(effect->ownWindRateX, 0);
}

// A collision file naming the images (and a kind-6 offset box when asked).
kit::Bytes CellFile(std::vector<std::string> images, bool offsetBox = false) {
  kit::JonFile file;
  file.images = std::move(images);
  // Boxes are held in one list per kind, so reaching kind 6 takes seven lists.
  file.boxes.resize(offsetBox ? 7 : 1);
  if (offsetBox) file.boxes[6].push_back(kit::JonBox{0, kit::JonRect{-10, -20, 0, 0}});
  return kit::WriteJonbin(file);
}

TEST_F(FrameStepTest, CellsFindTheirCollisionFileIgnoringCaseAndNullAndKeepAreExact) {
  kit::ScriptBuilder actions;
  actions.Action("CmnActStand")
      .Cell("NULL", 1)
      .Cell("null", 1)
      .Cell("abc", 1)
      .Cell("keep", 1)
      .Cell("missing", 1)
      .Cell("body", 32767)
      .End();
  PlaceFighterActions(actions);
  world.Place(83, kit::WritePac({{"NULL.jonbin", CellFile({"n.bmp"})},
                                 {"Abc.JONBIN", CellFile({"x.bmp"})},
                                 {"body.jonbin", CellFile({"x.bmp"})}}));
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  // One entry per one-frame cell. "NULL" is an ordinary name and finds its file, while "null"
  // clears the collision, although NULL.jonbin would match it if case were ignored. "abc" finds
  // Abc.JONBIN, and both "keep" and the name without a file leave that one in place.
  const char* expected[] = {"NULL.jonbin", "", "Abc.JONBIN", "Abc.JONBIN", "Abc.JONBIN", "body.jonbin"};
  for (const char* name : expected) {
    world.Step();
    EXPECT_STREQ(f->collisionName.c_str(), name) << f->currentSpriteName.c_str();
  }
}

TEST_F(FrameStepTest, ImagesAreLookedUpAsHipInThePlayersSpriteSet) {
  kit::ScriptBuilder actions;
  actions.Action("CmnActStand").Cell("images", 32767).End();
  PlaceFighterActions(actions);
  kit::HipImage image;
  image.width = image.height = 4;
  image.format = 1;
  image.pixels.assign(16, 1);
  const kit::Bytes hip = kit::WriteHip(image);
  // The order matters, as the test expects positions in this list. first.hip takes position 0, so
  // a found image never reads like the 0 of a missing one. "a.bmp.bmp" loses only its last
  // extension and finds a.bmp.hip at 1, "A.BMP" finds A.hip at 2, and "a.png" is found under its
  // own name at 3.
  world.Place(80, kit::WritePac({{"first.hip", hip}, {"a.bmp.hip", hip}, {"A.hip", hip}, {"a.png", hip}}));
  world.Place(83, kit::WritePac({{"images.jonbin", CellFile({"a.bmp.bmp", "A.BMP", "a.png", "b.bmp"})}}));
  world.Start();
  world.Step();
  OBJ_CCharBase* f = world.Fighter(0);
  const uint32_t shared = BATTLE_CObjectManager::GetInstance()->spriteSets[0].sharedListIndex;
  EXPECT_EQ(f->cellTextureInfo[0], 1u);
  EXPECT_EQ(f->cellTextureInfo[1], 2u);
  EXPECT_EQ(f->cellTextureInfo[2], 3u);
  EXPECT_EQ(f->cellTextures[0], shared);
  EXPECT_EQ(f->cellTextureInfo[3], 0u);  // not registered
  EXPECT_EQ(f->cellTextures[3], 0u);
}

TEST_F(FrameStepTest, ACellUsesAtMostEightImagesAndAFileListingMoreIsRefusedWithoutHarm) {
  kit::ScriptBuilder actions;
  actions.Action("CmnActStand").Cell("eight", 1).Cell("nine", 32767).End();
  PlaceFighterActions(actions);
  std::vector<std::string> eight, nine;
  for (int i = 0; i < 9; ++i) (i < 8 ? eight : nine).push_back("i" + std::to_string(i) + ".bmp");
  // The loop gave this list only i8, so putting the other eight in front makes nine names, one
  // above the limit.
  nine.insert(nine.begin(), eight.begin(), eight.end());
  world.Place(83, kit::WritePac({{"eight.jonbin", CellFile(eight)}, {"nine.jonbin", CellFile(nine)}}));
  world.Start();
  world.Step();
  OBJ_CCharBase* f = world.Fighter(0);
  EXPECT_EQ(f->collision.GetImageNameCount(), 8);
  world.Step();
  EXPECT_EQ(f->collision.GetImageNameCount(), 0);  // the reader refuses the file
  // The cell still begins under its own name, and the count of 0 shows that the eight images of
  // the cell before it are not left behind.
  EXPECT_STREQ(f->currentSpriteName.c_str(), "nine");
}

TEST_F(FrameStepTest, TheOffsetBoxShiftsThePositionAndTheNextCellTakesItBack) {
  kit::ScriptBuilder actions;
  actions.Action("CmnActStand").Cell("plain", 1).Cell("shifted", 1).Cell("plain", 32767).End();
  PlaceFighterActions(actions);
  world.Place(83, kit::WritePac({{"shifted.jonbin", CellFile({"x.bmp"}, true)}, {"plain.jonbin", CellFile({"x.bmp"})}}));
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  world.Step();  // the action begins, which clears the offset bits
  f->typeFlags |= 0xC000;
  f->charStateFlags &= ~0x80000000u;  // lifted by the box, the standing fighter must not fall
  // The base is taken while the plain cell is showing. The box corner at -10, -20 then moves the
  // object the opposite way at 1000 position units per box unit, giving +10000 and +20000.
  const int32_t x = f->posX, y = f->posY;
  world.Step();
  EXPECT_EQ(f->posX, x + 10000);
  EXPECT_EQ(f->posY, y + 20000);
  EXPECT_EQ(f->collision.GetOffsetX(), 10);
  world.Step();
  // The shift is taken back in full; any remainder would make the object drift with every shifted
  // cell.
  EXPECT_EQ(f->posX, x);
  EXPECT_EQ(f->posY, y);
  EXPECT_EQ(f->cellOffsetX, 0);
}

TEST_F(FrameStepTest, AStoppedObjectStillCountsItsFrameAndItsStopIndependentCounters) {
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  world.Step();
  f->stopFrames = 10;
  f->flashWhite = f->flashWhiteAlt = f->flashRed = 5;
  f->subColor.redStep = 10;
  f->subColor.colourAnimOn = 1;
  // Two steps of -10 would take a full alpha of 255 down to 235, so an alpha still at 0xFF proves
  // that the main colour stood still.
  f->mainColor.alphaStep = -10;
  const uint32_t frames = f->frameCount;
  world.Idle(2);
  EXPECT_EQ(f->frameCount, frames + 2);
  EXPECT_EQ(f->stopFrames, 8);
  EXPECT_EQ(f->flashWhite, 3);
  EXPECT_EQ(f->flashRed, 3);
  EXPECT_EQ(f->flashWhiteAlt, 5);
  EXPECT_EQ(f->subColor.red, 20);            // steps while stopped
  EXPECT_EQ(f->mainColor.GetColor() >> 24, 0xFFu);  // does not
}

// The fifth glow (16 frames from command 23150) counts down every frame, stopped or not;
// an action begin clears its colour and leaves its count running.
TEST_F(FrameStepTest, TheCustomGlowCountsDownWhileStoppedAndAnActionBeginClearsItsColour) {
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  world.Step();
  f->Command23150(0xFF203040u);
  EXPECT_EQ(f->glowCustom, 16);
  EXPECT_EQ(f->glowCustomColor, 0xFF203040u);
  f->stopFrames = 10;
  world.Idle(2);
  EXPECT_EQ(f->glowCustom, 14);
  EXPECT_EQ(f->glowCustomColor, 0xFF203040u);
  // The stop is lifted so that the requested action can begin in the next step.
  f->stopFrames = 0;
  f->RequestActionForced(Name("CmnActJumpPre"));
  world.Step();
  EXPECT_EQ(f->actionName, Name("CmnActJumpPre"));
  EXPECT_EQ(f->glowCustomColor, 0u);
  // 16 less two stopped frames is 14, and the step that begins the action takes one more.
  EXPECT_EQ(f->glowCustom, 13);
}

TEST_F(FrameStepTest, LandingBouncesByItsPercentage) {
  for (int32_t bounce : {50, -1}) {
    BattleWorld w;
    w.Start();
    OBJ_CCharBase* f = w.Fighter(0);
    w.Idle(1);  // past the stand's begin, which stops all movement
    // At -8000 a frame, a height of 1000 is crossed in the first step. A bounce of 50 turns the
    // speed into 8000 * 50 / 100 = 4000 upwards, while a negative bounce leaves it as it was.
    f->posY = 1000;
    f->charStateFlags &= ~0x80000000u;  // put in the air by hand, the standing fighter must not fall
    f->velocityY = -8000;
    f->landingBounce = bounce;
    w.Idle(2);
    EXPECT_EQ(f->velocityY, bounce < 0 ? -8000 : 4000) << bounce;
  }
}

TEST_F(FrameStepTest, PushBackDecaysOnTheGroundAndHalfOfItMovesAnObjectInTheAir) {
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  // Far away, so that the opponent has no part in the measured movement.
  world.Fighter(1)->posX = 1000000;
  f->pushVelocity = 10000;
  int32_t x = f->posX;
  // The push loses its tenth before it moves the object: 10000 becomes 9000, and 9000 is also the
  // distance covered in that step.
  for (int32_t expected : {9000, 8100, 7290}) {
    world.Step();
    EXPECT_EQ(f->posX - x, expected);
    EXPECT_EQ(f->pushVelocity, expected);
    x = f->posX;
  }
  // In the air the push moves the object by half, 5000 a step, and does not decay.
  f->posY = 50000;
  f->pushVelocity = 10000;
  for (int i = 0; i < 2; ++i) {
    world.Step();
    EXPECT_EQ(f->posX - x, 5000);
    EXPECT_EQ(f->pushVelocity, 10000);
    x = f->posX;
  }
}

TEST_F(FrameStepTest, AWindPushIsHeldThenDecaysAndOnTheGroundItAlsoLosesATenthEveryFrame) {
  kit::ScriptBuilder effects;
  effects.Action("Drift").Cell("x", 32767).End();
  PlaceEffects(effects);
  world.Start();
  OBJ_CBase* o = Effect("Drift");
  world.Step();
  o->posY = 100000;  // in the air
  o->windPushX = 10000;
  o->windPushHold = 2;
  // The hold of 2 keeps the push whole for two steps; after that it loses a tenth each step, from
  // 10000 to 9000 to 8100.
  for (int32_t expected : {10000, 10000, 9000, 8100}) {
    world.Step();
    EXPECT_EQ(o->windPushX, expected);
  }
  EXPECT_EQ(o->windPushHold, 0);
  o->posY = 0;
  world.Step();
  EXPECT_EQ(o->windPushX, 6561);  // 10 % on the ground, 10 % more without a hold
  // With a hold only the ground's tenth is lost: 6561 * 9 / 10 is 5904.9, cut to 5904.
  o->windPushHold = 5;
  world.Step();
  EXPECT_EQ(o->windPushX, 5904);
  EXPECT_EQ(o->windPushHold, 4);

  // In a hit reaction whose attack carries word 63 the pushes and their hold are cleared.
  o->stateFlags |= OBJ_CBase::kStateHitReaction;
  // The values going in are 5904, 300 and a hold of 4, so zeros after a single step can only come
  // from clearing, not from decay.
  o->receivedAttack.words[63] = 1;
  o->windPushOwnX = 300;
  world.Step();
  EXPECT_EQ(o->windPushX, 0);
  EXPECT_EQ(o->windPushOwnX, 0);
  EXPECT_EQ(o->windPushHold, 0);
}

}  // namespace
