// What the battle's state hash walks after a step: the object manager with its round
// sequence and every object that is not free, the camera with the engine camera it
// drives, the stage manager, the fade layers, the UI objects the round sequence waits on,
// the two battle generators, the battle key controllers of sides 0 and 1, the replay
// frame, the mode's own record (lesson, training dummy, abyss run), and at frame 0 the
// debug parameters the battle reads.
#include <algorithm>
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_StateHash.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/camera.h"
#include "engine/core/random.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_state.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training/training_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr int kDebugParameters[] = {14, 15, 18, 22, 62, 65, 66, 69, 80, 81, 114, 156, 159, 160, 162, 163,
                                    243, 357, 358, 359, 360};

void VisitSequence(BATTLE_CStateVisitor& v, const BATTLE_CSequence& s) {
  v.Group("sequence");
  // Whether a challenger may break in is the mode's: a break-in is a cabinet's start press,
  // which reaches the battle outside the record (it shows in the phase words when it comes),
  // and a recorded versus battle differs from its playback only in this bit.
  v.U32("flags", s.flags & ~BATTLE_CSequence::kChallengerMayJoin);
  v.U32("flags2", s.flags2);
  v.I32("roundsToWin", s.roundsToWin);
  v.I32("roundNumber", s.roundNumber);
  v.I32s("roundWins", s.roundWins, 2);
  v.I32("roundTime", s.roundTime);
  v.I32("timer", s.timer);
  v.I32("secondsShown", s.secondsShown);
  v.I32("demoFrames", s.demoFrames);
  v.I32("phase", s.phase);
  v.I32("step", s.step);
  v.I32("roundWinner", s.roundWinner);
  v.I32("fightersStanding", s.fightersStanding);
  v.U32("challenger", s.challenger);
  v.I32("matchWinner", s.matchWinner);
  v.I32("stepFrames", s.stepFrames);
  v.U32("goSignal", s.goSignal);
  v.I32("announcement", s.announcement);
  v.I32("roundEndFrames", s.roundEndFrames);
}

void VisitBounds(BATTLE_CStateVisitor& v, const char* name, const BATTLE_CCamera::Bounds& b) {
  const int32_t words[6] = {b.left, b.right, b.top, b.bottom, b.width, b.height};
  v.I32s(name, words, 6);
}

void VisitVector(BATTLE_CStateVisitor& v, const char* name, const VX_Vector3& p) {
  v.F32(name, p.x);
  v.F32(name, p.y);
  v.F32(name, p.z);
}

void VisitCamera(BATTLE_CStateVisitor& v, const BATTLE_CCamera& c) {
  v.Group("camera");
  VisitBounds(v, "bounds", c.bounds);
  VisitBounds(v, "previousBounds", c.previousBounds);
  const int32_t words[] = {c.edgeLeft,   c.edgeRight,     c.x,           c.y,          c.width,       c.targetX,
                           c.targetY,    c.targetWidth,   c.speedX,      c.speedY,     c.speedWidth,  c.narrowingDelay,
                           c.zoomPerMille, c.outX,        c.outY,        c.outWidth,   c.leftEdge,    c.topEdge,
                           c.changeX,    c.changeY,       c.shakeTimer,  c.visibleLeft, c.visibleRight, c.visibleTop,
                           c.previousX,  c.previousY,     c.motionFrame, c.motionLength};
  v.I32s("words", words, sizeof words / sizeof words[0]);
  v.F32("heightOffsetChange", c.heightOffsetChange);
  v.U32("cameraHandle", c.cameraHandle);
  v.F32("zoom", c.zoom);
  v.U32("flags", c.flags);
  v.F32("shakeX", c.shakeX);
  v.F32("shakeY", c.shakeY);
  v.U32("motionId", c.motionId);
  v.F32("depthRatio", c.depthRatio);
  const BATTLE_CCamera::SlowZoom& z = c.slowZoom;
  VisitVector(v, "slowZoomTarget", z.target);
  VisitVector(v, "slowZoomCurrent", z.current);
  VisitVector(v, "slowZoomVelocity", z.velocity);
  const uint32_t zoomWords[6] = {z.started, z.hold, z.arrived[0], z.arrived[1], z.arrived[2], z.flags};
  v.U32s("slowZoomWords", zoomWords, 6);
  v.I32("slowZoomFrames", z.frames);
  v.F32("slowZoomRate", z.rate);
  v.U32("viewFlags", c.viewFlags);
  // The engine camera outlives the battle; its eye feeds the next frame's view and, with
  // its lens, the zoom. Its matrices and planes are made from these each frame.
  const VX_CCamera* engine = c.GetEngineCamera();
  v.U32("engineCamera", engine != nullptr);
  if (!engine) return;
  VisitVector(v, "eye", engine->eye);
  VisitVector(v, "target", engine->target);
  VisitVector(v, "up", engine->up);
  VisitVector(v, "eye2", engine->eye2);
  VisitVector(v, "target2", engine->target2);
  VisitVector(v, "up2", engine->up2);
  const float lens[4] = {engine->fov, engine->nearZ, engine->farZ, engine->aspect};
  for (float f : lens) v.F32("lens", f);
}

