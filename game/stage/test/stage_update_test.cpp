// The active stage's frame read back without a GPU: its render commands, clock, ambient
// volume, node events and motions; the per-class answers, lens flares and gate smoke.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/camera.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_factory.h"
#include "game/stage/bg_stages.h"
#include "game/stage/stage_events.h"
#include "game/stage/test/stage_fixture.h"
#include "tools/kit/dds.h"
#include "tools/kit/evt.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace {

using kit::Evt;

// Every sample 204 of 255: 80 % wherever the camera is.
class EightyPercentStage : public BG_CBase {
 public:
  const uint8_t* GetVolumeGrid() const override {
    // With equal samples, interpolation between them gives the same value at any position: 204 /
    // 255 is 80 %. The tests can then predict sound volumes without placing the camera.
    static const uint8_t kGrid[kVolumeGridSize] = {204, 204, 204, 204, 204, 204, 204, 204, 204, 204, 204, 204,
                                                   204, 204, 204, 204, 204, 204, 204, 204, 204, 204, 204, 204};
    return kGrid;
  }
};

// One node of two bones whose event reacts to the fighters and plays, at frame 1, a spark at
// "bone 2" (one past the last), a gust at half the ambient level, and two actions naming
// entries the event does not have. A motion file colours material 0 when chosen.
kit::Bytes EventStagePack() {
  // Builds a stage whose parts refer to each other by name: the model's item "node_event" names
  // the event file, and the event's table 1 names the motion file "panel_colour". Renaming one
  // side breaks the link, so change both together.
  kit::MuaFile model;
  model.items = {"node_event"};
  model.materials.resize(1);
  kit::MuaSkeleton skeleton;
  skeleton.word2 = 0;
  skeleton.nodes.resize(2);
  // Only bone 0 gets an offset here. A particle at (10, 20, 30) therefore proves that bone 0 was
  // used.
  skeleton.nodes[0].floats[0] = 10, skeleton.nodes[0].floats[1] = 20, skeleton.nodes[0].floats[2] = 30;
  skeleton.nodes[0].frameCount = 10;
  model.skeletons = {skeleton};
  kit::MuaMesh mesh;
  mesh.name = "Panel";
  mesh.parts.push_back({0, {}});
  model.meshes = {mesh};

  kit::EvtFile event;
  // Each of these tables holds one name, so index 0 is the only one that resolves. The commands
  // below use 5 and 3 on purpose as indices that name nothing.
  event.tables[1] = {"panel_colour"};
  event.tables[2] = {"spark"};
  event.tables[3] = {"gust"};
  // The first Evt(13) to Evt(14) group tests the fighters and sets bit 4; the second tests bit 4
  // and selects motion 0. The groups stand before Evt(3, {1}), the step to frame 1, so they do not
  // depend on the sounds and particles after it. The closing Evt(3, {1000}) lies far beyond the
  // few frames a test runs.
  event.commands = {Evt(1),  // an empty settings block: the timeline starts after it
                    Evt(13, {5, uint32_t(-1), 1, 0}), Evt(23, {4}),      Evt(14),
                    Evt(13, {8, 4, 0, 0}),             Evt(6, {0}),       Evt(14),
                    Evt(3, {1}),                       Evt(7, {0, 2}),    Evt(8, {0, 50, 12}),
                    Evt(7, {5, 0}),                    Evt(8, {3, 10}),   Evt(3, {1000})};
  kit::MmotFile colour;
  colour.bones.resize(1);
  colour.tracks.push_back({1, "panel", {0}, 0});
  colour.colourTracks.push_back({{{1, 0, 0, 1}}, 1});

  kit::StageModelPack pack;
  pack.model = {"event.MUA", kit::WriteMua(model)};
  pack.events = {{"node_event", kit::WriteEvt(event)}};
  pack.motions = {{"panel_colour", kit::WriteMmot(colour)}};
  return kit::WriteStageModelPack(pack);
}

// Drops the payloads so that a whole frame's command order can be compared in one assertion, which
// prints both sequences when they differ.
std::vector<uint32_t> Opcodes(const std::vector<RecordedCommand>& commands) {
  std::vector<uint32_t> out;
  for (const RecordedCommand& c : commands) out.push_back(c.opcode);
  return out;
}

