// HUD scripts from the fuzzer, run on the battle HUD's command set. The input is an
// 8-byte head (game mode, side 0's and side 1's fighter, boss flags of the sides in bits
// 0 and 1, round winner as a signed byte, round number, a byte whose bit 0 holds the HUD
// entry and whose other bits pick the fighters' and the clock's state, and a byte that
// gives entries "A", "B" and "C" an element kind of their own) and then records of 33
// bytes: the entry (mod 6) the command goes to, its opcode (from 0x10000 on: 228 + opcode
// mod 80) and seven argument words, all little-endian. Entries 4 and 5 are the side
// messages' "CockpitInfo1p15" and "CockpitInfo2p15". Every entry is created, side
// messages are added with the input as text, and layer 0 runs and draws 12 frames on the
// null device, fewer once the objects fill the pool. The first frame runs every entry's
// opening commands; the later ones the per-frame updates, the waits ending and the draws,
// which a longer run only repeats with other counts. Side messages come every 4 frames,
// 0, 1, 0, so they stack. All but 32 of the UI pool's records are held out of use, so a
// script that fills the pool meets the full pool after 32 objects, not 512.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <vector>

#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_base.h"
#include "game/hud/cockpit_element.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_script_file.h"
#include "tools/kit/ui_layout.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kFrames = 12;
// Live objects summed over the frames an input runs: many live objects, fewer frames.
constexpr uint32_t kObjectFrames = 12 * 48;
// Pool records left free: a script that fills the pool does so after this many objects.
constexpr uint32_t kFreeObjects = 32;
constexpr uint32_t kMessageEvery = 4;
constexpr size_t kHead = 8;
constexpr size_t kRecord = 33;
constexpr uint32_t kOwnOpcodes = 80;
constexpr uint32_t kBattleScene = 11;
const char* const kEntries[] = {"Root", "A", "B", "C", "CockpitInfo1p15", "CockpitInfo2p15"};
constexpr uint32_t kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);

uint32_t Word(const uint8_t* at) {
  uint32_t w;
  std::memcpy(&w, at, 4);
  return w;
}

void SetState(const uint8_t* head) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.SceneId = kBattleScene;
  work.GameMode = head[0];
  work.BattleSlot[0].Fighter = int8_t(head[1]);
  work.BattleSlot[1].Fighter = int8_t(head[2]);
  work.BattleSlot[0].BossFlag = head[3] & 1;
  work.BattleSlot[1].BossFlag = (head[3] >> 1) & 1;
  BATTLE_CObjectManager* battle = BATTLE_CObjectManager::GetInstance();
  if (!battle->HasPools()) battle->CreatePools();
  BATTLE_CSequence* sequence = &battle->sequence;
  *sequence = BATTLE_CSequence();
  sequence->roundWinner = int8_t(head[4]);
  sequence->roundNumber = head[5];
  if (head[6] & 1) sequence->flags |= BATTLE_CSequence::kHudHidden;
  // Levels around the edges of every gauge and count: below empty, empty, one, half,
  // one short of full, full, past full.
  static constexpr int32_t kLevels[] = {-1, 0, 1, 5000, 9999, 10000, 30000};
  const uint32_t pick = head[6] >> 1;
  const int32_t level = kLevels[pick % 7];
  sequence->timer = int32_t(pick) * 61;
  sequence->secondsShown = sequence->timer / 60 + 1;
  sequence->roundsToWin = int32_t(pick % 11);
  sequence->roundWins[0] = int32_t(pick % 3);
  sequence->roundWins[1] = int32_t(pick % 10);
  sequence->flags |= (pick & 8 ? hud::kNoClockDigits : 0) | (pick & 16 ? hud::kSpecialClock : 0);
  for (uint32_t side = 0; side < 2; ++side) {
    battle->fighter[side] = pick & 64 && side == 1 ? nullptr : &battle->fighterObjects[side];
    OBJ_CCharBase* f = battle->fighter[side];
    if (!f) continue;
    f->player = int32_t(side);
    f->kind = pick & 32 ? 2 : 1;
    f->maxHealth = 10000;
    f->health = f->heatGauge = f->altGauge = f->damageBarRatio = f->barrierGauge = level;
    f->altGaugeMax = pick & 4 ? 7 : 10000;
    f->barrierBreakTimer = level % 700;
    f->guardPrimer = level * 6;
    f->guardPrimerCount = int32_t(pick % 9);
    f->specialStock = int32_t(pick % 7);
    f->comboCount = level % 1500;
    f->comboShownFrames = int32_t(pick);
    f->comboFrames = int32_t(pick % 130) - 1;
    f->comboDamageShown = level * 20;
    f->comboGapA = level % 300;
    battle->burstMarks[side][0] = int32_t(pick % 3);
    battle->burstMarks[side][1] = int32_t((pick >> 2) % 3);
    f->charCode.Assign(pick & 2 ? "rp" : "");
    f->scriptWords[0] = 3000, f->scriptWords[1] = level, f->scriptWords[2] = 10000;
    for (int32_t k = 0; k < OBJ_CCharBase::kCounterRecords; ++k) {
      f->counterRecords[k] = {k + int32_t(pick & 1), int32_t(pick % 20), int32_t(pick % 10), int32_t(pick % 300) - 1,
                              level % 400, 100.0f, 0xFF102030, 0xFFFF0000, pick >> k};
    }
  }
}