void VisitStageManager(BATTLE_CStateVisitor& v, const BATTLE_CBGManager& bg) {
  v.Group("stage");
  v.U32("flags", bg.flags & 0xFFFF);
  v.U32("currentVariant", bg.currentVariant);
  v.U32("requestedVariant", bg.requestedVariant);
  v.F32("brightness", bg.brightness);
}

void VisitFades(BATTLE_CStateVisitor& v) {
  v.Group("fades");
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
    const GAME_CFadeTask* layer = GAME_CFadeController::GetLayer(n);
    const uint32_t words[5] = {layer ? static_cast<uint32_t>(layer->duration) : 0,
                               layer ? static_cast<uint32_t>(layer->counter) : 0, layer ? layer->finished : 0,
                               layer ? layer->active : 0, layer ? layer->direction : 0};
    v.U32s("layer", words, 5);
  }
}

// The UI objects the battle reads: the announcement whose lifetime the round sequence
// waits on, with the objects it made (it goes once they have gone). Handles stay out: they
// name pool slots, which the screens before the battle decide.
void VisitAnnouncement(BATTLE_CStateVisitor& v, const BATTLE_CSequence& s) {
  v.Group("announcement");
  const GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  const uint32_t handle = static_cast<uint32_t>(s.announcementHandle);
  v.U32("alive", static_cast<uint32_t>(ui->IsObjectAlive(handle)));
  uint32_t family[GAME_CETCManager::kPoolSize];
  uint32_t members = 0;
  // Layer 0 in creation order: a child comes after its parent.
  for (const GAME_CETCObjParam* r = ui->First(GAME_CETCManager::kSceneLayer); r && members < GAME_CETCManager::kPoolSize;
       r = GAME_CETCManager::Next(r)) {
    bool member = r->handle == handle;
    for (uint32_t i = 0; i < members && !member; ++i) member = r->parentHandle == family[i];
    if (!member) continue;
    family[members++] = r->handle;
    const uint32_t words[6] = {r->entryIndex, r->frameCount, r->deleted, r->childCount,
                               static_cast<uint32_t>(r->pc), static_cast<uint32_t>(r->wait)};
    v.U32s("object", words, 6);
    v.I32s("labels", r->labels, GAME_CETCObjParam::kLabels);
    v.U32s("switches", r->switches, GAME_CETCObjParam::kLabels);
    v.I32s("loopCounters", r->loopCounters, GAME_CETCObjParam::kLabels);
  }
}