// Adds to the stage fixture a one-call frame step and a stage with a node event. Tests change the
// fixture's battle and effects objects between frames and then read back what the stage recorded.
class StageUpdate : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // Makes the spark count as a loaded effect. The gate smoke tests register their own names, or
    // leave them out to get smoke that does not start.
    effects.templates.push_back("spark");
    eventPack = EventStagePack();
  }
  // Runs one update and returns the commands recorded for it. The matrix pool is emptied first, so
  // that reservations from earlier frames do not use up the room this frame's nodes need.
  std::vector<RecordedCommand> Frame(BG_CBase* stage) {
    NewFrame();
    VX_MatrixPool::Get().Clear();
    stage->Update();
    return Take();
  }
  VX_CModelInstance* Instance(BG_CBase* stage) { return VX_ModelObjTable::Get().Get(stage->modelInstanceHandle); }
  // Loads the event pack into a stage made by the given factory, or into the 80 % stage when it is
  // null. The default factory lives only until this function returns.
  BG_CBase* EventStage(VX_TaskNodeFactory* factory = nullptr) {
    VX_TaskNodeFactoryOf<EightyPercentStage> eighty;
    BG_CBase* stage = Load(factory ? factory : &eighty, &eventPack);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // so cannot stand in a function that returns a pointer.
    EXPECT_EQ(loaded, 1);
    return stage;
  }

  kit::Bytes eventPack;
};

TEST_F(StageUpdate, AnInactiveStageDoesNothing) {
  BG_CBase* stage = LoadStage(0);
  stage->active = 0;
  // Calls Update directly instead of Frame because the return value is checked as well.
  EXPECT_EQ(stage->Update(), 0u);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(stage->frameCount, 0u);
}

TEST_F(StageUpdate, TheFrameDrawsTheModelThenComposesGlow) {
  BG_CBase* stage = LoadStage(0);
  // The copy, the extraction ending in one quad, two passes of two quads each, and the final
  // composition: 21 commands with 1 + 4 + 1 = 6 quads.
  const std::vector<uint32_t> glowTail = {kCmdCopyToPostEffect, kCmdBeginPostEffect, kCmdEndPostEffect, kCmdClearDepth,
                                          kCmdBeginPostEffect, kCmdClearDepth, kCmdMultiTexSprite,
                                          // pass 0, then pass 1 (glow switch 1)
                                          kCmdBeginPostEffect, kCmdClearDepth, kCmdMultiTexSprite, kCmdBeginPostEffect,
                                          kCmdClearDepth, kCmdMultiTexSprite, kCmdBeginPostEffect, kCmdClearDepth,
                                          kCmdMultiTexSprite, kCmdBeginPostEffect, kCmdClearDepth, kCmdMultiTexSprite,
                                          kCmdEndPostEffect, kCmdMultiTexSprite};
  // The frame's head has four commands, with the colour clear at index 2 and the model at index 3.
  // Other tests here read commands[3] as the model draw, so a change to the head moves their index
  // too.
  std::vector<uint32_t> expected = {kCmdBeginPostEffect, kCmdEndPostEffect, kCmdClearColor, kCmdModel};
  expected.insert(expected.end(), glowTail.begin(), glowTail.end());
  std::vector<RecordedCommand> commands = Frame(stage);
  EXPECT_EQ(Opcodes(commands), expected);
  EXPECT_EQ(stage->frameCount, 1u);
  const auto& clear = commands[2].As<VX_StatePayload>();
  EXPECT_EQ(clear.layer, 0u);
  EXPECT_EQ(clear.placement, 0x1000000u);
  // Two glow textures (6 and 7) composed on layer 29 with the glow alpha.
  const auto& compose = commands.back().As<VX_MultiTexSpritePayload>();
  EXPECT_EQ(compose.shader, 50u);
  EXPECT_EQ(compose.layer, 29u);
  EXPECT_EQ(compose.color, 0x7FFFFFFFu);
  EXPECT_EQ(compose.flags, 0x120001u);
  EXPECT_EQ(compose.stageCount, 2u);
  // List ids are 100 plus the post-effect target: 106 is target 6 and 107 is target 7, just as the
  // shadow map's 100 is target 0.
  EXPECT_EQ(commands.back().After<VX_MultiTexStagePayload>()[0].list, 106u);
  EXPECT_EQ(commands.back().After<VX_MultiTexStagePayload>()[1].list, 107u);
  // The blur weights lead the pass matrix and add up to one half.
  const auto& blur = commands[13].As<VX_MultiTexSpritePayload>();
  EXPECT_EQ(blur.shader, 43u);
  EXPECT_NEAR(blur.world.m[0] + blur.world.m[1] + blur.world.m[2] + blur.world.m[3], 0.5f, 1e-6f);
  EXPECT_GT(blur.world.m[0], blur.world.m[3]);
  EXPECT_EQ(blur.world.m[4], 0.0f);

  // Without the colour clear the frame starts from a copy of the existing picture and clears depth
  // alone. The head is then one command shorter, which puts the model at index 2.
  stage->clearMode = 0;
  commands = Frame(stage);
  EXPECT_EQ(commands[0].opcode, kCmdCopyToPostEffect);
  EXPECT_EQ(commands[0].As<VX_StatePayload>().placement, 0x2000000u);
  EXPECT_EQ(commands[1].opcode, kCmdClearDepth);
  EXPECT_EQ(commands[2].opcode, kCmdModel);

  // A value of 1 turns the glow off, while 0 leaves it to the stage. clearMode is still 0, so the
  // three commands left are the copy, the depth clear and the model.
  GAME_GetGameWork().Display.LightBloom = 1;
  EXPECT_EQ(Frame(stage).size(), 3u) << "glow off in the display settings";
}

