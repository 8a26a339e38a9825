// The UI objects' fighter tables (theme colours and name calls) and the menu-key triggers
// that follow each side's key configuration.
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/modes/challenge_mode.h"
#include "game/ui/etc_manager.h"

namespace {

// One row for each fighter number: the theme colour and the sound file names for the HUD and the
// select screen. The row's position is the fighter number, so rows must not be reordered.
struct FighterRow {
  uint8_t red, green, blue;
  const char* voiceHud;
  const char* voiceSelect;
};

constexpr uint32_t kFighters = 19;
// A nonzero variant of this fighter takes its own sound names in place of those in its row.
constexpr uint32_t kFighterWithVariant = 11;

constexpr FighterRow kFighterRows[kFighters] = {
    {255, 0, 0, "ns074.wav", "ns047.wav"},       {157, 168, 247, "ns075.wav", "ns048.wav"},
    {157, 168, 247, "ns076.wav", "ns049.wav"},   {223, 133, 216, "ns077.wav", "ns050.wav"},
    {255, 252, 0, "ns078.wav", "ns051.wav"},     {255, 78, 0, "ns079.wav", "ns052.wav"},
    {255, 0, 132, "ns080.wav", "ns053.wav"},     {217, 10, 137, "ns081.wav", "ns054.wav"},
    {125, 186, 138, "ns082.wav", "ns055.wav"},   {191, 140, 223, "ns083.wav", "ns056.wav"},
    {255, 255, 255, "ns084.wav", "ns057.wav"},   {140, 213, 255, "ns085.wav", "ns058.wav"},
    {248, 243, 184, "ns086.wav", "ns089.wav"},   {40, 198, 19, "ns087.wav", "ns090.wav"},
    {255, 255, 255, "ns088.wav", "ns091.wav"},   {255, 48, 0, "ns106.wav", "ns100.wav"},
    {25, 80, 94, "ns107.wav", "ns101.wav"},      {254, 131, 131, "ns108.wav", "ns102.wav"},
    {216, 28, 173, "ns110.wav", "ns104.wav"},
};

constexpr uint32_t kCancelMask = 0x2000;
constexpr uint32_t kConfirmMask = 0x4000;
constexpr uint32_t kConfiguredKeys = 5;

// Side s's configured mask of entry `entry` pressed this frame.
int Trigger(uint32_t side, uint32_t mask) {
  // While the challenge menu is active, each trigger below answers 0 whatever is pressed.
  if (IsChallengeMenuActive()) return 0;
  // Only the lowest bit of side counts, so 2 reads the same controller as 0. A side without a
  // controller counts as not pressed.
  GAME_KeyControler* keys = VX_GetSystemManager()->GetMenuKeyControlerOfSide(int(side & 1));
  return keys && keys->TestTrigger(mask) ? 1 : 0;
}

// The side's stored value picks which key configuration is read; the key press itself is still
// read from the side's own controller.
int Pad(uint32_t side) { return GAME_GetGameWork().GetSideValue(int(side & 1)); }

int TriggerEntry(uint32_t side, uint32_t entry) { return Trigger(side, GAME_GetButtonMaskCfg(Pad(side), entry)); }

}  // namespace

// Packs the row as alpha, red, green, blue from the top byte down. Fighter 1 with 157, 168, 247
// gives 0xFF9DA8F7, and a number outside the table gives opaque black.
uint32_t GAME_CETCManager::GetFighterThemeColour(uint32_t fighter) {
  if (fighter >= kFighters) return 0xFF000000;
  const FighterRow& row = kFighterRows[fighter];
  return 0xFF000000 | uint32_t(row.red) << 16 | uint32_t(row.green) << 8 | row.blue;
}

uint32_t GAME_CETCManager::GetSideThemeColour(uint32_t side) {
  return GetFighterThemeColour(uint32_t(GAME_GetGameWork().BattleSlot[side & 1].Fighter));
}

// Fighter 11 answers ns111.wav with a nonzero variant and ns085.wav without. Unknown fighters get
// an empty string, not null.
const char* GAME_CETCManager::GetFighterVoiceHud(uint32_t fighter, uint32_t variant) {
  if (fighter >= kFighters) return "";
  if (fighter == kFighterWithVariant && variant) return "ns111.wav";
  return kFighterRows[fighter].voiceHud;
}

const char* GAME_CETCManager::GetFighterVoiceSelect(uint32_t fighter, uint32_t variant) {
  if (fighter >= kFighters) return "";
  if (fighter == kFighterWithVariant && variant) return "ns105.wav";
  return kFighterRows[fighter].voiceSelect;
}

// Entry 0 of the side's configuration counts first. After that the two fixed masks serve as
// fallbacks, each only if none of entries 0 to 4 uses it, so that a key configured for another
// entry does not fire this trigger too. With 0x2000 on entry 3 and 0x4000 on none, 0x4000 fires
// here and 0x2000 does not.
int GAME_CETCManager::IsMenuKeyTrigger0(uint32_t side) {
  if (IsChallengeMenuActive()) return 0;
  const int pad = Pad(side);
  if (Trigger(side, GAME_GetButtonMaskCfg(pad, 0))) return 1;
  bool cancelMapped = false, confirmMapped = false;
  for (uint32_t entry = 0; entry < kConfiguredKeys; ++entry) {
    const uint32_t mask = GAME_GetButtonMaskCfg(pad, entry);
    cancelMapped |= mask == kCancelMask;
    confirmMapped |= mask == kConfirmMask;
  }
  if (!cancelMapped && Trigger(side, kCancelMask)) return 1;
  if (confirmMapped) return 0;
  return Trigger(side, kConfirmMask);
}

int GAME_CETCManager::IsMenuKeyTrigger1(uint32_t side) { return TriggerEntry(side, 1); }
int GAME_CETCManager::IsMenuKeyTrigger2(uint32_t side) { return TriggerEntry(side, 2); }
int GAME_CETCManager::IsMenuKeyTrigger3(uint32_t side) { return TriggerEntry(side, 3); }
int GAME_CETCManager::IsMenuKeyTrigger4(uint32_t side) { return TriggerEntry(side, 4); }
int GAME_CETCManager::IsMenuKeyTrigger9(uint32_t side) { return TriggerEntry(side, 9); }
int GAME_CETCManager::IsMenuKeyTrigger10(uint32_t side) { return TriggerEntry(side, 10); }
// The bit is tested directly, so the key configuration does not affect this trigger or the next.
int GAME_CETCManager::IsMenuKeyTriggerBit24(uint32_t side) { return Trigger(side, 0x1000000); }
int GAME_CETCManager::IsMenuKeyTriggerBit25(uint32_t side) { return Trigger(side, 0x2000000); }