void VisitGenerators(BATTLE_CStateVisitor& v) {
  v.Group("random");
  for (uint32_t n = 0; n < 2; ++n) {
    if (n >= VX_Random::Count()) {
      v.U32("missing", n);
      continue;
    }
    const VX_MTRandom& g = VX_Random::GetTable()[n];
    v.U32s("state", g.StateWords(), VX_MTRandom::kStateWords);
    const uint32_t words[3] = {g.Countdown(), g.Cursor(), g.Seeded()};
    v.U32s("position", words, 3);
  }
}

void VisitKeys(BATTLE_CStateVisitor& v) {
  v.Group("keys");
  // By side: two peers of a network match may play one side from different pads.
  for (int side = 0; side < 2; ++side) {
    const GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControlerOfSide(side);
    if (!keys) {
      v.I32("missing", side);
      continue;
    }
    // The device and injected masks are the input path, which differs between a recording,
    // its playback and two peers; what the battle saw of them is the history.
    const uint32_t words[4] = {keys->pressedMask, keys->releasedMask, keys->injectionPending, keys->externallyDriven};
    v.U32s("masks", words, 4);
    uint32_t history[2 * GAME_KeyControler::kHistoryLength];
    const GAME_CKeyRingBuffer* entry = keys->Newest();
    for (uint32_t i = 0; i < GAME_KeyControler::kHistoryLength; ++i) {
      history[2 * i] = entry->mask;
      history[2 * i + 1] = entry->frames;
      entry = GAME_KeyControler::Older(entry);
    }
    v.U32s("history", history, 2 * GAME_KeyControler::kHistoryLength);
  }
}

// Training's dummy steers the dummy's pad and the fighters' guards and recoveries; its menu
// and panels are presentation.
void VisitTrainingDummy(BATTLE_CStateVisitor& v, const GAME_CTrainingModeInfo& t) {
  v.Group("trainingDummy");
  const int32_t words[] = {t.dummyMode, t.playbackPosition, t.recordPosition, t.playbackFacing,
                           static_cast<int32_t>(t.attackCounter), t.controller, t.randomSlot, t.throwReject};
  v.I32s("words", words, sizeof words / sizeof words[0]);
  v.I32s("countdownA", t.countdownA, 2);
  v.I32s("countdownB", t.countdownB, 2);
  v.I32s("guardType", t.guardType, 2);
  v.U32s("randomWords", t.randomWords, 10);
}

// A lesson's or challenge's record steers the enemy, the demos and the judges; its texts,
// the text records and the success box's and recipe list's draw state are presentation.
void VisitMission(BATTLE_CStateVisitor& v, const GAME_CMissionModeInfo& m) {
  v.Group("mission");
  const uint32_t words[] = {m.flags,          m.gaugeFlags,     m.messageState,    m.playerDemoIndex,
                            m.enemyFacingAtStart, uint32_t(m.coachDemoIndex), m.demoActive, m.stepsDoneShown,
                            m.missionNumber,  m.lessonPosition, m.conditionCount,  m.conditionIndex,
                            m.stepsTarget,    m.stepsDone,      m.requiredCount,   m.successFrames,
                            m.holdTimer,      m.hpPercent,      m.heatPercent,     m.titleEnabled,
                            m.guidePauseArg,  m.justDefence,    m.throwResult,     m.altCounter,
                            m.faceShown,      uint32_t(m.stickX), uint32_t(m.stickY), m.afterThrowTimer,
                            uint32_t(m.specialValue), m.followUpCount, m.sampleRequest, m.cornerArmed,
                            uint32_t(m.stickHold), m.airDashSeen, m.enemyFree,   m.guardWord,
                            m.guideWord,      m.cockpitWord,    m.fightStarted};
  v.U32s("words", words, sizeof words / sizeof words[0]);
  v.I32s("recentStunTimer", m.recentStunTimer, 2);
  v.F32("guideAlpha", m.guideAlpha);
  v.F32("typedCount", m.typedCount);
  v.U32("playerDemo", m.playerDemo.size);
  v.U32("coachDemo", m.coachDemo.size);
  v.Name("ruleName", m.ruleName.text, sizeof m.ruleName.text);
  for (uint32_t i = 0; i < m.conditionCount && i < GAME_CMissionModeInfo::kConditions; ++i) {
    v.Name("step", m.conditions[i].name.text, sizeof m.conditions[i].name.text);
    v.U32("stepFlags", m.conditions[i].stepFlags);
  }
  v.Name("lastAction", m.lastAction.text, sizeof m.lastAction.text);
  v.Name("previousAction", m.previousAction.text, sizeof m.previousAction.text);
  v.Name("enemyLastAction", m.enemyLastAction.text, sizeof m.enemyLastAction.text);
}