TEST_F(StageUpdate, OnlyGlowSwitchTwoRunsOnePassAndComposesNothing) {
  BG_CBase* stage = LoadStage(0);
  // Assigned rather than or-ed, so that the switches the record was loaded with are gone and the
  // one under test stands alone.
  stage->record->flags = 0x40;
  const std::vector<RecordedCommand> commands = Frame(stage);
  int quads = 0;
  // The comparison adds 0 or 1. The result is 1 + 2 = 3, against six quads in a frame with two
  // passes and a composition.
  for (const RecordedCommand& c : commands) quads += c.opcode == kCmdMultiTexSprite;
  EXPECT_EQ(quads, 3) << "the extraction and one pass of two quads";
  EXPECT_EQ(commands.back().opcode, kCmdEndPostEffect);
  stage->record->flags = 0;
  // The four are the head of the frame: begin and end of the post effect, the colour clear and the
  // model.
  EXPECT_EQ(Frame(stage).size(), 4u) << "no switch: no glow at all";
  stage->record->flags = 0x10;
  EXPECT_EQ(Frame(stage).back().As<VX_MultiTexSpritePayload>().shader, 45u) << "one texture";
}

TEST_F(StageUpdate, TheModelDrawCarriesShadeColourLayersAndTheShadowMap) {
  BG_CBase* stage = LoadStage(4);  // BG_CChurch: tint 0xFFD0D0E1, shade (0, 2, -1) at 0.8
  stage->colour = 0xFF808080;
  stage->position = {1, 2, 3};
  stage->followCameraX = 1;
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->zoom = 1.5f;
  // The battle camera reaches its view camera through a handle, so the view has to be in the
  // camera list before SetTarget is given that handle.
  VX_CameraList::Get()->Create(2);
  VXSTEAM_CCameraFactory cameras;
  uint32_t handle = 0;
  VX_CameraList::Get()->Add(&cameras, &handle);
  VX_CameraList::Get()->Get(handle)->eye = {100, 50, -320};
  camera->SetTarget(&handle);
  const std::vector<RecordedCommand> commands = Frame(stage);
  ASSERT_EQ(commands[3].opcode, kCmdModel);
  const auto& p = commands[3].As<VX_ModelPayload>();
  EXPECT_EQ(p.modelId, stage->modelHandle);
  EXPECT_EQ(p.instanceId, stage->modelInstanceHandle);
  EXPECT_EQ(p.layer, 7u);
  EXPECT_EQ(p.translucentLayer, 29u);
  // The stage's own x of 1 plus the camera's 100. The y stays 2 although the eye is at 50, since
  // only x follows.
  EXPECT_EQ(p.translation[0], 101.0f) << "follows the camera's x";
  EXPECT_EQ(p.translation[1], 2.0f);
  EXPECT_EQ(p.frame, 1u);
  ASSERT_EQ(p.colorCount, 1u);
  // Each channel is cut to a whole number: 0xD0 x 0x80 / 255 is 208 x 128 / 255 = 104.4, giving
  // 0x68, and 0xE1 gives 112.9, so 0x70. Rounding would turn the last one into 0x71.
  EXPECT_EQ(p.colors[0], 0xFF686870u) << "tint x stage colour / 255 per channel";
  EXPECT_EQ(p.exScale.x, 4096.0f * 1.5f);
  EXPECT_EQ(p.exScale.y, 3072.0f * 1.5f);
  EXPECT_NEAR(p.exScale.w, 66.6667f, 1e-3f);
  EXPECT_EQ(p.exAngle.y, 2.0f);
  EXPECT_EQ(p.exAngle.z, -1.0f);
  EXPECT_EQ(p.exAngle.w, 0.8f);
  // The override record lies in the payload bytes directly after the fixed part. Stopping here
  // when there is none keeps the cast below from reading past the end.
  ASSERT_EQ(p.overrideCount, 1u);
  const auto* shadow = reinterpret_cast<const VX_ModelOverride*>(commands[3].payload.data() + sizeof(VX_ModelPayload));
  EXPECT_EQ(shadow->type, 0u);
  EXPECT_EQ(shadow->shader, 3u);
  EXPECT_EQ(shadow->textureCount, 1u);
  EXPECT_EQ(shadow->listIds[0], 100u) << "post-effect target 0";
  EXPECT_EQ(shadow->stageTypes[0], 14u);
  // The camera list is shared by the whole process, so this test's camera must not stay in it for
  // the next one.
  VX_CameraList::Get()->Clear();
}

