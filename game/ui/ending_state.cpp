/*
 * Runs the ending one frame at a time as a chain of states, each handled by one method that Step
 * picks. A part creates its main object when `frame` is 0, then lasts until that object dies or a
 * skip's fade has ended; on leaving it clears the frame, object and fade so that the next part
 * starts afresh. Score mode adds a second, inner chain that reads two boards, uploads the score if
 * needed and shows a notice. Reset must come before the first Step, and the current side's player
 * record steers most choices.
 */
#include "game/ui/ending_state.h"

#include <cstring>
#include <initializer_list>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_NoticeLine.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/platform/sound_request.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/ui/ending_files.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kNoEndingObject = 0xFFFFFFFFu;
constexpr uint32_t kEndingStartBit = 0x1000000;
constexpr uint32_t kGallerySkipButton = 2;
constexpr uint32_t kStaffRollVolume = 175;
constexpr int32_t kMaxPlaySetting = 5;
constexpr uint32_t kArcadeAchievement = 2, kScoreAchievement = 4;
constexpr uint32_t kScorePlayCounter = 8, kVariantPlayCounter = 9;
constexpr int kRunItem = 382, kStoryRollItem = 383, kPreviousTitleRollItem = 384;
constexpr int kNotForGroupC = 42;

// The items each fighter's arcade ending unlocks.
constexpr std::initializer_list<int> kFighterItems[19] = {
    {5, 6, 46},     {7, 8, 9, 47},  {10, 11, 12, 48}, {13, 14, 49}, {15, 16, 50},     {17, 18, 51}, {19, 20, 52},
    {21, 22, 53},   {23, 24, 54},   {25, 26, 55},     {27, 28, 56}, {29, 30, 57},     {31, 32, 58}, {33, 59},
    {40, 41, 60},   {34, 35, 61},   {36, 37, 62},     {38, 39, 63}, {43, 44, 45, 64}};

GAME_CETCManager* StateUi() { return GAME_CETCManager::GetInstance(); }
GAME_CGameWork& StateWork() { return GAME_GetGameWork(); }
// The mask keeps the side at 0 or 1, so it always picks one of the two sides' records.
GAME_CPlayerRecord& StateRecord() { return StateWork().PlayerRecord[StateWork().GetCurrentSide() & 1]; }
int32_t StateJoinMode() { return int32_t(StateRecord().RankingKind); }
bool IsOnMainPad() { return StateWork().GetCurrentSidePad() == StateWork().ControllingPad; }

// A failed creation gives -1. The part then has nothing to wait for and ends within the same Step
// unless a skip starts the fade first.
int32_t CreateEndingPart(const char* entry) {
  const GAME_CETCObjParam* object = StateUi()->CreateObjectByName(entry, kNoEndingObject, GAME_CETCManager::kSceneLayer);
  return object ? int32_t(object->handle) : -1;
}

// Stops twelve cues: kinds 3, 4 and 5 for owners 0 and 1, then the six listed pairs. Among these,
// (2, 10) and (2, 0) are the voice and music routes of the ending's commands.
void StopEndingSounds() {
  for (uint32_t owner : {0u, 1u})
    for (uint32_t kind : {3u, 4u, 5u}) StopSoundCue(owner, kind);
  const uint32_t rest[][2] = {{0, 2}, {1, 2}, {2, 2}, {2, 10}, {2, 0}, {2, 8}};
  for (const auto& [owner, kind] : rest) StopSoundCue(owner, kind);
}

}  // namespace

uint32_t IsEndingSkipPressed() {
  GAME_CGameWork& work = StateWork();
  const GAME_KeyControler* side = VX_GetSystemManager()->GetMenuKeyControlerOfSide(work.GetCurrentSide() & 1);
  if (side && side->TestTrigger(kEndingStartBit)) return 1;
  // Outside the gallery only the start bit counts. The gallery's extra button is looked up on the
  // controlling pad, which need not be the current side's.
  if (work.GameMode != kModeGallery) return 0;
  const GAME_KeyControler* main = VX_GetSystemManager()->GetMenuKeyControler(work.ControllingPad);
  return main && main->TestTrigger(GAME_GetButtonMask(kGallerySkipButton, work.ControllingPad)) ? 1 : 0;
}

// Writes 14 digits with a comma after the 2nd, 5th, 8th and 11th, 18 characters in all. 1234567
// first becomes 00,000,001,234,567 and then nine spaces followed by 1,234,567. Digits above the
// 14th are dropped.
void EndingState::FormatScoreLine(uint64_t total, char line[kScoreLineLength + 1]) {
  uint64_t place = 10000000000000ull;  // the 14th digit
  uint32_t at = 0;
  for (int digit = 1; digit <= 14; ++digit, place /= 10) {
    line[at++] = char('0' + (total / place) % 10);
    if (digit == 2 || digit == 5 || digit == 8 || digit == 11) line[at++] = ',';
  }
  line[at] = 0;
  // The bound on `at` matters for a total of 0: each character is blanked and the loop stops at
  // the closing zero.
  for (uint32_t i = 0; i < at && (line[i] == '0' || line[i] == ','); ++i) line[i] = ' ';
}

