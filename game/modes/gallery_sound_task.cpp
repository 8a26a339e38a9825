/*
 * Runs the sound page as a small state machine: one frame of entering, then running until it is
 * deactivated, then a fade-out that repeats while it is inactive. A running frame either takes
 * input or polls one pending load, so the choice cannot change while a pack is being read.
 * Deciding on a row stops its player, asks it to load and tries to play at once; if the pack is
 * not ready, later frames retry and the wait counter brings up the wait screen. Each player shares
 * a record with the task, which sets up its file slot, channel and bank and gives slots and banks
 * back at the end.
 */
#include "game/modes/gallery_sound_task.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_bank.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/sound_routing.h"
#include "game/modes/gallery_sound_tables.h"

namespace {

// Logical buttons of the page.
enum : uint32_t { kSoundDecideKey = 3, kSoundUpKey = 7, kSoundDownKey = 8, kSoundLeftKey = 9, kSoundRightKey = 10 };
// Each player's channel, by kind.
constexpr uint32_t kSoundPlayerChannels[SoundPlayer::kKinds] = {12, 16, 14, 14, 15, 13};
// Stored in a record when the channel lookup or the bank creation fails; setup carries on with the
// other players.
constexpr uint32_t kNoPlayerChannel = 0xFFFFFFFFu, kNoPlayerBank = 0xFFFFFFFFu;
constexpr uint32_t kPageMusicKind = 0;
// These are raw ranges that stepping wraps around in, hidden tracks and locked fighters included;
// Acceptable skips those.
constexpr int32_t kPageTrackCount = 85, kPageRepeatValues = 2, kPageFighters = 19, kPageLanguages = 2;

bool SoundKeyPressed(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }
bool SoundKeyRepeated(uint32_t button) { return GAME_IsKeyRepeat(kCurrentSidePlayer, button, VX_String32{}) != 0; }

// Leaves two thirds of the gap each call and so only nears the target; callers snap to it once
// close.
float ApproachByThird(float value, float target) {
  value += (target - value) / 3.0f;
  return value;
}

}  // namespace

namespace Gallery {

namespace {
// Kept outside the task, so the last value set remains after the page is deleted.
bool galleryBgmSuspended = false;
}

bool IsBgmSuspended() { return galleryBgmSuspended; }
void SetBgmSuspended(bool suspended) { galleryBgmSuspended = suspended; }

}  // namespace Gallery

SoundTask* CreateSoundTask() {
  auto* task = new SoundTask;
  if (task->Init()) return task;
  delete task;
  return nullptr;
}

SoundTask::~SoundTask() {
  // A slot whose read is under way stays: the reader still writes into it.
  for (const GalleryPackRecord& r : records)
    if (!r.pending) GAME_GetFileSlotTable()->Free(r.fileSlot);
  // Pairs with SetMark(0) in Init, giving back the banks added after that mark.
  VX_SoundBankTable::Get().FreeToMark(0);
}

// Record, player and channel share the kind as their index, and the slots run from 271 to 276.
// Players keep pointers into records, so the records must outlive them and stay in place.
bool SoundTask::Init() {
  VX_SoundBankTable& banks = VX_SoundBankTable::Get();
  // Must come before the first Add, or the destructor would not release that bank.
  banks.SetMark(0);
  VX_CSoundListFactory factory;
  for (int32_t k = 0; k < SoundPlayer::kKinds; ++k) {
    GalleryPackRecord& r = records[k];
    r.fileSlot = kFirstSlot + uint32_t(k);
    if (!GetSoundRoutingEntry(GetSoundRouting(), &r.channel, kSoundPlayerChannels[k])) r.channel = kNoPlayerChannel;
    if (!banks.Add(&factory, &r.bank)) r.bank = kNoPlayerBank;
    players[k] = SoundPlayer::Create(SoundPlayer::Kind(k), &r);
  }
  state = kLeave;
  for (int32_t i = 0; i < kTrail; ++i) trailAlpha[i] = 1.0f - 0.125f * float(i);
  return true;
}

// Sound is stopped while players and banks still exist. The object deletes itself, so the caller
// must not touch it afterwards.
void SoundTask::Release() {
  StopSoundCue(kSoundOwnerSystem, kPageMusicKind);
  for (auto& player : players) player->Stop();
  delete this;
}

// Looks at every record, not just the pending player's. Leaving in mid-read would make the
// destructor keep that slot.
bool SoundTask::CanLeave() const {
  return std::none_of(std::begin(records), std::end(records), [](const GalleryPackRecord& r) { return r.pending; });
}

void SoundTask::Activate() {
  // Activating a page that already runs changes nothing, so Enter does not stop its music again.
  if (state == kLeave) state = kEnter;
}

void SoundTask::Update() {
  switch (state) {
    case kEnter:
      Enter();
      break;
    case kRun:
      Run();
      break;
    default:
      Leave();
      break;
  }
  // Players are updated in every state, the inactive one included.
  for (auto& player : players) player->Update();
}