TEST_F(StageUpdate, TheAmbientVolumeFollowsTheCameraOverTheGrid) {
  BG_CBase* stage = LoadStage(1);  // BG_CMain_Daylight: 224 224 224 192 144 96
  uint32_t list = 5;
  SetSoundRoutingEntry(GetSoundRouting(), &list, 22);
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  struct Case {
    int32_t x, y;
    uint32_t volume;
  };
  const Case cases[] = {{1280, 0, 37}, {1500, 0, 37}, {1500, 9000, 37}, {0, 700, 81}, {-5000, 0, 87}, {-256, 100, 87}};
  // The six samples of a row lie 512 apart from x -1280 to 1280. At x 0 the camera is halfway
  // between 224 and 192, so 208 / 255 = 81.6 gives 81; at -256 it is exactly on a 224, which gives
  // 87. Beyond the ends the outer sample holds: 96 / 255 gives 37 at x 1500.
  for (const Case& c : cases) {
    camera->x = c.x, camera->y = c.y;
    effects.Clear();
    Frame(stage);
    EXPECT_EQ(stage->ambientVolume, c.volume) << c.x << "," << c.y;
    ASSERT_EQ(effects.listVolumes.size(), 1u);
    // The division lets a list volume go above 100, and the fraction is cut: 37 / 0.75 = 49.3
    // becomes 49, while 87 / 0.75 is 116.
    EXPECT_EQ(effects.listVolumes[0], uint32_t(float(c.volume) / 0.75f));
  }
  EXPECT_EQ(LoadStage(0)->GetVolumeGrid(), nullptr);
  // LoadStage(0) on the line above has just put its stage at the back of the fixture's list, so
  // this must come before another load.
  BG_CBase* base = stages.back().get();
  Frame(base);
  EXPECT_EQ(base->ambientVolume, 100u) << "no grid: full volume";
}

TEST_F(StageUpdate, AHaltedBattleOrAStoppedWorldFreezesTheStageButItStillDraws) {
  BG_CBase* stage = EventStage();
  Frame(stage);
  // Taken after one running frame, so an unchanged value later shows that the node's own clock
  // stopped along with the stage's.
  const uint32_t frame = Instance(stage)->GetNodeInst(0)->word;
  battle.halted = true;
  effects.Clear();
  const std::vector<RecordedCommand> commands = Frame(stage);
  EXPECT_EQ(stage->frameCount, 1u);
  EXPECT_EQ(Instance(stage)->GetNodeInst(0)->word, frame);
  EXPECT_TRUE(effects.listVolumes.empty() && effects.particles.empty());
  EXPECT_EQ(commands[3].opcode, kCmdModel);
  // The battle is still halted here, so the count going from 1 to 2 is due to this switch alone.
  stage->animateWhileBusy = 1;
  Frame(stage);
  EXPECT_EQ(stage->frameCount, 2u) << "the extra scene's stage animates through a halt";
  battle.halted = false;
  // animateWhileBusy is still 1, which shows that it lifts a halt but not the manager's freeze.
  BATTLE_CBGManager::GetInstance()->flags = BATTLE_CBGManager::kFlagEffectsFrozen;
  Frame(stage);
  EXPECT_EQ(stage->frameCount, 2u) << "the main stage stops with the battle world";
  stage->variant = 2;
  Frame(stage);
  EXPECT_EQ(stage->frameCount, 3u) << "a finish backdrop does not";
  // The manager is a singleton, and a flag left set would freeze the stages of later tests.
  BATTLE_CBGManager::GetInstance()->flags = 0;
}