// The script file, written once with room for kCapacity commands in every entry; an input
// fills the commands and counts in place, so no input allocates.
class ScriptFile {
 public:
  static constexpr uint32_t kCapacity = 124;  // every record of a 4 KiB input, and the wait

  ScriptFile() {
    kit::UiScript script;
    script.names = {"zero.hip", "one.hip"};
    for (const char* name : kEntries) script.entries.push_back({name, std::vector<kit::UiCommand>(kCapacity)});
    bytes_ = kit::WriteUiScript(script);
    entryTable_ = bytes_.data() + Word(bytes_.data() + CETCScriptFile::kEntryTableAt);
    commandBlock_ = bytes_.data() + Word(bytes_.data() + CETCScriptFile::kCommandBlockAt);
  }

  // The input's records as commands, each entry closed by a long wait; an entry takes at
  // most kCapacity - 1 records.
  void Fill(const uint8_t* data, size_t size) {
    uint32_t counts[kEntryCount] = {};
    for (size_t at = kHead; at + kRecord <= size; at += kRecord) {
      const uint32_t entry = data[at] % kEntryCount;
      if (counts[entry] == kCapacity - 1) continue;
      uint32_t words[1 + GAME_CETCCommand::kArgs];
      std::memcpy(words, data + at + 1, sizeof words);
      if (words[0] >= 0x10000) words[0] = GAME_CETCObjectBase::kCommonCommands + words[0] % kOwnOpcodes;
      Put(entry, counts[entry]++, words);
    }
    static const kit::UiCommand wait = kit::Ui("Wait", {1000});
    const uint32_t waitWords[1 + GAME_CETCCommand::kArgs] = {wait.opcode, uint32_t(wait.args[0])};
    for (uint32_t entry = 0; entry < kEntryCount; ++entry) {
      Put(entry, counts[entry]++, waitWords);
      std::memcpy(entryTable_ + entry * GAME_CETCEntry::kSize + GAME_CETCEntry::kNameSize + 4, &counts[entry], 4);
    }
  }

  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }

 private:
  void Put(uint32_t entry, uint32_t index, const uint32_t* words) {
    std::memcpy(commandBlock_ + (entry * kCapacity + index) * GAME_CETCCommand::kSize, words, GAME_CETCCommand::kSize);
  }

  kit::Bytes bytes_;
  uint8_t* entryTable_;
  uint8_t* commandBlock_;
};

kit::Bytes Layout(const char* image) {
  kit::UiLayout layout;
  layout.images = {image};
  layout.parts = {{{0, 0, 8, 8}, {-4, -4, 8, 8}}};
  return kit::WriteUiLayout(layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHead) return 0;
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  static const bool held = (ui.HoldPool(kFreeObjects), true);
  (void)held;
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  SetState(data);
  static const kit::Bytes images = kit::WritePac({{"zero.hip", {1}}, {"one.hip", {2}}});
  static const kit::Bytes animations = kit::WritePac({{"zero", Layout("zero.bmp")}, {"one", Layout("one.bmp")}});
  static ScriptFile script;
  static std::vector<char> text;
  ui.RegisterImages(VX_PacArchive(images.data(), images.size()));
  script.Fill(data, size);
  if (GAME_AttachLayoutScript(VX_PacArchive(animations.data(), animations.size()), script.data(), script.size(), 0)) {
    for (uint32_t i = 0; i < kEntryCount; ++i) {
      GAME_CETCObjParam* o = manager->CreateObjectByID(i, 0, 0);
      if (o && i >= 1 && i <= 3) o->kind = (data[7] + 23u * i) % 70;
    }
    text.assign(data, data + size);
    text.push_back(0);
    ui.Frames(0, kFrames, kObjectFrames, [&](uint32_t frame) {
      if (frame % kMessageEvery == 0) Cockpit_ShowInfoMessage(frame / kMessageEvery % 2, "%s", text.data());
    });
  }
  ui.Reset();
  return 0;
}