void SoundTask::Enter() {
  shown = 1;
  StopSoundCue(kSoundOwnerSystem, kPageMusicKind);
  if (players[SoundPlayer::kBGM]->IsPlaying()) players[SoundPlayer::kBGM]->Stop();
  Gallery::SetBgmSuspended(true);
  waitAlpha = 0.0f;
  state = kRun;
}

void SoundTask::Leave() {
  shown = 0;
  // From full opacity this reaches zero on the 13th frame, when 0.7 to the 13th falls below 0.01.
  menuAlpha *= 0.7f;
  if (menuAlpha < 0.01f) menuAlpha = 0.0f;
}

void SoundTask::Run() {
  // The shown flag only picks the direction of the fade; input and loading go on either way.
  // Fading in from 0 reaches 1 on the 12th frame.
  if (shown) {
    menuAlpha = ApproachByThird(menuAlpha, 1.0f);
    if (menuAlpha >= 0.99f) menuAlpha = 1.0f;
  } else {
    menuAlpha *= 0.7f;
    if (menuAlpha < 0.01f) menuAlpha = 0.0f;
  }
  if (loadState == 0)
    Input();
  else
    LoadStep();
  MoveCursor();
  // The tips stay as they were while a pack is awaited.
  if (waitFrames == 0) SetTips();
}

// Called by Decide at once and then by Run each frame. A pack already held therefore plays in the
// frame of the key press, with waitFrames still 0 and no wait screen.
void SoundTask::LoadStep() {
  SoundPlayer& player = *players[pendingPlayer];
  if (!player.IsLoaded()) {
    ++waitFrames;
    return;
  }
  player.Play(pendingCue);
  waitFrames = 0;
  loadState = 0;
}

void SoundTask::Input() {
  const int32_t rows = RowCount(), before = row;
  // Adding rows - 1 avoids a negative remainder: with 9 rows, up from row 0 gives 8. Up and down
  // together cancel out and make no sound.
  if (SoundKeyRepeated(kSoundUpKey)) row = (row + rows - 1) % rows;
  if (SoundKeyRepeated(kSoundDownKey)) row = (row + 1) % rows;
  if (row != before) PlayMenuSE_02();
  if (SoundKeyRepeated(kSoundLeftKey))
    StepValue(row, -1);
  else if (SoundKeyRepeated(kSoundRightKey))
    StepValue(row, 1);
  else
    StepValue(row, 0);
  if (SoundKeyPressed(kSoundDecideKey)) Decide();
}

void SoundTask::Decide() {
  if (row == kFighterEffect && GalleryFighterEffectCount(values[kFighter]) == 0) return;
  // These rows only choose settings for other rows. The test relies on kRepeat to kVoiceType being
  // consecutive in Row.
  if (row >= kRepeat && row <= kVoiceType) return;
  int32_t kind = SoundPlayer::kBGM, cue = 0, args[3] = {};
  switch (row) {
    case kTrack:
      if (SelectedTrackPlays()) return players[SoundPlayer::kBGM]->Stop();
      // Lifts the suspension that Enter set, as the page's own music is about to be loaded.
      Gallery::SetBgmSuspended(false);
      args[0] = values[kTrack];
      args[1] = values[kRepeat];
      break;
    case kVoice:
      kind = SoundPlayer::kCharaVoice;
      args[0] = values[kFighter];
      args[1] = values[kVoiceType];
      args[2] = values[kLanguage];
      cue = values[kVoice];
      break;
    case kFighterEffect:
      kind = SoundPlayer::kCharaSE;
      args[0] = values[kFighter];
      cue = values[kFighterEffect];
      break;
    case kCommonEffect:
    case kCommonVoice:
      kind = row == kCommonEffect ? SoundPlayer::kCommonSE : SoundPlayer::kCommonVoice;
      cue = values[row];
      break;
    default:
      if (SelectedInterviewPlays()) return players[SoundPlayer::kSecretVoice]->Stop();
      // An interview silences every player, while the other rows stop just their own and can sound
      // over the music.
      for (auto& player : players) player->Stop();
      kind = SoundPlayer::kSecretVoice;
      args[0] = values[kInterview];
      break;
  }
  SoundPlayer& player = *players[kind];
  // Stops the old cue before Load can replace the pack behind the player's bank.
  player.Stop();
  player.Load(args[0], args[1], args[2]);
  pendingPlayer = kind;
  pendingCue = cue;
  loadState = 1;
  LoadStep();
}

bool SoundTask::SelectedTrackPlays() const {
  const SoundPlayer& bgm = *players[SoundPlayer::kBGM];
  // Both tests are needed: with another track selected while music plays, decide loads the new one
  // instead of stopping the old.
  return values[kTrack] == bgm.current && bgm.IsPlaying();
}

bool SoundTask::SelectedInterviewPlays() const {
  const SoundPlayer& secret = *players[SoundPlayer::kSecretVoice];
  return values[kInterview] == secret.current && secret.IsPlaying();
}

