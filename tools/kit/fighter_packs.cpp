#include "tools/kit/fighter_packs.h"

#include <cstdio>

#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "tools/kit/fighter_script.h"
#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"
#include "tools/kit/script_opcodes.h"

namespace kit {

namespace {

constexpr uint32_t kCreateCommonObject = 4004;
constexpr uint32_t kOwnPosition = 101;
constexpr uint32_t kLoopLabel = 0;
constexpr int32_t kEffectSpeed = 2000;
constexpr uint32_t kCellFrames = 6;
constexpr uint32_t kPaletteCount = 2;

// A cell's collision file: one image and the hurt box every test cell has; its picture is
// the whole square image (`side` pixels) stretched over the hurt box, none for a side of 0.
Bytes CellFile(const std::string& image, float side, const JonRect* attack = nullptr) {
  const JonRect hurt{kTestHurtBox[0], kTestHurtBox[1], kTestHurtBox[2], kTestHurtBox[3]};
  JonChunk picture;
  picture.source = {0, 0, side, side};
  picture.dest = hurt;
  picture.SetAlpha(1.0f);
  return WriteBoxFile(image + ".bmp", {hurt}, attack ? std::vector<JonRect>{*attack} : std::vector<JonRect>{},
                      side > 0 ? std::vector<JonChunk>{picture} : std::vector<JonChunk>{});
}

// An 8-bit image of a solid colour index.
Bytes Image(uint32_t side, uint8_t index) {
  HipImage image;
  image.width = image.height = side;
  image.format = 1;
  image.pixels.assign(side * side, index);
  image.palette.assign(256, 0xFF000000u);
  return WriteHip(image);
}

// An action that plays its cells in a loop after the commands of `setup`.
void LoopAction(ScriptBuilder& s, const std::string& name, const std::vector<std::string>& cells,
                int32_t xVelocity) {
  s.Action(name);
  s.Command(kSetXVelocity, {xVelocity});
  s.Label(kLoopLabel);
  for (const std::string& cell : cells) s.Cell(cell, kCellFrames);
  s.Goto(kLoopLabel);
  s.End();
}

// Common actions from this index on (hit reactions and after) leave movement to their
// handlers too.
constexpr int kFirstHitReaction = 23;
// The freeze's strength the kit's freeze action starts with (its user word).
constexpr int32_t kFreezeStrength = 60;

// Frames of the reaction actions whose handlers wait for their end; 0 for a loop.
int32_t ReactionActionFrames(const std::string& name) {
  static const struct {
    const char* name;
    int32_t frames;
  } kFinite[] = {{"CmnActBDownUpperEnd", 4}, {"CmnActFDownUpperEnd", 4}, {"CmnActVDownUpperEnd", 4},
                 {"CmnActBDown2Stand", 24},  {"CmnActFDown2Stand", 24},  {"CmnActMidGuardPre", 4},
                 {"CmnActHighGuardPre", 4},  {"CmnActCrouchGuardPre", 4}, {"CmnActAirGuardPre", 4},
                 {"CmnActMidGuardEnd", 6},   {"CmnActMidHeavyGuardEnd", 6}, {"CmnActHighGuardEnd", 6},
                 {"CmnActHighHeavyGuardEnd", 6}, {"CmnActCrouchGuardEnd", 6}, {"CmnActCrouchHeavyGuardEnd", 6},
                 {"CmnActAirGuardEnd", 6},   {"CmnActAirHeavyGuardEnd", 6}, {"CmnActAirTurn", 6},
                 {"CmnActUkemiLandNLanding", 8}, {"CmnActLockWait", 6}, {"CmnActAirLockWait", 6}};
  for (const auto& entry : kFinite)
    if (name == entry.name) return entry.frames;
  return 0;
}

bool IsRoundEndPose(const std::string& name) {
  return name == "CmnActRoundWin" || name == "CmnActMatchWin" || name == "CmnActLose";
}

// A common action: the guard breaks hold their first cell (user word 1), the freeze starts
// with its strength; then its cells, once or in a loop. A round-end pose plays its cells
// once, marks its final pose and clears its survivor mark, so the round sequence sees the
// fighter settled and the fighter returns to neutral without posing again (a lesson's next
// step finds it standing). The entry pose clears its pose mark at its end, which lets the
// round call begin.
void CommonAction(ScriptBuilder& s, const std::string& name, const FighterArt::ActionLook& look) {
  s.Action(name);
  if (name.rfind("CmnActGuardBreak", 0) == 0) s.Command(kSetUserWord, {1});
  if (name == "CmnActFreeze") s.Command(kSetUserWord, {kFreezeStrength});
  const bool pose = IsRoundEndPose(name);
  if (look.loop) s.Label(kLoopLabel);
  for (const auto& [cell, frames] : look.cells) s.Cell(cell, frames);
  // The two pose marks take the loop's jump back: every action keeps its place in the script.
  if (pose) s.Command(kMarkFinalPose).Command(kClearPoseMarks);
  else if (name == "CmnActEntry") s.Command(kClearPoseMarks);
  else if (look.loop) s.Goto(kLoopLabel);
  s.End();
}

// The shared body's look of a reaction action: a few frames of its own cell, or a loop of
// its own cell and the body.
FighterArt::ActionLook ReactionLook(const std::string& name, const std::string& own, const std::string& body) {
  if (int32_t frames = ReactionActionFrames(name)) return {{{own, uint32_t(frames)}}, false};
  return {{{own, kCellFrames}, {body, kCellFrames}}, true};
}

// Frames of the neutral actions whose handlers wait for their end; 0 for a loop.
int32_t NeutralActionFrames(const std::string& name) {
  static const struct {
    const char* name;
    int32_t frames;
  } kFinite[] = {{"CmnActStandTurn", 6},  {"CmnActStand2Crouch", 4}, {"CmnActCrouchTurn", 6},
                 {"CmnActCrouch2Stand", 4}, {"CmnActJumpPre", 4},     {"CmnActJumpUpperEnd", 4},
                 {"CmnActJumpLanding", 8}, {"CmnActLandingStiffEnd", 4}, {"CmnActFWalkEnd", 4},
                 {"CmnActBWalkEnd", 4},    {"CmnActFDashStop", 10},   {"CmnActBDashLanding", 6}};
  for (const auto& entry : kFinite)
    if (name == entry.name) return entry.frames;
  return 0;
}

}  // namespace

int32_t CommonActionFrames(const std::string& action) {
  const int32_t reaction = ReactionActionFrames(action);
  return reaction ? reaction : NeutralActionFrames(action);
}

namespace {

// The body image is 32 pixels square, the walk image 16.
constexpr uint32_t kBodySide = 32, kWalkSide = 16;

struct CellList {
  std::vector<PacEntry> entries;
  void Add(const std::string& cell, const std::string& image, uint32_t side, const JonRect* attack = nullptr) {
    entries.push_back({cell + ".jonbin", CellFile(image, float(side), attack)});
  }
};

constexpr JonRect kTestReach{kTestAttackBox[0], kTestAttackBox[1], kTestAttackBox[2], kTestAttackBox[3]};

Bytes Palettes(const std::string& code) {
  std::vector<PacEntry> entries;
  for (uint32_t i = 0; i < kPaletteCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_pal%02u.hpal", code.c_str(), i);
    entries.push_back({name, WriteHipPalette(std::vector<uint32_t>(256, 0xFF000000u | (0x111111u * (i + 1))))});
  }
  return WritePac(entries);
}

}  // namespace

const std::vector<std::string>& CommonEffectNames() {
  static const std::vector<std::string> names = {
      "Aura",          "AuraDark",         "AuraRed",    "AuraBlack",  "AuraSilver",   "AuraGold", "ef_danger",
      "cmn_shotsousai", "cmn_tekitou_w", "cmn_digitalcrush", "drain_base", "yugami_ring", "yugami_ring2", "EffLoop",
      "FreezeDamage",  "BurstLv1First",  "BurstLv2First", "BurstObj", "cmn_tekitou"};
  return names;
}

const std::vector<std::string>& LaterEffectNames() {
  static const std::vector<std::string> names = {"EffBarrier", "cmn_tekitou_r"};
  return names;
}

std::string TestAttackCell(const std::string& code) { return code + "_hit"; }

void FighterPackParts::BodyCell(const std::string& cell, const JonRect* attack) {
  cells.push_back({cell + ".jonbin", CellFile(code + "_body", float(kBodySide), attack)});
}

Bytes TestBodyCellWithMarks(const std::string& code, const std::vector<CellMark>& marks) {
  const JonRect hurt{kTestHurtBox[0], kTestHurtBox[1], kTestHurtBox[2], kTestHurtBox[3]};
  JonFile file;
  file.images = {code + "_body.bmp"};
  JonChunk picture;
  picture.source = {0, 0, float(kBodySide), float(kBodySide)};
  picture.dest = hurt;
  picture.SetAlpha(1.0f);
  file.chunks = {picture};
  file.boxes = {{{0, hurt}}};
  for (const CellMark& mark : marks) {
    if (file.boxes.size() <= mark.kind) file.boxes.resize(mark.kind + 1);
    file.boxes[mark.kind].push_back({0, mark.rect});
  }
  return WriteJonbin(file);
}

BattlePacks WriteFighterPacks(const std::string& code, const std::function<void(ScriptBuilder&)>& init,
                              const std::function<void(FighterPackParts&)>& more,
                              const std::function<void(ScriptBuilder&)>& moreObjects, FighterArt* art) {
  const std::string body = code + "_body", walk0 = code + "_walk0", walk1 = code + "_walk1";
  CellList cells;
  cells.Add(body, body, kBodySide);
  cells.Add(walk0, code + "_walk", kWalkSide);
  cells.Add(walk1, code + "_walk", kWalkSide);

  ScriptBuilder fighter;
  init(fighter);
  for (int i = 0; i < script_name::kCommonActionCount; ++i) {
    const std::string name = script_name::kAll[script_name::kFirstCommonAction + i]->c_str();
    if (art) {
      CommonAction(fighter, name, art->Common(name));
      continue;
    }
    char own[32];
    std::snprintf(own, sizeof own, "%s_%03d", code.c_str(), i);
    cells.Add(own, body, kBodySide);
    if (i >= kFirstHitReaction) {
      CommonAction(fighter, name, ReactionLook(name, own, body));
      continue;
    }
    // The neutral actions leave movement to their handlers: a loop where a handler decides
    // the end, else a few frames that run out into the handler's next action.
    if (int32_t frames = NeutralActionFrames(name)) {
      CommonAction(fighter, name, {{{own, uint32_t(frames)}}, false});
    } else {
      const bool walk = name == "CmnActFWalk" || name == "CmnActBWalk";
      CommonAction(fighter, name, {{{walk ? walk0 : own, kCellFrames}, {walk ? walk1 : body, kCellFrames}}, true});
    }
  }
  FighterPackParts parts{code, std::move(fighter), art ? std::vector<PacEntry>{} : std::move(cells.entries), art};
  more(parts);

  ScriptBuilder effects;
  LoopAction(effects, "EffLoop", {art ? art->Cell(Pose::Stand) : body}, kEffectSpeed);
  if (moreObjects) moreObjects(effects);

  BattlePacks packs;
  packs.scr = WritePac({{"scr_" + code + ".bin", parts.script.Build()}, {"scr_" + code + "ea.bin", effects.Build()}});
  if (art) {
    std::vector<PacEntry> artCells = art->Cells();
    artCells.insert(artCells.end(), parts.cells.begin(), parts.cells.end());
    packs.col = WritePac(artCells);
    packs.img = WritePac(art->Images());
    packs.pal = art->Palettes();
    return packs;
  }
  packs.col = WritePac(parts.cells);
  packs.img = WritePac({{body + ".hip", Image(kBodySide, 1)}, {code + "_walk.hip", Image(kWalkSide, 2)}});
  packs.pal = Palettes(code);
  return packs;
}

BattlePacks WriteTestFighterPacks(const std::string& code, const std::function<void(ScriptBuilder&)>& more,
                                  const std::function<void(ScriptBuilder&)>& moreObjects) {
  // One "MatchInit" (a script finds one function per name): the constants, then two button
  // moves that start the attack action, one free in neutral, and an easy entry.
  const auto init = [](ScriptBuilder& fighter) {
    FighterScriptBuilder(fighter)
        .MatchInit()
        .Set("walkFwdSpeed", {kTestWalkSpeed})
        .Set("walkBackSpeed", {-kTestBackWalkSpeed})
        .Set("airJumpCount", {2})
        .Set("jumpSpeedY", {30000})
        .Move("Strike", 0x100)
        .MoveAction(kTestAttackAction)
        .MoveFree(true, false, false)
        .EndMove()
        .Move("Rush", 0x105)
        .MoveAction(kTestAttackAction)
        .MoveUseLimit(1)
        .EndMove()
        .EasyEntry("Strike", 1)
        .End();
  };
  return WriteFighterPacks(code, init, [&](FighterPackParts& parts) {
    ScriptBuilder& fighter = parts.script;
    const std::string hit = TestAttackCell(code), body = code + "_body";
    parts.BodyCell(hit, &kTestReach);
    LoopAction(fighter, kTestAttackAction, {hit}, 0);

    fighter.Action(kTestSpawnerAction);
    fighter.Command(kSetXVelocity, {0});
    fighter.Label(kLoopLabel);
    fighter.Cell(body, 2);
    fighter.Command(kCreateCommonObject, {"EffLoop", kOwnPosition});
    fighter.Goto(kLoopLabel);
    fighter.End();
    if (more) more(fighter);
  }, moreObjects);
}

BattlePacks WriteCommonEffectPacks(bool later) {
  const std::string fx = "e0_fx";
  ScriptBuilder effects;
  std::vector<std::string> names = CommonEffectNames();
  if (later) names.insert(names.end(), LaterEffectNames().begin(), LaterEffectNames().end());
  for (const std::string& name : names) {
    if (name == "EffLoop") {
      LoopAction(effects, name, {fx}, kEffectSpeed);
      continue;
    }
    effects.Action(name);
    effects.Cell(fx, 4);
    effects.Cell(fx, 4);
    effects.End();
  }
  // Set 2 has no fighter; its fighter script holds one idle action.
  ScriptBuilder idle;
  LoopAction(idle, "CmnActStand", {fx}, 0);

  CellList cells;
  cells.Add(fx, fx, 0);
  BattlePacks packs;
  packs.scr = WritePac({{"scr_e0.bin", idle.Build()}, {"scr_e0ea.bin", effects.Build()}});
  packs.col = WritePac(cells.entries);
  packs.img = WritePac({{fx + ".hip", Image(16, 3)}});
  packs.pal = Palettes("e0");
  return packs;
}

bool WriteSpriteCellFuzzSeeds(const std::string& root) {
  bool ok = true;
  const struct {
    const char* name;
    BattlePacks packs;
  } seeds[] = {{"fighter", WriteTestFighterPacks("DV")}, {"effects", WriteCommonEffectPacks()}};
  for (const auto& seed : seeds) {
    ByteWriter w;
    w.U32(static_cast<uint32_t>(seed.packs.img.size()));
    w.Raw(seed.packs.img.data(), seed.packs.img.size());
    w.Raw(seed.packs.col.data(), seed.packs.col.size());
    ok &= WriteFile(root + "/sprite_cell_fuzz/" + seed.name + ".bin", w.Take());
  }
  return ok;
}

}  // namespace kit