TEST_F(StageUpdate, NodeEventsPlayParticlesAndSoundsCheckedAgainstTheirLists) {
  BG_CBase* stage = EventStage();
  Frame(stage);
  // The spark at "bone 2" of a node of two bones: bone 0's offset, stage layers, main tag.
  ASSERT_EQ(effects.particles.size(), 1u) << "particle 5 names nothing";
  const PlayedParticle& spark = effects.particles[0];
  EXPECT_EQ(spark.how, "group");
  EXPECT_EQ(spark.name, "spark");
  // Bone index 2 is out of range for two bones, and the effect falls back to bone 0 instead of
  // being dropped.
  EXPECT_EQ(spark.block.position.x, 10.0f);
  EXPECT_EQ(spark.block.position.y, 20.0f);
  EXPECT_EQ(spark.block.position.z, 30.0f);
  EXPECT_EQ(spark.block.mask, 0x10000u);
  // The same two layers as the model draw: 7 for its opaque part and 29 for its translucent part.
  EXPECT_EQ(spark.block.layerBack, 7u);
  EXPECT_EQ(spark.block.layerFront, 29u);
  // The gust at 50 % of the 80 % ambience; sound 3 names nothing.
  EXPECT_EQ(effects.sounds, (std::vector<std::string>{"2/7 gust"}));
  // The command's 50 % of the ambient 80 gives 40; during the round call below a quarter of that
  // leaves 10.
  EXPECT_EQ(effects.playerVolumes, (std::vector<uint32_t>{40}));

  battle.roundCall = true;
  // The actions stand at frame 1 of the timeline, so a newly loaded stage is needed to play them
  // again.
  BG_CBase* quiet = EventStage();
  quiet->variant = 2;
  effects.Clear();
  Frame(quiet);
  EXPECT_EQ(effects.playerVolumes, (std::vector<uint32_t>{10})) << "a quarter while the round is called";
  EXPECT_EQ(effects.particles[0].block.mask, 0x40000u);
}

TEST_F(StageUpdate, ConditionsOnTheFightersSwitchTheNodeToItsMotionFile) {
  BG_CBase* stage = EventStage();
  VX_CModelInstance* instance = Instance(stage);
  // This index tells where the material takes its colours from. Comparing it with the value at
  // load shows whether a motion file has taken over.
  const int32_t ownColours = instance->GetMaterialInst(0)->first;
  Frame(stage);
  EXPECT_EQ(instance->GetMaterialInst(0)->first, ownColours);
  battle.present[1] = true;
  battle.fighterX[1] = -1000;  // the box is -1,000 < x <= 1,000
  Frame(stage);
  EXPECT_EQ(instance->GetMaterialInst(0)->first, ownColours) << "on the box's left edge: outside";
  battle.fighterX[1] = 1000;
  battle.fighterY[1] = 1;
  Frame(stage);
  EXPECT_EQ(instance->GetMaterialInst(0)->first, ownColours) << "above the top";
  // Height 0 is inside and 1 is outside, so the top edge belongs to the box, as does the right
  // edge at x 1000. One update is enough, because the command that sets the bit stands before the
  // one that tests it.
  battle.fighterY[1] = 0;
  Frame(stage);
  // Inside: the first condition sets bit 4, the second sees it and selects motion file 0,
  // whose colour track takes over the panel's material.
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(0);
  EXPECT_EQ(instance->GetMaterialInst(0)->first, int32_t(*file->GetNodeMap(kMapMaterialMotion, 0)));
  EXPECT_NE(instance->GetMaterialInst(0)->first, ownColours);

  // Undoes the takeover: the frame count returns to 0, the material reads the model's own colours
  // again, and the event's variables are cleared.
  stage->ResetModelMotions();
  EXPECT_EQ(stage->frameCount, 0u);
  EXPECT_EQ(instance->GetMaterialInst(0)->first, ownColours);
  auto* runner = dynamic_cast<KS_CEventInstance*>(instance->GetNodeInst(0)->script.get());
  EXPECT_EQ(runner->GetInt(7), 0) << "the event starts over";
}

TEST_F(StageUpdate, AFullMatrixPoolSkipsTheNode) {
  BG_CBase* stage = EventStage();
  // The node has two bones, so its request equals the capacity and is refused; room for two would
  // need a pool of at least three.
  VX_MatrixPool::Get().Init(2);  // a reservation must stay below the capacity
  NewFrame();
  stage->Update();
  EXPECT_EQ(Instance(stage)->GetNodeInst(0)->firstMatrix, VX_MatrixPool::kNone);
  EXPECT_EQ(Instance(stage)->GetNodeInst(0)->word, 0u) << "no pose was written";
  // The pool is shared, and with only two entries it would starve the nodes of later tests.
  VX_MatrixPool::Get().Init(1000);
}

