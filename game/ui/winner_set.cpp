/*
 * Gives the winner screen's script objects their behaviour. Script commands create children and
 * stamp them with a kind; UpdateKind then runs that kind's rule on each update, and Draw treats
 * only the dimming kind specially. Most rules read winnerState, above all its state and
 * countIndex, so the picture follows the continue count without the script passing it on. Other
 * commands pick layers, animations and label jumps, play particles and the winner's voice, and
 * show or hide the 3-D background.
 */
#include "game/ui/winner_set.h"

#include <algorithm>

#include "Scene/Battle/bg_manager.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_param.h"
#include "engine/asset/particle_task.h"
#include "engine/core/class_generator.h"
#include "engine/core/text_table.h"
#include "engine/render/draw_commands.h"
#include "engine/render/renderer.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_cues.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_base.h"
#include "game/ui/etc_command_values.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kWinnerFront = 0x1000000, kWinnerBack = 0x2000000;
constexpr uint32_t kDimColour = 0xFF0E1620u;
constexpr uint32_t kParticleLayer = 36;
constexpr uint32_t kVoiceOwner = 0, kVoiceKind = 3;


bool InStates(int32_t state, std::initializer_list<int32_t> states) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// The kind-2 rule for a value and its velocity: fades out after a continue, is held clear
// while the count shows 6 or more, then creeps in.
void DimRule(float& value, float& velocity) {
  // The continue test comes first, so the fade-out runs whatever the count is. Its step takes a
  // value of 1 to 0 in 180 updates.
  const WinnerState& s = UiManager()->winnerState;
  if (s.state == WinnerState::kDoContinue) {
    velocity = -1.0f / 180.0f;
  } else if (s.countIndex > 6) {
    value = 0.0f;
    velocity = 0.0f;
  } else {
    // From index 6 down the value rises, needing 360 updates to get from 0 to 1.
    velocity = 1.0f / 360.0f;
  }
}

// Returns a velocity, not a position: now 0, target 60 and step 1 give 1, now 60 and target 40
// give -1, and equal values give 0.
float Toward(float now, float target, float step) { return now < target ? step : now > target ? -step : 0.0f; }

}  // namespace

// The .def file generates one case per command of this screen; an opcode it does not list goes to
// the common commands.
int Winner_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/winner_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void Winner_CBase::UpdateKind() {
  GAME_CETCObjParam& o = *currentObject;
  const WinnerState& s = UiManager()->winnerState;
  switch (o.kind) {
    case kQuote:
      return UpdateQuote();
    case kDimming:
      // The two dim kinds share one rule and differ only in the field it drives: alpha here, the
      // colour blend for the tint.
      return DimRule(o.alpha, o.alphaVelocity);
    case kTint:
      return DimRule(o.colourT, o.colourTVelocity);
    case kSlideA:
    case kSlideB:
    case kSlideC:
      return UpdateSlide();
    case kSwitches:
      // Switch 0 goes off on continue, time-up and game over. Switch 1 is left alone at time-up,
      // so what it controls lasts longer.
      if (InStates(s.state, {WinnerState::kDoContinue, WinnerState::kTimeUpMain, WinnerState::kGameOverMain}))
        o.switches[0] = 0;
      if (InStates(s.state, {WinnerState::kDoContinue, WinnerState::kGameOverMain})) o.switches[1] = 0;
      return;
    case kRingWindow:
      // Keeps the texture window matched to a 512-unit square centred on (640, 352) as it scales.
      // At scale 1 the window starts at 0.3 and is 0.4 wide; at 2.5 it starts at 0 and spans the
      // full width. The negative v values turn the picture's vertical direction round.
      o.layerScroll[0] = {(640.0f - 256.0f * o.scale.x) / 1280.0f, -(352.0f - 256.0f * o.scale.y) / 1024.0f};
      o.layerScale[0] = {512.0f * o.scale.x / 1280.0f, -512.0f * o.scale.y / 1024.0f};
      return;
    case kRingEmitter:
      return UpdateRingEmitter();
    default:
      return;
  }
}

void Winner_CBase::UpdateQuote() {
  GAME_CETCObjParam& o = *currentObject;
  const WinnerState& s = UiManager()->winnerState;
  // Set to zero first, so when no text can be copied the object shows none instead of the last
  // one.
  o.textSlotCount = 0;
  const VX_CText_ATF* table = match_files::CopySceneText(o, s.quoteText, s.quoteLabel);
  if (!table) return;
  ETCTextSlot& slot = o.textSlots[0];
  slot.Reset();
  // The slot points at the object's own text, so it has to be set after CopySceneText has
  // succeeded.
  slot.text = o.text;
  slot.fontSelector = table->fontId + 16;
  slot.flags = 0x20101;
  slot.params[3] = 0xFFFFFFFFu;
  slot.shader = GAME_GetLanguageIndex() == 1 ? 1 : -1;
  o.textSlotCount = 1;
}