// An abyss run's depth, money, items, skills, boss intrusion and clocks are read and written
// by the battle's steps; the best depths, item slot states and boss tables only between
// battles, and the banner and fades only by drawing.
void VisitAbyss(BATTLE_CStateVisitor& v, const AbyssState& a) {
  v.Group("abyss");
  const uint32_t words[] = {a.runFlag,        uint32_t(a.cpuLevel),       a.depth,         uint32_t(a.depthPoints),
                            uint32_t(a.pointsPerDepth), a.money,          a.bossBattle,    a.bossIndex,
                            a.dropDepth,      a.dropMoney,                a.result,        a.usedOpponents,
                            uint32_t(a.countdown), a.abyssLayerFlag,      a.getDone,       a.frameCounter,
                            a.frameTicked,    uint32_t(a.intrusionTimer), a.intrusionActive, a.expense,
                            a.newRecord,      a.wins,                     a.playTime,      a.pendingMoney,
                            uint32_t(a.pendingHeal), a.course,            a.playerSide,    a.firstStage,
                            a.auraFlags[0],   a.auraFlags[1],             a.dropCollected};
  v.U32s("words", words, sizeof words / sizeof words[0]);
  v.I32s("itemCounts", &a.itemCounts[0][0], 8);
  v.I32s("statLevels", &a.statLevels[0][0], 12);
  for (const AbyssSideBlock& side : a.sides) {
    v.U32("fighter", side.fighter);
    v.I32("hpPercent", side.hpPercent);
    for (const AbyssSkillSlot& skill : side.skills) v.U32("skill", skill.id);
  }
}

}  // namespace

uint64_t BATTLE_CObjectManager::HashState(uint32_t frame, std::string* dump) const {
  BATTLE_CStateVisitor v(dump);
  if (frame == 0) {
    v.Group("parameters");
    for (int id : kDebugParameters) v.I32("parameter", GetGlobalParam(id));
  }
  VisitState(v);
  VisitCamera(v, *BATTLE_CCamera::GetInstance());
  VisitStageManager(v, *BATTLE_CBGManager::GetInstance());
  VisitFades(v);
  VisitAnnouncement(v, sequence);
  VisitGenerators(v);
  VisitKeys(v);
  v.Group("replay");
  v.U32("round", GetReplayData()->roundIndex);
  v.U32("frame", GetReplayData()->frameInRound);
  const OBJ_SharedValues& shared = OBJ_GetSharedValues();
  v.Group("shared");
  v.I32s("globalWork", shared.globalWork, 9);
  v.I32s("eventArgs", shared.eventArgs, 2);
  // Arcade events and lessons steer the battle from the event-control task.
  const uint32_t mode = GAME_GetGameWork().GameMode;
  if (mode == kModeArcade || mode == kModeTutorial || mode == kModeChallenge) {
    GAME_CEventManager* events = GAME_CEventManager::GetInstance();
    events->arcadeEngine.VisitState(v);
    events->lessonEngine.VisitState(v);
  }
  if (mode == kModeTutorial || mode == kModeChallenge) VisitMission(v, *GAME_CMissionModeInfo::GetInstance());
  if (mode == kModeTraining) VisitTrainingDummy(v, *GAME_CTrainingModeInfo::GetInstance());
  if (mode == kModeAbyss) VisitAbyss(v, *GetAbyssState());
  return v.Hash();
}