TEST_F(StageUpdate, EachClassAnswersItsSwitches) {
  struct Case {
    int32_t id;
    int sprite, glow[4];
    float level;
    uint32_t tint;
    bool grid;
  };
  const Case cases[] = {{0, 0, {1, 1, 0, 0}, 0.7f, 0xFFFFFFFF, false},  {1, 0, {0, 1, 0, 0}, 0.8f, 0xFFDCDCDC, true},
                        {2, 0, {1, 1, 0, 0}, 0.6f, 0xFFC3C3C3, true},   {4, 1, {1, 1, 0, 0}, 0.8f, 0xFFD0D0E1, true},
                        {5, 0, {0, 1, 0, 0}, 0.6f, 0xFFFFFFFF, false},  {7, 0, {1, 1, 0, 0}, 0.8f, 0xFFFFFFFF, true},
                        {12, 1, {0, 1, 0, 0}, 0.9f, 0xFFFFFFFF, true},  {13, 0, {0, 1, 0, 0}, 0.9f, 0xFFFFFFFF, false},
                        {16, 0, {0, 1, 0, 0}, 0.6f, 0xFFE1E6E1, true},  {19, 1, {0, 1, 0, 0}, 0.0f, 0xFFFFFFFF, true},
                        {20, 0, {0, 1, 0, 0}, 0.7f, 0xFFFFFFFF, true},  {27, 0, {1, 1, 0, 0}, 0.7f, 0xFFFFFFFF, true}};
  for (const Case& c : cases) {
    BG_CBase* stage = LoadStage(c.id);
    EXPECT_EQ(stage->IsSpriteSwitchOn(), c.sprite) << c.id;
    // Gathered in switch order so that the loop below can name the switch that failed together
    // with the stage id.
    const int glow[4] = {stage->IsGlowSwitchOn0(), stage->IsGlowSwitchOn1(), stage->IsGlowSwitchOn2(),
                         stage->IsGlowSwitchOn3()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(glow[i], c.glow[i]) << c.id << " switch " << i;
    EXPECT_FLOAT_EQ(stage->GetShadeLevel(), c.level) << c.id;
    EXPECT_EQ(stage->GetTintColour(), c.tint) << c.id;
    EXPECT_EQ(stage->GetVolumeGrid() != nullptr, c.grid) << c.id;
  }
  // Classes that leave the sprite switch to the record follow it.
  for (int32_t id : {16, 27}) {
    BG_CBase* stage = LoadStage(id);
    // The table above expects 0 from both classes, so a 1 here comes from the record's flag.
    // Or-ing it in leaves the record's other flags as they were.
    stage->record->flags |= KS_StageParams::kSpriteSwitch;
    EXPECT_EQ(stage->IsSpriteSwitchOn(), 1) << id;
  }
  BG_CExtraFactory astral(4);
  BG_CBase* backdrop = Load(&astral);
  EXPECT_FALSE(backdrop->IsGlowSwitchOn0() || backdrop->IsGlowSwitchOn1() || backdrop->IsGlowSwitchOn2() ||
               backdrop->IsGlowSwitchOn3());
  VX_Vector3 shade;
  VX_Vector2 offset;
  BG_CBase* chinatown = LoadStage(8);
  chinatown->GetShadeVector(&shade);
  chinatown->GetShadeOffset(&offset);
  EXPECT_EQ(shade.x, 1.25f);
  EXPECT_EQ(offset.x, 5.0f);
  EXPECT_FLOAT_EQ(chinatown->GetGlowLevel(), 0.47f);
  // The alpha can differ per class: 210 here, while stage 0 composes with 0x7F, which is 127.
  EXPECT_EQ(chinatown->GetGlowAlpha(), 210u);
}

TEST_F(StageUpdate, AmbienceStartsOnlyOnStagesWithAnAmbientLoop) {
  uint32_t bank = 3, list = 4;
  // This pass has to run before the two routing entries are set, as it checks that without them no
  // loop starts.
  for (int32_t id : {0, 1, 2, 5, 27}) LoadStage(id)->StartAmbience();
  EXPECT_TRUE(effects.ambientPlays.empty()) << "no routing entries: nothing plays";
  SetSoundRoutingEntry(GetSoundRouting(), &bank, 9);
  SetSoundRoutingEntry(GetSoundRouting(), &list, 22);
  // The return value is 1 with or without an ambient loop, so it cannot tell the stages apart. The
  // recorded plays below do: two of the five stages play, both with the 3 stored as the bank.
  for (int32_t id : {0, 1, 2, 5, 27}) EXPECT_EQ(LoadStage(id)->StartAmbience(), 1u);
  EXPECT_EQ(effects.ambientPlays, (std::vector<uint32_t>{3, 3})) << "the night stage and the bascule";
}

// Gives the battle camera a view to aim the flare with and puts a flare texture in the file slot
// on request. Tests that need the flare call PutFlarePack before loading the stage.
class LensFlare : public StageUpdate {
 protected:
  void SetUp() override {
    StageUpdate::SetUp();
    VX_CameraList::Get()->Create(2);
    VXSTEAM_CCameraFactory cameras;
    uint32_t handle = 0;
    VX_CameraList::Get()->Add(&cameras, &handle);
    VX_CCamera* view = VX_CameraList::Get()->Get(handle);
    view->eye = {0, 100, -320};
    view->target = {0, 100, 0};
    view->aspect = 1280.0f / 768.0f;
    view->Update();
    BATTLE_CCamera::GetInstance()->SetTarget(&handle);
  }
  // The file slot and the camera list outlive the test, so both are emptied before the base
  // fixture is torn down.
  void TearDown() override {
    GAME_GetFileSlotTable()->Free(BG_CLensFlareStage::kFlareSlot);
    VX_CameraList::Get()->Clear();
    StageUpdate::TearDown();
  }
  void PutFlarePack() {
    kit::DdsImage image;
    image.width = image.height = 4;
    image.levels.push_back(kit::ArgbBytes(std::vector<uint32_t>(16, 0xFFFFFFFF)));
    const kit::Bytes pack = kit::WritePac({{"flare.dds", kit::WriteDds(image)}});
    // Store must come first: it sets the slot up for this many bytes, and GetBuffer then gives the
    // memory that the copy fills.
    GAME_GetFileSlotTable()->Store(BG_CLensFlareStage::kFlareSlot, uint32_t(pack.size()));
    std::memcpy(GAME_GetFileSlotTable()->GetBuffer(BG_CLensFlareStage::kFlareSlot), pack.data(), pack.size());
  }
  // Runs a full frame and keeps its sprite commands. Each call therefore also advances the stage
  // by a frame.
  std::vector<RecordedCommand> Sprites(BG_CBase* stage) {
    std::vector<RecordedCommand> out;
    for (const RecordedCommand& c : Frame(stage))
      if (c.opcode == kCmdSprite) out.push_back(c);
    return out;
  }
};

TEST_F(LensFlare, MonolithRowsAndTheFlareWithoutItsPack) {
  BG_CBase* empty = LoadStage(17);
  EXPECT_TRUE(Sprites(empty).empty()) << "slot 105 empty: no flare";
  PutFlarePack();
  // Loaded anew after the pack is in its slot; the first stage was loaded while the slot was empty
  // and drew no flare.
  auto* monolis = static_cast<BG_CLensFlareStage*>(LoadStage(17));
  struct Case {
    int32_t x, y;
    uint32_t alpha;
  };
  // y 0 reads the last stored row (all 0), y 1536 the first (all 255); in between the rows
  // blend: at y 384 the stored rows 5 (0) and 4 (127 at the sides) half each.
  const Case cases[] = {{0, 0, 0},      {0, 1536, 255},   {-1280, 1536, 255}, {1280, 768, 255}, {0, 768, 127},
                        {-1280, 384, 63}, {0, 384, 0},    {-1280, 512, 127},  {9999, -50, 0}};
  // Stored rows lie 256 apart, the last at y 0. So y 384 falls between rows 5 and 4, and half of
  // 127 is cut to 63, while y 512 hits row 4 exactly and gives 127. A camera outside the grid
  // reads its nearest edge: (9999, -50) counts as (1280, 0).
  for (const Case& c : cases) EXPECT_EQ(monolis->FlareAlpha(c.x, c.y), c.alpha) << c.x << "," << c.y;
  BATTLE_CCamera::GetInstance()->x = 0;
  BATTLE_CCamera::GetInstance()->y = 1536;
  const std::vector<RecordedCommand> sprites = Sprites(monolis);
  ASSERT_EQ(sprites.size(), 12u);
  EXPECT_EQ(sprites[0].As<VX_SpritePayload>().color0, 0xFFFFFFFFu);
  EXPECT_EQ(sprites[0].As<VX_SpritePayload>().layer, 29u);
  EXPECT_EQ(sprites[0].As<VX_SpritePayload>().blendMode, 2u);
  BATTLE_CCamera::GetInstance()->y = 0;
  // At alpha 0 the sprites are still recorded, with only the top byte of the colour gone, so the
  // number of commands does not depend on the camera.
  EXPECT_EQ(Sprites(monolis)[5].As<VX_SpritePayload>().color0, 0x00FFFFFFu);

  // This grid depends on the side: at the top it is full on the left and zero on the right, where
  // the other stage has 255 at both x -1280 and x 0.
  auto* bridge = static_cast<BG_CLensFlareStage*>(LoadStage(10));
  EXPECT_EQ(bridge->FlareAlpha(-1280, 1536), 255u);
  EXPECT_EQ(bridge->FlareAlpha(1280, 1536), 0u);
  EXPECT_EQ(bridge->FlareAlpha(-1280, 512), 127u);
}

TEST_F(StageUpdate, TheGateSmokeRestartsEachRoundAndHoldsStillWhileTheWorldStops) {
  // The smoke starts while the stage loads, so its effects have to be registered before LoadStage.
  for (const char* smoke : {"efbg_gatesmoke00", "efbg_gatesmoke01", "efbg_gatesmoke02"}) effects.templates.push_back(smoke);
  auto* gate = static_cast<BG_CGate_1*>(LoadStage(11));
  std::vector<std::string> started;
  for (const PlayedParticle& p : effects.particles) started.push_back(p.name + "@" + std::to_string(p.block.startDelay));
  EXPECT_EQ(started, (std::vector<std::string>{"efbg_gatesmoke01@0", "efbg_gatesmoke00@40", "efbg_gatesmoke00@80",
                                               "efbg_gatesmoke00@120", "efbg_gatesmoke00@160", "efbg_gatesmoke00@200",
                                               "efbg_gatesmoke02@0"}));
  EXPECT_EQ(effects.particles[6].x, 2000000);
  EXPECT_EQ(effects.particles[6].y, 100000);
  EXPECT_EQ(effects.particles[6].z, -1);
  EXPECT_EQ(effects.particles[0].block.flags, 1u);
  EXPECT_EQ(effects.particles[0].block.mask, 0x10000u);
  ASSERT_EQ(gate->smokeCount, 7u);
  // The first and last ids are kept to show that stepping goes through the groups in starting
  // order and that a new round replaces them.
  const uint32_t firstIds[2] = {gate->smokeIds[0], gate->smokeIds[6]};

  effects.Clear();
  gate->UpdateIfActive();
  ASSERT_EQ(effects.particles.size(), 7u);
  EXPECT_EQ(effects.particles[0].how, "step");
  EXPECT_EQ(effects.particles[6].id, firstIds[1]);
  effects.Clear();
  // The three reasons to hold still are tried one at a time, each of the first two undone before
  // the next. Nothing may be recorded in between, so one check after the last covers them all.
  BATTLE_CBGManager::GetInstance()->flags = BATTLE_CBGManager::kFlagEffectsFrozen;
  gate->UpdateIfActive();
  BATTLE_CBGManager::GetInstance()->flags = 0;
  battle.halted = true;
  gate->UpdateIfActive();
  battle.halted = false;
  gate->active = 0;
  gate->UpdateIfActive();
  EXPECT_TRUE(effects.particles.empty()) << "a stopped world, a halted battle or a hidden stage: still smoke";

  gate->CallRoundStartHook();
  // Seven kills of the old groups, then seven starts, so index 7 is the first new smoke. The stage
  // is still inactive here, which shows that the round hook does not depend on that.
  ASSERT_EQ(effects.particles.size(), 14u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(effects.particles[i].how, "kill");
  EXPECT_EQ(effects.particles[0].id, firstIds[0]);
  EXPECT_EQ(effects.particles[7].name, "efbg_gatesmoke01");
  // The count is back at 7 rather than 14: the new ids replace the old ones instead of being
  // added.
  EXPECT_EQ(gate->smokeCount, 7u);
  EXPECT_NE(gate->smokeIds[0], firstIds[0]);
}

// A smoke whose effect is not loaded has no group: the gate must not step or kill the
// group that the engine's first id (0) names, which belongs to some other owner.
TEST_F(StageUpdate, GateSmokeThatDidNotStartNamesNoGroup) {
  // No smoke name is registered here, yet the count is still 7: a smoke that did not start keeps
  // its place with the id 0xFFFFFFFF.
  auto* gate = static_cast<BG_CGate_1*>(LoadStage(11));
  ASSERT_EQ(gate->smokeCount, 7u);
  effects.Clear();
  gate->UpdateIfActive();
  gate->CallRoundStartHook();
  gate->UpdateIfActive();
  uint32_t touched = 0;
  for (const PlayedParticle& p : effects.particles) {
    // Start requests are passed over, since only steps and kills name an existing group.
    if (p.how != "step" && p.how != "kill") continue;
    ++touched;
    EXPECT_EQ(p.id, 0xFFFFFFFFu) << p.how;
  }
  // Seven steps, seven kills from the round hook and seven more steps. The exact total keeps the
  // test from passing just because no call was made.
  EXPECT_EQ(touched, 21u);
}

}  // namespace