// Steers an object's offset toward a target chosen by kind, count and state. It writes only
// velocities, so the object glides when the band changes instead of jumping.
void Winner_CBase::UpdateSlide() {
  GAME_CETCObjParam& o = *currentObject;
  const WinnerState& s = UiManager()->winnerState;
  const bool counting = s.state == WinnerState::kDoContinue || s.state == WinnerState::kGameOverMain;
  // userState[0] marks the first update, so the frame counter starts from zero once per object.
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.userInt[0] = 0;
  }
  // Counts only during continue and game over; the checks against 15 and 30 below therefore delay
  // the last move until the 16th or 31st such update.
  if (counting) ++o.userInt[0];
  const uint32_t counted = o.userInt[0];
  const int32_t index = s.countIndex;
  // Targets by the count on show: below 4, 4-5, 6-7, 8 and above.
  const int band = index < 4 ? 0 : index < 6 ? 1 : index < 8 ? 2 : 3;
  VX_Vector2 target;
  if (o.kind == kSlideA) {
    static constexpr VX_Vector2 kBands[4] = {{60, 12}, {40, 8}, {20, 4}, {0, 0}};
    target = kBands[band];
    if (s.state == WinnerState::kDoContinue && counted > 15) target = {-20, -4};
    if (s.state == WinnerState::kGameOverMain && counted > 30) target = {100, 20};
  } else if (o.kind == kSlideB) {
    static constexpr VX_Vector2 kBands[4] = {{60, -12}, {40, -8}, {20, -4}, {0, 0}};
    target = kBands[band];
    if (s.state == WinnerState::kDoContinue && counted > 15) target = {-24, 4};
    if (s.state == WinnerState::kGameOverMain && counted > 30) target = {100, -20};
  } else {
    // This kind moves only sideways and has no game-over target, so there it keeps following the
    // band.
    static constexpr float kBands[4] = {24, 16, 8, 0};
    target = {kBands[band], 0.0f};
    if (s.state == WinnerState::kDoContinue && counted > 15) target.x = 0;
  }
  o.offsetVelocity.x = Toward(o.offset.x, target.x, o.kind == kSlideC ? 0.5f : 1.0f);
  // With speeds of 1 and 0.2 both axes arrive together between bands: 20 units across and 4 down
  // each take 20 updates.
  if (o.kind != kSlideC) o.offsetVelocity.y = Toward(o.offset.y, target.y, 0.2f);
  if (o.kind != kSlideC && counting) o.switches[0] = 0;
}

// Two timers in userInt create rings and blazons, and both intervals shorten as the count runs
// down.
void Winner_CBase::UpdateRingEmitter() {
  GAME_CETCObjParam& o = *currentObject;
  const int32_t index = UiManager()->winnerState.countIndex;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.userInt[0] = 0;
    // Starting at 120 brings the first blazon almost at once; starting at 0 would hold it back a
    // whole interval.
    o.userInt[1] = 120;
  }
  DimRule(o.addColourT, o.addColourTVelocity);
  // Index 3 gives 3*70/3+30 = 100, the same as for higher counts, and index 0 gives 30. The test
  // is "greater than", so rings come every 101 updates at 100 and every 31 at 30.
  const uint32_t ring = index < 4 ? uint32_t(index * 70 / 3 + 30) : 100;
  if (o.userInt[0] > ring) {
    if (GAME_CETCObjParam* child = o.CreateChildByName("ContinueRingEff")) {
      child->kind = kRingWindow;
      // The ring takes the emitter's present blend value, so it matches the dimming at the moment
      // it appears.
      child->addColourT = o.addColourT;
    }
    o.userInt[0] = 0;
  }
  ++o.userInt[0];
  // Above index 7 no blazon is made and its timer stands still.
  if (index > 7) return;
  // Index 4 gives 145, longer than the fixed 120 used from 5 up; below it the interval falls to
  // 120, 95, 70 and 45.
  const uint32_t blazon = index < 5 ? uint32_t(index * 75 / 3 + 45) : 120;
  if (o.userInt[1] > blazon) {
    o.CreateChildByName(index < 5 ? "ContinueBlazonEff1" : "ContinueBlazonEff0");
    o.userInt[1] = 0;
  }
  ++o.userInt[1];
}

void Winner_CBase::Draw() {
  if (currentObject->kind == kDimming) return DrawDimming();
  currentObject->DrawSprite();
}