// The state alone isn't enough: in any mode but story and gallery the result is 0, even in states
// 3 and 4.
int32_t EndingState::StaffRollKind() const {
  const uint32_t mode = StateWork().GameMode;
  if (mode != kModeStory && mode != kModeGallery) return 0;
  return state == kStoryStaffRoll ? 2 : state == kPreviousTitleStaffRoll ? 3 : 0;
}

// An arcade run at stage 10 starts with the ending text, one at stage 11 or later goes straight to
// the staff roll. Modes other than arcade and score attack keep the state their caller wrote.
void EndingState::Reset() {
  const GAME_CPlayerRecord& record = StateRecord();
  if (record.RankingKind == kModeArcade)
    state = record.Stage < kAfterExtraBattle ? kEndingText : kStaffRoll;
  else if (record.RankingKind == kModeScoreAttack)
    state = kEndingText;
  frame = 0;
  mainObject = -1;
  fading = 0;
}

// Handles one state per call; a state set by a handler first runs on the next call. States 6 and 7
// do nothing.
void EndingState::Step() {
  switch (state) {
    case kEndingText:
    case kAdditionalScene:
      return RunEndingText();
    case kStaffRoll:
    case kStoryStaffRoll:
    case kPreviousTitleStaffRoll:
      return RunStaffRoll();
    case kScoreUpload:
      return RunScoreUpload();
    default:
      return;
  }
}

// Sound and picture fade over the same 30 frames. Setting `fading` makes the handlers stop looking
// at the skip button and the object, and wait for the fade instead.
void EndingState::FadeOutAll() {
  VX_Sound::FadeAll(0, kFadeFrames);
  GAME_FadeOut(kFadeFrames);
  fading = 1;
}

// The part lasts while its main object (handle 1 or more) lives.
bool EndingState::WaitsForMainObject() const {
  return mainObject >= 1 && StateUi()->IsObjectAlive(uint32_t(mainObject));
}

void EndingState::RunEndingText() {
  if (frame == 0) {
    const int32_t fighter = StateRecord().Fighter;
    // "Ending_" takes 7 of the 31 usable characters, which leaves 24 for the suffix: "00" for
    // score attack, abyss and endless, the group's suffix for the additional scene, otherwise the
    // fighter's code.
    char name[32] = "Ending_";
    if (StateJoinMode() == kModeScoreAttack) {
      std::strcat(name, "00");
      char line[kScoreLineLength + 1];
      FormatScoreLine(StateRecord().Score.GetTotal(), line);
      SetNoticeText(line);
    } else if (StateWork().GameMode == kModeAbyss || StateWork().GameMode == kModeEndless) {
      std::strcat(name, "00");
    } else if (state == kAdditionalScene) {
      std::strcat(name, ending_files::AdditionalSuffix(fighter));
      // If the text part before was skipped, FadeOutAll took the sounds down to 0; this brings
      // them back to 100 for the scene.
      VX_Sound::FadeAll(100, 1);
    } else {
      char code[3];
      match_files::FighterCode(fighter, code, true);
      std::strcat(name, code);
    }
    mainObject = CreateEndingPart(name);
    GAME_FadeBackAll(kFadeFrames);
    updatesPerFrame = 1;
  }
  // Counting here, after the setup, makes the setup run once per part, until LeaveEndingText
  // clears the frame.
  ++frame;
  if (fading) {
    if (GAME_IsFadeDone(0)) LeaveEndingText();
    return;
  }
  if (IsEndingSkipPressed()) return FadeOutAll();
  if (!WaitsForMainObject()) LeaveEndingText();
}

// The arcade goes from text to additional scene, then to the extra battle if it is ready, else to
// the staff roll. The gallery goes from text to additional scene and finishes. Score attack goes
// from text straight to the staff roll.
void EndingState::LeaveEndingText() {
  StopEndingSounds();
  // Black at once, so that neither the removal below nor the next part's creation shows; that part
  // fades back in on its first frame.
  GAME_FadeBlackNow();
  const int32_t mode = StateJoinMode();
  if (state == kEndingText) {
    state = mode == kModeArcade || mode == kModeGallery ? kAdditionalScene : kStaffRoll;
  } else if (mode == kModeArcade && StateWork().IsExtraBattleReady()) {
    state = kIntoExtraBattle;
  } else {
    state = mode == kModeGallery ? kFinished : kStaffRoll;
  }
  // After a skip the object is still alive, so it is deleted while its handle is still known.
  if (mainObject >= 0) StateUi()->DeleteObjectByHandle(uint32_t(mainObject));
  mainObject = -1;
  frame = 0;
  fading = 0;
}