// May be 0, for a fighter without voices of the chosen type for instance; StepValue then does
// nothing.
int32_t SoundTask::ValueCount(int32_t r) const {
  const int32_t fighter = values[kFighter];
  switch (r) {
    case kTrack:
      return kPageTrackCount;
    case kRepeat:
      return kPageRepeatValues;
    case kFighter:
      return kPageFighters;
    case kLanguage:
      return kPageLanguages;
    case kVoiceType:
      return kGalleryVoiceTypes;
    case kVoice:
      return GalleryVoiceCount(fighter, values[kVoiceType], values[kLanguage]);
    case kFighterEffect:
      return GalleryFighterEffectCount(fighter);
    case kCommonEffect:
      return players[SoundPlayer::kCommonSE]->GetCount();
    case kCommonVoice:
      return players[SoundPlayer::kCommonVoice]->GetCount();
    default:
      return kGalleryInterviewCount;
  }
}

bool SoundTask::Acceptable(int32_t r, int32_t value) const {
  switch (r) {
    case kTrack:
      return IsGalleryTrackListed(value);
    case kFighter:
      return GAME_IsCharacterSelectable(value) != 0;
    case kVoiceType:
      return IsGalleryVoiceTypeOffered(values[kFighter], value);
    default:
      return true;
  }
}

// Searches in the direction of delta for the next value the row accepts: from track 31, a step
// right passes hidden 32 to 37 and stops on 38. Input also calls it with delta 0, which leaves a
// value in range alone but wraps one outside the count, such as 20 of 16 to 4.
void SoundTask::StepValue(int32_t r, int32_t delta) {
  if (r < 0 || r >= kRows) return;
  delta = std::clamp(delta, -1, 1);
  const int32_t count = ValueCount(r);
  if (count <= 0) return;
  const int32_t start = values[r];
  int32_t value = start;
  // At most one lap: a start outside the count would never come round again.
  for (int32_t lap = 0; lap < count; ++lap) {
    // The second remainder keeps a step left from going negative: with 22 values, 0 - 1 becomes
    // 21.
    value = ((value + delta) % count + count) % count;
    if (value == start) break;
    // The dependent rows restart at 0 because their old values may not exist for the new choice:
    // voice 200 fits fighter 3's 221 voices of type 0 but not fighter 4's 136.
    if (r == kFighter) values[kVoiceType] = values[kVoice] = values[kFighterEffect] = 0;
    if (r == kLanguage) values[kVoiceType] = values[kVoice] = 0;
    if (r == kVoiceType) values[kVoice] = 0;
    if (Acceptable(r, value)) break;
  }
  if (value == start || !Acceptable(r, value)) return;
  // Passed on at once, so the music player has the new setting without another load.
  if (r == kRepeat) players[SoundPlayer::kBGM]->SetOption(value);
  values[r] = value;
  PlayMenuSE_03();
  (delta >= 0 ? rightFlash : leftFlash)[r] = 1.0f;
}

void SoundTask::MoveCursor() {
  // Goes from the tail forward so that each entry takes its neighbour's value of the frame before.
  for (int32_t i = kTrail - 1; i > 0; --i) {
    trailY[i] = trailY[i - 1];
    trailAlpha[i] = trailAlpha[i - 1] * 0.55f;
  }
  // This is the row's middle, 16 below the top that Draw uses, and must move with it.
  const float target = (secretRow ? 268.0f : 284.0f) + 32.0f * float(row);
  trailY[0] = ApproachByThird(trailY[0], target);
  if (std::fabs(trailY[0] - target) < 1.0f) trailY[0] = target;
  pulse = (pulse + 1) % 180;
  // One swing takes 180 frames between 0.5 (pulse 45) and 0.9 (pulse 135).
  trailAlpha[0] = 0.7f - 0.2f * std::sin(2.0f * std::numbers::pi_v<float> * float(pulse) / 180.0f);
}

// Keys are built from the row number, so reordering Row changes which texts appear. Row 6 gives
// "GS_TextTips06"; row 0 with its track playing gives "GS_TextTips00Stop".
void SoundTask::SetTips() const {
  char help[48], control[48];
  const bool trackPlays = row == kTrack && SelectedTrackPlays();
  const bool interviewPlays = row == kInterview && SelectedInterviewPlays();
  if (trackPlays || interviewPlays)
    std::snprintf(help, sizeof help, "GS_TextTips%02dStop", row);
  else if (row == kTrack)
    std::snprintf(help, sizeof help, "GS_BGM%s", GalleryTrackDigits(values[kTrack]).c_str());
  else if (row == kInterview)
    std::snprintf(help, sizeof help, "%s_T", GalleryInterviewNameKey(values[kInterview]).c_str());
  else
    std::snprintf(help, sizeof help, "GS_TextTips%02d", row);
  std::snprintf(control, sizeof control, "GS_ControlTips%02d%s", row, trackPlays || interviewPlays ? "Stop" : "");
  UIText_SetIfOwner(GetHelpLine(), nullptr, help, VX_String32{}, 0, 1);
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, control, VX_String32{}, 0, 1);
}