// The layer commands go out on every draw, even at zero alpha; only the full-screen picture of
// target 1 depends on alpha and on a renderer being there.
void Winner_CBase::DrawDimming() {
  const GAME_CETCObjParam& o = *currentObject;
  VX_Draw::Command1012(1, 0.0f, kWinnerFront, kDimColour);
  VX_Draw::Command1014(6, 0.0f, kWinnerFront, 1);
  VX_Draw::Command1012(6, 0.0f, kWinnerFront, kDimColour);
  VX_Draw::Command1015(6, 0.0f, kWinnerBack);
  if (o.alpha <= 0.0f) return;
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  const uint32_t* list = renderer ? renderer->GetPostEffectTarget(1) : nullptr;
  if (!list) return;
  const VX_Vector2 corners[4] = {{0, 0}, {1280, 0}, {0, 768}, {1280, 768}};
  // v runs from 0 to -1, so the target is sampled in the reverse vertical direction.
  const VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, -1}, {1, -1}};
  // The byte goes into the top of the colour over white: a byte of 0x80 gives 0x80FFFFFF.
  const uint32_t alpha = uint32_t(etc::AlphaToByte(o.alpha));
  VX_Draw::SpriteEx(list, 0, nullptr, 0, nullptr, 0.0f, alpha << 24 | 0xFFFFFFu, 0, 0, 0x20A0000, 6, corners, uvs,
                    nullptr, nullptr, nullptr, 0, 0, 0, 0);
}

// Shared by the WinChild commands below. The kind is stamped right after creation, so UpdateKind
// and Draw can tell the child apart; a negative entry creates nothing.
void Winner_CBase::ChildOfKind(int32_t entry, uint32_t kind) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
}

void Winner_CBase::WinChildQuote(int32_t a0) { ChildOfKind(a0, kQuote); }
void Winner_CBase::WinChildDimming(int32_t a0) { ChildOfKind(a0, kDimming); }
void Winner_CBase::WinChildTint(int32_t a0) { ChildOfKind(a0, kTint); }
void Winner_CBase::WinChildSlideA(int32_t a0) { ChildOfKind(a0, kSlideA); }
void Winner_CBase::WinChildSlideB(int32_t a0) { ChildOfKind(a0, kSlideB); }
void Winner_CBase::WinChildSlideC(int32_t a0) { ChildOfKind(a0, kSlideC); }
void Winner_CBase::WinChildSwitches(int32_t a0) { ChildOfKind(a0, kSwitches); }
void Winner_CBase::WinChildRingWindow(int32_t a0) { ChildOfKind(a0, kRingWindow); }
void Winner_CBase::WinChildRingEmitter(int32_t a0) { ChildOfKind(a0, kRingEmitter); }

void Winner_CBase::WinPlayParticle(int32_t a0) {
  // The name is looked up on the object's own layer; an index without a name plays nothing.
  const char* name = GAME_CETCManager::GetInstance()->GetScriptName(uint32_t(a0), currentObject->layer);
  if (!name) return;
  ParticleParam param{};
  param.layerBack = param.layerFront = kParticleLayer;
  PlayParticleByName(name, 0, 0, 0, 0, 0, &param);
}

// Clears every particle the manager holds, not only those started by this object.
void Winner_CBase::WinKillParticles() { VX_ParticleManager::Get().KillAll(); }
void Winner_CBase::WinRenderLayer6() { currentObject->renderLayer = 6; }
void Winner_CBase::WinRenderLayer36() { currentObject->renderLayer = 36; }
void Winner_CBase::WinRenderLayer1() { currentObject->renderLayer = 1; }
void Winner_CBase::WinRenderLayer6b() { currentObject->renderLayer = 6; }
void Winner_CBase::WinRenderLayer34() { currentObject->renderLayer = 34; }
void Winner_CBase::WinRenderLayer40() { currentObject->renderLayer = 40; }

void Winner_CBase::WinSideAnimation(int32_t a0, int32_t a1, int32_t) {
  currentObject->SetAnimation(UiManager()->winnerState.winnerSide != 0 ? a1 : a0);
}

// Jumps while the voice is still going, so a script can loop on a label and fall through when it
// ends.
void Winner_CBase::WinJumpUntilVoiceDone(int32_t a0) {
  if (!UiManager()->winnerState.voiceDone) JumpToLabel(a0);
}

void Winner_CBase::WinJumpUnlessGameOver(int32_t a0) {
  if (UiManager()->winnerState.state != WinnerState::kGameOverMain) JumpToLabel(a0);
}

void Winner_CBase::WinShowBackground(int32_t a0) {
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  if (!a0) {
    stages->currentVariant = BATTLE_CBGManager::kNoVariant;
    return;
  }
  // The frame count is reset before the variant is selected, so the background starts from its
  // beginning each time it is shown.
  if (BG_CBase* stage = stages->FindStage(0)) stage->frameCount = 0;
  stages->currentVariant = 0;
}

void Winner_CBase::WinPlayVoice() {
  WinnerState& s = UiManager()->winnerState;
  // The defeated fighter's number is the cue index, so the winner's line depends on who lost.
  const uint32_t sound = uint32_t(s.loserFighter);
  // Set before trying to play, so a cue that fails still leaves the minimum wait. A cue that plays
  // raises the timer to its own length when that is longer.
  s.voiceTimer = kMinimumVoiceFrames;
  if (!PlaySoundCueByIndex(kVoiceOwner, kVoiceKind, &sound, nullptr, nullptr, 0)) return;
  s.voiceTimer = std::max(GetSoundLengthFrames(FindSoundCueByIndex(kVoiceOwner, kVoiceKind, sound)), kMinimumVoiceFrames);
}