void EndingState::RunStaffRoll() {
  const ending_files::StaffRoll& roll = ending_files::StaffRollOf(StaffRollKind());
  if (frame == 0) {
    mainObject = CreateEndingPart(roll.entry);
    GAME_FadeBackAll(kFadeFrames);
    updatesPerFrame = 1;
    if (StateJoinMode() == kModeScoreAttack) uploadState = kReadMain;
  }
  ++frame;
  // `frame` grows by one per call, so the equality holds once, on the 120th call, and the music
  // starts a single time.
  if (frame == kMusicFrame) {
    uint32_t list = 0, player = 0;
    PlaySoundBank4ByIndex(&roll.music, &list, &player, 0);
    FadeSoundCue(2, 0, 100, 1);
    VX_Sound::SetPlayerVolume(kStaffRollVolume, &list, &player);
  }
  // Three cases return early: a fade still running, a skip that starts one, and an object still
  // alive. What falls through is the end of the roll, by fade or by itself.
  if (fading) {
    if (!GAME_IsFadeDone(0)) return;
  } else if (IsEndingSkipPressed()) {
    return FadeOutAll();
  } else if (mainObject > 0 && StateUi()->IsObjectAlive(uint32_t(mainObject))) {
    return;
  }
  GAME_FadeBlackNow();
  if (mainObject >= 0) StateUi()->DeleteObjectByHandle(uint32_t(mainObject));
  mainObject = -1;
  frame = 0;
  fading = 0;
  if (StateJoinMode() == kModeScoreAttack) {
    // The upload chain must start from its first step, so this is set before the state that runs
    // it.
    uploadState = kReadMain;
    state = kScoreUpload;
  } else {
    state = kFinished;
  }
}

void EndingState::RunScoreUpload() {
  if (StateJoinMode() == kModeScoreAttack && !StepScoreUpload()) return;
  frame = 0;
  fading = 0;
  state = kFinished;
}

// The boards hold scores in units of kScoreUnit, so comparisons use this value; the division drops
// the remainder.
uint64_t EndingState::ScoreValue() const { return StateRecord().Score.GetTotal() / ranking::kScoreUnit; }

// Each read gets a new ranking object, and the reset destroys the one before it, along with its
// reader. The result only tells whether the read could be started; PollBoardRead fetches the
// entry.
int32_t EndingState::StartBoardRead(int32_t board) {
  ranking.reset(GAME_CreateRanking());
  ranking->ClearLists();
  RankingReadRequest request;
  request.details.flags = RankingReadDetails::kOwnEntry;
  return ranking->GetReader()->Read(*ranking->SetBoard(&request, board));
}

// The entry is cleared first, with rank -1, so it has defined contents even when the board returns
// nothing. Without a ranking object the result is a failure and the count 0.
int32_t EndingState::PollBoardRead(RankingEntry* entry, uint32_t* count) {
  std::memset(entry, 0, sizeof(*entry));
  entry->globalRank = -1;
  RankingReadHead head{};
  const int32_t result = ranking ? ranking->GetReader()->GetResult(entry, 1, &head) : ranking::kFailed;
  *count = head.count;
  return result;
}