// The visit below takes the manager's words one by one (those it leaves out, it leaves out on
// purpose): a word added to them changes their size and stops this build. Left out, as no
// later frame computes anything from them: the field table, its count and its particle
// copy go to the particles only (presentation; nothing reads the answer of adding a field);
// the custom palettes' texture-list indices are fixed at the fight set-up and only name
// textures, whose colours are hashed where a frame stores them; the report mark is the
// process's report count at the round reset, and what it decides is `halted`, hashed.
static_assert(sizeof(BATTLE_ObjectManagerWords) == 140020,
              "BATTLE_ObjectManagerWords changed: visit the new word here if the frames read it, then update "
              "this size");

void BATTLE_CObjectManager::VisitState(BATTLE_CStateVisitor& v) const {
  v.Group("manager");
  v.I32("eventCount", eventCount);
  // Only the queued events: the slots past the count hold old ones nothing reads.
  v.U32s("eventQueue", eventQueue, static_cast<size_t>(std::clamp(eventCount, 0, kEventQueueSize)));
  v.U32("flags", flags);
  v.I32("finishKind", finishKind);
  v.I32("finishMoveKind", finishMoveKind);
  v.I32s("scriptSetIndex", scriptSetIndex, kScriptSets);
  const int32_t counts[4] = {activeCount, freeCount, otherCount, recycleCount};
  v.I32s("counts", counts, 4);
  v.U32("nextSerial", nextSerial);
  v.U32("serialWrapped", serialWrapped);
  v.I32("contactCounter", contactCounter);
  v.U32("actionCounter", actionCounter);
  const int32_t round[8] = {koSlowCounter,        static_cast<int32_t>(slowMotionFrames), static_cast<int32_t>(slowMotion),
                            darkeningFrames1,    darkeningFrames3[0],                darkeningFrames3[1],
                            darkeningFrames2,    darkeningMode};
  v.I32s("slowAndDarkening", round, 8);
  v.I32("windSumX", windSumX);
  v.I32("windSumY", windSumY);
  v.Object("superFlashOwner", superFlashOwner.Get());
  v.I32("fightFrame", fightFrame);
  v.I32s("burstMarks", &burstMarks[0][0], kFighterCount * kBurstMarks);
  v.U32s("customPaletteInUse", customPaletteInUse, kCustomPalettes);
  v.I32s("roundExtraWords", roundExtraWords, kRoundExtraWords);
  v.I32s("roundWords", roundWords, kRoundWords);
  v.U32("ruleFlags", ruleFlags);
  v.U32("ruleFlags2", ruleFlags2);
  v.U32("halted", halted);
  v.U8s("largeWorkInUse", largeExtraWorkInUse, kLargeWorkCount);
  for (int i = 0; i < kLargeWorkCount; ++i)
    if (largeExtraWorkInUse[i]) v.U8s("largeWork", largeExtraWorkPool[i], kLargeWorkBytes);
  v.U8s("workInUse", extraWorkInUse, kExtraWorkCount);
  for (int i = 0; i < kExtraWorkCount; ++i)
    if (extraWorkInUse[i]) v.U8s("work", extraWorkPool[i], kExtraWorkBytes);
  VisitSequence(v, sequence);
  if (!slots) return;
  v.Group("slots");
  for (int i = 0; i < kSlotCount; ++i) {
    const OBJ_CBase* o = slots[i];
    const uint32_t words[2] = {static_cast<uint32_t>(o->poolState), o->referenceCount};
    v.U32s("stateAndReferences", words, 2);
  }
  v.Group("active");
  for (int32_t i = 0; i < activeCount && activeList[i]; ++i) v.Object("slot", activeList[i]);
  for (int i = 0; i < kSlotCount; ++i) {
    const OBJ_CBase* o = slots[i];
    if (o->poolState == OBJ_CBase::kPoolFree) continue;
    v.Group("object", i);
    o->VisitState(v);
  }
}