// The usual path is read main, poll main, read category, poll category, upload, poll upload,
// notice, done. A busy result leaves uploadState as it is, so the same step runs again next frame;
// results from kFailed upwards lead to kUploadFailed.
int32_t EndingState::StepScoreUpload() {
  const GAME_CPlayerRecord& record = StateRecord();
  const bool variant = record.Variant != 0;
  RankingEntry entry;
  uint32_t count = 0;
  switch (uploadState) {
    case kReadMain:
    case kReadCategory: {
      const int32_t board = uploadState == kReadMain ? (variant ? ranking::kMainVariantBoard : ranking::kMainScoreBoard)
                            : variant ? GAME_GetRankingCategoryBoardEx(record.Fighter)
                                      : GAME_GetRankingCategoryBoard(record.Fighter);
      const int32_t result = StartBoardRead(board);
      if (result == ranking::kBusy) break;
      uploadState = result >= ranking::kFailed ? kUploadFailed : uploadState == kReadMain ? kPollMain : kPollCategory;
      break;
    }
    case kPollMain:
    case kPollCategory: {
      const int32_t result = PollBoardRead(&entry, &count);
      if (result == ranking::kBusy) break;
      if (result >= ranking::kFailed) {
        uploadState = kUploadFailed;
        break;
      }
      // The score value stays below 10^9, so it compares as a stored (signed) score.
      const bool stored = count > 0;
      const int64_t value = int64_t(ScoreValue());
      if (uploadState == kPollMain) {
        // No stored entry counts as better, an equal score does not: against a stored 500, a value
        // of 500 gives 0 and 501 gives 1. This doesn't decide whether to upload, it only goes into
        // the request.
        uploadBetter = !stored || entry.Score() < value ? 1 : 0;
        uploadState = kReadCategory;
      } else {
        // The category board decides: a stored score that is equal or higher ends the chain
        // without an upload or a notice.
        uploadState = stored && entry.Score() >= value ? kUploadDone : kUpload;
      }
      break;
    }
    case kUpload: {
      alignas(8) uint8_t buffer[ranking::kUploadBufferSize];
      std::memset(buffer, 0, sizeof(buffer));
      if (!ranking) ranking.reset(GAME_CreateRanking());
      // The builders take the full total, not the scaled value, as low and high halves: 5000000000
      // is passed as 705032704 and 1.
      const uint64_t total = record.Score.GetTotal();
      const int32_t pad = StateWork().ControllingPad, settings = GAME_GetGameEnv()->GetSettingsIndex();
      const uint32_t notBetter = uploadBetter == 0 ? 1 : 0;
      const RankingUploadRequest* request =
          variant ? ranking->BuildVariantRequest(buffer, pad, uint32_t(total), uint32_t(total >> 32), record.Fighter,
                                                 settings, notBetter)
                  : ranking->BuildScoreRequest(buffer, pad, uint32_t(total), uint32_t(total >> 32), record.Fighter,
                                               settings, notBetter);
      if (request) ranking->GetWriter()->Write(*request);
      uploadState = request ? kPollUpload : kUploadFailed;
      break;
    }
    case kPollUpload: {
      // The writer belongs to the ranking object that sent the request, so that object must not be
      // replaced between the upload and this poll.
      const int32_t result = ranking->GetWriter()->GetResult();
      if (result == ranking::kBusy) break;
      if (result >= ranking::kFailed) {
        uploadState = kUploadFailed;
        break;
      }
      uploadTimer = kNoticeFrames;
      SetNoticeText("RANKING_UPLOAD_DONE");
      uploadState = kNoticeShown;
      break;
    }
    case kNoticeShown:
      UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), "Ending_ScoreHelpSTEAM", VX_String32(), 0, 1);
      // The test follows the decrement, so a timer of 240 lasts 241 calls: the 240th leaves 0 and
      // the 241st leaves -1.
      if (--uploadTimer < 0) uploadState = kUploadDone;
      break;
    // A failure shows no notice and isn't retried; the ending simply goes on.
    case kUploadFailed:
      uploadState = kUploadDone;
      break;
    case kUploadDone:
      return 1;
    default:
      break;
  }
  return 0;
}

// Items are marked as seen whichever pad played, while play counters and achievements need the
// current side to be on the controlling pad.
void EndingState::RecordUnlocks(int32_t mode, int32_t fighter) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const GAME_CPlayerRecord& record = StateRecord();
  switch (mode) {
    case kModeArcade: {
      if (IsOnMainPad()) {
        AchievementManager::PushFromSave(kArcadeAchievement);
        const int32_t setting = GAME_GetSaveFirstOption();
        // The setting itself is the counter's index, 0 to 5. Score attack uses counters 8 and 9,
        // so the ranges don't meet.
        if (setting >= 0 && setting <= kMaxPlaySetting) save->CountPlay(uint32_t(setting), 0);
      }
      for (int item = 0; item <= 4; ++item) save->MarkSeen(item);
      if (fighter != 2 && fighter != 13 && fighter != 14 && fighter != 18) save->MarkSeen(kNotForGroupC);
      // The bounds check keeps the table index within 0 to 18. Fighter 2, for example, marks items
      // 10, 11, 12 and 48.
      if (fighter >= 0 && fighter < int32_t(std::size(kFighterItems)))
        for (int item : kFighterItems[fighter]) save->MarkSeen(item);
      save->MarkSeen(kRunItem);
      break;
    }
    case kModeScoreAttack:
      save->MarkSeen(kRunItem);
      if (!IsOnMainPad()) break;
      // A variant run only raises its own counter; the achievement goes with the normal score run.
      if (record.Variant) {
        save->CountPlay(kVariantPlayCounter, 0);
      } else {
        AchievementManager::PushFromSave(kScoreAchievement);
        save->CountPlay(kScorePlayCounter, 0);
      }
      break;
    case kModeStory: {
      // The kind is read from the live state, so the call must come while `state` is still 3 or 4;
      // in other states neither item is marked.
      const int32_t kind = StaffRollKind();
      if (kind == 2) save->MarkSeen(kStoryRollItem);
      if (kind == 3) save->MarkSeen(kPreviousTitleRollItem);
      break;
    }
    default:
      break;
  }
}
