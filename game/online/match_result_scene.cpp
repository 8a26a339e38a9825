/*
 * Runs the result screen after a network match: it computes and books the results once, then walks
 * a state machine through score uploads, a countdown, replay upload, profile save and the offer to
 * keep the replay. Online work goes through a replaceable interface whose operations are started
 * and polled over many frames, with one progress byte for each in ops. Failed operations count as
 * finished, so the states still move on. Spectators leave after the countdown and team rooms after
 * the profile save. On leaving, the scene either signals ready or reports the team match, unless
 * it was aborted.
 */
#include "game/online/match_result_scene.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/player_profile.h"
#include "game/online/ranking.h"
#include "game/online/replay_data.h"
#include "game/online/room_membership.h"
#include "game/online/team_battle.h"

namespace {

constexpr uint32_t kPickUploadKey = 11;
constexpr uint32_t kConfirmKey = 1;
constexpr uint16_t kRankedRoom = 1u << 0;
constexpr int32_t kMonthlyWinBoard = 21;
constexpr int32_t kYes = 1, kNo = 2;
constexpr const char* kServerAccessText = "RSLTPOP_SERVERACCESS";
constexpr const char* kAskSaveText = "RSLTPOP_ASK_REPLAY_SAVE";
// The status block's room for the replay summary (a short replay header), cleared whole.
constexpr uint32_t kResultReplaySummaryRoom = 120;
constexpr uint32_t kResultTextLayer = 0x10;
constexpr uint32_t kGrey = 0xFF7F7F7F, kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00, kBlue = 0xFF4080FF,
                   kGreen = 0xFF40FF40;
constexpr float kPanelHalfWidth = 228.0f;
constexpr float kLineStep = 32.0f;
// A rating line's icon centre below the line's y.
constexpr float kIconDrop = 12.0f;
constexpr float kPanelCentres[2] = {325.0f, 955.0f};

// One line of a result panel; `literal` for formatted values, else a text ID.
void DrawResultText(const char* text, float x, float y, uint32_t align, uint32_t colour, bool literal) {
  KS_SpriteDrawParam line;
  line.x = x;
  line.y = y;
  line.text = text;
  line.align = align;
  line.colour = colour;
  line.literal = literal ? 1 : 0;
  line.renderLayer = kResultTextLayer;
  DrawLocalizeText(&line);
}

// A fighter's colour icon on a rating line, centred on the panel.
void DrawFighterIcon(uint32_t fighter, float x, float lineY) {
  uint32_t icon = 0;
  FindResidentTexture(nullptr, &icon, FighterColourIcon(int32_t(fighter)).c_str(), nullptr);
  DrawUISprite(icon, x, lineY + kIconDrop, 0.5f, kWhite, kBlendNormal, kResultTextLayer, 1, 1.0f, 1.0f, nullptr, 0);
}

GAME_CNetworkSession& ResultSession() { return *GAME_GetNetworkSession(); }

// The profile each side's result is booked into: the fighters' records kept from the match.
GAME_CPlayerProfile* SideProfile(int side) {
  // Points into the session's own record, so booking the result changes that record in place; null
  // when the side has no kept profile.
  GAME_CProfilePair* pair = ResultSession().LastFighterProfile(side);
  return pair ? &pair->block : nullptr;
}

// The platform's online work: the ranking object's requests, the storage transfer's
// files and the server's no-op mark.
class PlatformResultOnline : public GAME_CMatchResultOnline {
 public:
  // Holds references, so the scene and the ranking object must outlive its use. Start reads the
  // scene's records, localSide and answer at call time, so the results must be computed before the
  // first operation starts.
  PlatformResultOnline(SCENE_CMatchResult& scene, GAMESTEAM_CRanking& ranking) : scene_(scene), ranking_(ranking) {}

  // Returns 0 when the request was accepted; RunOp either retries or gives up on other values,
  // depending on whether they reach ranking::kFailed.
  int Start(int op) override {
    GAME_COnlineStorageTransfer* transfer = GetOnlineStorageTransfer();
    switch (op) {
      case kScoreUpload0:
      case kScoreUpload1: {
        // The operation number doubles as the side index, so the two score uploads must stay
        // numbered 0 and 1.
        const GAME_CMatchResultRecord& r = scene_.records[op];
        const RankingUploadRequest* request =
            ranking_.BuildMatchRequest(buffer_, op == scene_.localSide, int32_t(r.fighter), r.won != 0, r.totalAfter,
                                       r.psrAfter, r.bestPsr, r.psrAfter);
        // No request counts as a refusal, which RunOp treats as done instead of trying again each
        // frame.
        return request ? ranking_.GetWriter()->Write(*request) : ranking::kFailed;
      }
      case kReplayAttach: {
        // The monthly entry notes whether a replay stands with it (cleared for answer 1).
        const RankingUploadRequest* request =
            ranking_.BuildMonthlyDetailRequest(buffer_, true, scene_.answer == kAnswerClear ? 1 : 0, 1);
        return ranking_.GetWriter()->Write(*request);
      }
      case kReplayQuery: {
        RankingReadRequest request;
        request.details.flags = RankingReadDetails::kOwnEntry;
        return ranking_.GetReader()->Read(*ranking_.SetBoard(&request, kMonthlyWinBoard));
      }
      case kReplayUpload: {
        VX_CReplayUploader* uploader = transfer->GetUploader();
        uploader->CreateTask();
        uint32_t request[GAME_COnlineStorageTransfer::kRequestWords] = {};
        transfer->BuildUploadRequest(request, 0);
        // Sends the replay image that Build finalized before any state ran.
        return uploader->Upload(request, GetReplayData()->image, ReplayData::kFileSize);
      }
      // Both profile saves land here and write the same status block; Poll's default case is the
      // matching half.
      default:
        return transfer->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard,
                                       ResultSession().GetStatusBlock()->block.bytes, GAME_CPlayerProfile::kSize);
    }
  }

  int Poll(int op) override {
    GAME_COnlineStorageTransfer* transfer = GetOnlineStorageTransfer();
    float progress = 0.0f;
    switch (op) {
      case kScoreUpload0:
      case kScoreUpload1:
      case kReplayAttach:
        return ranking_.GetWriter()->GetResult();
      case kReplayQuery: {
        RankingEntry entry{};
        RankingReadHead head{};
        const int result = ranking_.GetReader()->GetResult(&entry, 1, &head);
        // No entry or a failed read gives kAnswerNone. With an entry, title storage decides
        // between offering an upload and clearing the replay note. This is also set on busy polls,
        // but RunOp asks for it only after a result of 0.
        answer_ = result != 0 || head.firstRank == 0 ? kAnswerNone : transfer->titleStorage ? kAnswerUpload : kAnswerClear;
        return result;
      }
      case kReplayUpload:
        return transfer->GetUploader()->Poll(&progress);
      default:
        return transfer->PollUserStorage(ResultSession().GetStatusBlock()->block.bytes);
    }
  }

  int QueryAnswer() override { return answer_; }
  void RequestAutoSave() override { CSaveSequence::GetInstance()->RequestAutoSaveCheck(); }
  bool IsSaveBusy() override { return CSaveSequence::GetInstance()->IsBusy() != 0; }
  int PollMark() override { return GAME_PollNoOpMark(); }
  void StartMark() override { GAME_StartNoOpMark(); }

 private:
  SCENE_CMatchResult& scene_;
  GAMESTEAM_CRanking& ranking_;
  // Shared by the score and monthly requests. The score uploads must finish before kServerAccess
  // ends, so kReplayAttach cannot overwrite one still in flight.
  alignas(8) uint8_t buffer_[ranking::kUploadBufferSize] = {};
  int answer_ = kAnswerNone;
};

void OpenServerAccess() {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(kServerAccessText);
  MsgWindow_ClearButtons(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

}  // namespace

std::unique_ptr<GAME_CMatchResultOnline> GAME_CreatePlatformResultOnline(SCENE_CMatchResult& scene,
                                                                         GAMESTEAM_CRanking& ranking) {
  return std::make_unique<PlatformResultOnline>(scene, ranking);
}

SCENE_CMatchResult::SCENE_CMatchResult() { name = "MatchResult"; }

// The scene owns ranking_, which Build obtains from GAME_CreateRanking.
SCENE_CMatchResult::~SCENE_CMatchResult() { delete ranking_; }

// Takes ownership and must be called before Build, which creates the platform version if nothing
// was set.
void SCENE_CMatchResult::SetOnline(std::unique_ptr<GAME_CMatchResultOnline> online) { online_ = std::move(online); }

void SCENE_CMatchResult::RequestLoads() {
  MarkResourceTables();
  NextPhase();
}

// Must run once per match: it adds points and money to the profiles and the save, so a second call
// would pay twice.
void SCENE_CMatchResult::ComputeResults() {
  GAME_CNetworkSession& session = ResultSession();
  const GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  GAME_CMatchResultInput input;
  const int winner = network->LastWinner();
  // A last winner other than 0 or 1 is taken as a draw.
  input.result = winner == 0 ? GAME_kMatchSide0Won : winner == 1 ? GAME_kMatchSide1Won : GAME_kMatchDraw;
  input.playerRoom = playerRoom;
  input.localSide = localSide;
  // Read here, before kServerAccess starts the delete job for the counter.
  input.disconnectCount = GetOnlineStorageTransfer()->counter;
  input.now = int64_t(std::time(nullptr));
  // One byte longer than the name field and zeroed, so a name that fills the field is still
  // terminated. The pointers need to last just for the call below, which copies the names into the
  // records.
  char names[2][GAME_CMemberProfile::kNameBytes + 1] = {};
  GAME_CPlayerProfile* profiles[2];
  for (int s = 0; s < 2; ++s) {
    input.fighter[s] = uint32_t(session.ChoiceCharacter(s));
    if (const GAME_CMemberRecord* fighter = session.LastFighter(s))
      std::memcpy(names[s], fighter->profile.name, GAME_CMemberProfile::kNameBytes);
    input.name[s] = names[s];
    profiles[s] = SideProfile(s);
  }
  GAME_ComputeMatchResults(input, *network, profiles, records);
  // A spectator has no side, so nothing goes into the save, the status block or the achievements.
  if (localSide < 0) return;
  const GAME_CMatchResultRecord& own = records[localSide];
  // The 64-bit points travel as low and high halves: 0x100000005 is passed as 5 and 1.
  CSaveDataManager::GetInstance()->AddMoneyAndTotal(uint32_t(own.pointsGained), uint32_t(own.pointsGained >> 32),
                                                    uint32_t(own.moneyGained));
  if (profiles[localSide]) {
    GAME_CProfilePair* status = session.GetStatusBlock();
    const uint32_t fetch = status->transfer.state;
    // The booked profile replaces the status block unless a transfer on that pair is requested or
    // under way.
    if (fetch != GAME_CProfileTransfer::kRequested && fetch != GAME_CProfileTransfer::kTransferring)
      status->block = *profiles[localSide];
    GAME_BookResultAchievements(*profiles[localSide], playerRoom, own.won != 0);
  }
}

void SCENE_CMatchResult::Build() {
  GAME_CNetworkSession& session = ResultSession();
  GAME_StartMatchResult();
  GetReplayData()->Finalize();
  spectator = session.IsWatcher() != 0;
  // Compares record pointers, so localSide is set when this machine's own member record fought on
  // that side; a spectator keeps the initial value.
  for (int s = 0; s < 2; ++s)
    if (!spectator && session.Self() && session.LastFighter(s) == session.Self()) localSide = s;
  rankedRoom = (session.room.settings.roomFlags & kRankedRoom) != 0;
  playerRoom = session.IsPlayerMatchRoom() != 0;
  teamRoom = session.IsTeamRoom() != 0;
  // Needs localSide and playerRoom from above: they decide which awards apply and whose save is
  // credited.
  ComputeResults();
  frameCounter = 0;
  countdown = spectator ? kSpectatorCountdown : kFighterCountdown;
  secondsShown = spectator ? 5 : 20;
  ranking_ = GAME_CreateRanking();
  // Comes after ranking_ is created, because the platform object binds a reference to it.
  if (!online_) online_ = GAME_CreatePlatformResultOnline(*this, *ranking_);
  std::memset(ops, 0, sizeof ops);
  OpenServerAccess();
  state = kServerAccess;
  SetMusicVolume(100), SetVoiceVolume(100), SetEffectVolume(100);
  // The fade lasts as many frames as the panels take to grow in DrawPanels.
  GAME_FadeBackAll(kGrowFrames);
  CMenuTextRecord::Init(GetHelpLine());
  CMenuTextRecord::Init(GetControlTipsLine());
  NextPhase();
}

// Advances one operation by one step and returns true once it is over, whether it worked or not.
// Callers repeat it each frame until then; later calls return true at once without starting it
// again.
bool SCENE_CMatchResult::RunOp(int op) {
  uint8_t& st = ops[op];
  if (st == kOpDone) return true;
  if (st == kOpIdle || st == kOpStarting) {
    st = kOpStarting;
    const int started = online_->Start(op);
    if (started == 0) {
      st = kOpWaiting;
    } else if (started >= ranking::kFailed) {
      // The platform refused it outright (a busy one answers -100 and is tried again): a
      // failed operation counts as done, so no online failure holds the screen.
      if (op == GAME_CMatchResultOnline::kReplayQuery) answer = GAME_CMatchResultOnline::kAnswerNone;
      st = kOpDone;
      return true;
    }
    // Reached both after an accepted start and after a busy one. The first is polled on the next
    // call, the second is started again.
    return false;
  }
  const int polled = online_->Poll(op);
  if (polled == ranking::kBusy) return false;
  // The query's answer is taken when the read succeeded; a failure falls back to kAnswerNone, so
  // no upload is offered.
  if (op == GAME_CMatchResultOnline::kReplayQuery) answer = polled == 0 ? online_->QueryAnswer() : int(GAME_CMatchResultOnline::kAnswerNone);
  if (op == GAME_CMatchResultOnline::kReplayUpload) replayUploaded_ = polled == 0;
  st = kOpDone;
  return true;
}

bool SCENE_CMatchResult::RunScoreUploads() {
  // Only the local side's board entries are this machine's to write.
  for (int s = 0; s < 2; ++s)
    if (s != localSide) ops[GAME_CMatchResultOnline::kScoreUpload0 + s] = kOpDone;
  // Both results are stored before being combined, so that a pending first upload does not keep
  // the second from advancing. For a spectator both were marked done above, and this returns true
  // at once.
  const bool first = RunOp(GAME_CMatchResultOnline::kScoreUpload0);
  const bool second = RunOp(GAME_CMatchResultOnline::kScoreUpload1);
  return first && second;
}

void SCENE_CMatchResult::Countdown() {
  if (countdown > 0) --countdown;
  // Rounds up to whole blocks of 60 frames: 119 frames left shows 2, 59 shows 1 and 0 shows 0,
  // which ends the wait below.
  secondsShown = countdown > 0 ? countdown / 60 + 1 : 0;
  bool chosen = false;
  // Tested before the confirm key, so pressing both in one frame picks the upload. Without
  // kAnswerUpload this key has no effect.
  if (GAME_IsKeyTrigger(kCurrentSidePlayer, kPickUploadKey, VX_String32{}) && answer == GAME_CMatchResultOnline::kAnswerUpload) {
    choice = 1, chosen = true;
  } else if (GAME_IsKeyTrigger(kCurrentSidePlayer, kConfirmKey, VX_String32{}) || secondsShown < 1) {
    choice = 0, chosen = true;
  }
  if (!chosen) return;
  // Spectators have no replay note, profile save or replay question to go through.
  if (spectator) {
    state = kEnd;
    return;
  }
  OpenServerAccess();
  state = kAttach;
}

// Runs the current state once per frame. A return without changing state means the same case runs
// again next frame, so its steps must tolerate being repeated; RunOp and the job checks see to
// that.
void SCENE_CMatchResult::RunState() {
  using Online = GAME_CMatchResultOnline;
  switch (state) {
    case kServerAccess: {
      if (!RunScoreUploads()) return;
      if (rankedRoom) {
        const uint8_t options = GAME_CRoomBlock::kSide0Option | GAME_CRoomBlock::kSide1Option;
        // A ranked room with either side option set skips the board query, so neither an upload
        // nor a clear follows; the profile is still saved.
        if (ResultSession().room.flagByte & options) {
          answer = Online::kAnswerNone;
        } else if (!RunOp(Online::kReplayQuery)) {
          return;
        }
        if (!RunOp(Online::kProfileSaveB)) return;
      } else {
        answer = Online::kAnswerNone;
      }
      GAME_COnlineStorageTransfer* transfer = GetOnlineStorageTransfer();
      uint32_t& job = transfer->jobState[GAME_COnlineStorageTransfer::kJobDelete];
      if (job == GAME_COnlineStorageTransfer::kJobIdle) transfer->StartCounterDelete(playerRoom ? 1 : 0);
      // Still idle means the delete did not start, so it is tried again next frame. Once started,
      // the state moves on without waiting for it to finish.
      if (job == GAME_COnlineStorageTransfer::kJobIdle) return;
      MsgWindow_Close(GetMessageWindow(0));
      state = kCountdown;
      return;
    }
    case kCountdown:
      Countdown();
      return;
    case kAttach: {
      // Runs when the player chose the upload or when an existing note must be cleared. Declining
      // an offered upload leaves the entry untouched.
      if ((answer == Online::kAnswerUpload && choice == 1) || answer == Online::kAnswerClear)
        if (!RunOp(Online::kReplayAttach)) return;
      const int mark = online_->PollMark();
      if (mark == ranking::kBusy) return;
      // An answer of -1 starts the mark and checks it again on a later frame; other values that
      // are not busy let the state go on.
      if (mark == -1) {
        online_->StartMark();
        return;
      }
      state = kReplayUpload;
      return;
    }
    case kReplayUpload:
      if (answer == Online::kAnswerUpload && choice == 1) {
        if (!RunOp(Online::kReplayUpload)) return;
        // After a failed upload the summary stays as it was, so the card does not point to a
        // replay that was not stored.
        if (replayUploaded_) {
          // Others who fetch this player's card learn which replay stands on the board.
          GAME_CPlayerProfile& status = ResultSession().GetStatusBlock()->block;
          GAME_CReplaySummary summary;
          GAME_CReplayHeader::ToSummary(&summary, GetReplayData()->Header());
          std::memcpy(status.bytes + GAME_CPlayerProfile::kSummaryOffset, &summary, sizeof summary);
          // Recomputed after the summary bytes change and before kProfileSave sends the block.
          status.UpdateChecksum();
        }
      } else if (answer == Online::kAnswerClear) {
        GAME_CPlayerProfile& status = ResultSession().GetStatusBlock()->block;
        std::memset(status.bytes + GAME_CPlayerProfile::kSummaryOffset, 0, kResultReplaySummaryRoom);
        status.UpdateChecksum();
      }
      state = kProfileSave;
      return;
    case kProfileSave:
      // Comes after the replay states so that the stored card includes the summary written or
      // cleared there.
      if (!RunOp(Online::kProfileSaveA)) return;
      // This state repeats while the save is busy, so the flag keeps the request to a single one.
      if (!autoSaveRequested_) {
        // The save's own focus would stack above the access message, which it closes at
        // its end: the message goes first.
        MsgWindow_Close(GetMessageWindow(0));
        online_->RequestAutoSave();
        autoSaveRequested_ = true;
      }
      if (online_->IsSaveBusy()) return;
      if (teamRoom) {
        state = kEnd;
        return;
      }
      {
        MsgWindow_Close(GetMessageWindow(0));
        GAME_CMessageBoxParam request;
        request.Init();
        request.text.Assign(kAskSaveText);
        MsgWindow_SetYesNo(&request);
        MsgWindow_Open(GetMessageWindow(0), request);
      }
      state = kAskSave;
      return;
    case kAskSave: {
      // Any reply other than yes or no leaves the question open and the state waiting.
      const int32_t reply = MsgWindow_GetResultIfText(GetMessageWindow(0), kAskSaveText);
      if (reply == kYes) {
        MsgWindow_Close(GetMessageWindow(0));
        OpenReplaySaveMenu();
        state = kTheater;
      } else if (reply == kNo) {
        state = kEnd;
      }
      return;
    }
    case kTheater:
      // The player picks the slot in the theater's list, which saves through the save sequence.
      if (!IsReplayTheaterMode()) state = kEnd;
      return;
    default:
      return;
  }
}

// Advances the screen without drawing; Frame does the same with drawing.
void SCENE_CMatchResult::Step() { RunFrame(false); }

void SCENE_CMatchResult::RunFrame(bool draw) {
  // An exit request is looked at in the two states that wait for the player, so uploads and saves
  // are not cut off halfway.
  if (state == kCountdown || state == kAskSave) aborted = GAME_GetNetworkModeWork()->exitRequest;
  if (aborted) {
    NextPhase();
    return;
  }
  ++frameCounter;
  if (draw) DrawScreen();
  // Remembers the state that ran, so the lock below is also set on the frame in which that state
  // ends.
  const int32_t ran = state;
  RunState();
  if (ran == kServerAccess || ran == kAttach || ran == kProfileSave || ran == kReplayUpload || ran == kTheater)
    GAME_GetGameWork().TopModeLock = 1;
  if (state == kEnd) NextPhase();
}

void SCENE_CMatchResult::Frame() { RunFrame(true); }

void SCENE_CMatchResult::DrawScreen() const {
  DrawPanels();
  CResidentPack* johchu = GetResidentGroup_Johchu();
  const char* tips = answer == GAME_CMatchResultOnline::kAnswerUpload ? "RSLTCTRLTIPS_C" : "RSLTCTRLTIPS_C2";
  UIText_SetIfOwner(GetControlTipsLine(), johchu, tips, VX_String32(), 0, 1);
  UIText_SetIfOwner(GetHelpLine(), johchu, "RSLTTEXTTIPS_00", VX_String32(), 0, 1);
}

// Draws one side's lines from the top down, with y as a running cursor. The scale affects the
// window frame alone; text keeps its full size and place while the panel grows.
void SCENE_CMatchResult::DrawPanel(int side, float scale) const {
  const GAME_CMatchResultRecord& r = records[side];
  const float cx = kPanelCentres[side];
  // Player rooms leave out the two rating lines, so the window is 64 shorter, which is two steps
  // of 32. The text starts 32 lower to stay centred.
  const float height = (playerRoom ? 316.0f : 380.0f) * scale;
  DrawFrameWindow(kFrameWindowGeneral, cx, 348.0f, 360.0f * scale, height, 0.6f, int32_t(kResultTextLayer), kWhite, -1, 1,
                  0);
  const float left = cx - kPanelHalfWidth, right = cx + kPanelHalfWidth;
  float y = playerRoom ? 126.0f : 94.0f;
  char value[48];
  // Captures y by reference, so each call also moves the cursor down a line; the code between
  // calls must step y itself.
  const auto valueLine = [&](const char* label, uint64_t v) {
    DrawResultText(label, left, y, KS_SpriteDrawParam::kAlignLeft, kWhite, false);
    std::snprintf(value, sizeof value, "%10lld", static_cast<long long>(v));
    DrawResultText(value, right, y, KS_SpriteDrawParam::kAlignRight, kWhite, true);
    y += kLineStep;
  };
  valueLine("RSLTID_BasePoint", r.basePoints);
  DrawResultText("RSLTID_Rate", left, y, KS_SpriteDrawParam::kAlignLeft, kWhite, false);
  // Shares its line with the rate label, so y advances once for both. Grey marks an event that did
  // not happen.
  DrawResultText("RSLTID_RoundWin", cx, y, KS_SpriteDrawParam::kAlignCentre, r.roundWins ? kWhite : kGrey, false);
  y += kLineStep;
  const struct {
    const char* label;
    uint32_t count;
  } counted[] = {{"RSLTID_Perfect", r.perfects},         {"RSLTID_AHFinish", r.ahFinish},
                 {"RSLTID_FirstAttack", r.firstAttacks}, {"RSLTID_DoubleDown", r.doubleDowns},
                 {"RSLTID_ComboOver", r.comboOvers}};
  for (const auto& line : counted) {
    DrawResultText(line.label, cx, y, KS_SpriteDrawParam::kAlignCentre, line.count ? kWhite : kGrey, false);
    y += kLineStep;
  }
  valueLine("RSLTID_GetMoney", r.moneyGained);
  valueLine("RSLTID_GetPoint", r.pointsGained);
  valueLine("RSLTID_TotalPoint", r.totalAfter);
  valueLine("RSLTID_NextPoint", r.pointsToNext);
  uint32_t levelColour = kWhite;
  if (r.levelAfter > r.levelBefore) {
    // Rising and falling over 60 frames.
    const int32_t phase = frameCounter % 60;
    // Phase 15 gives 127, phase 30 the full 255 and phase 45 gives 127 again.
    const uint32_t level = uint32_t((phase < 30 ? phase : 60 - phase) * 255 / 30);
    // The same value in red, green and blue makes the level pulse between black and white at full
    // opacity.
    levelColour = 0xFF000000 | level << 16 | level << 8 | level;
  }
  // Language indexes below 4 draw label and number as one string; the others use a translated
  // label on the left and the number on the right.
  if (GAME_GetLanguageIndex() < 4) {
    std::snprintf(value, sizeof value, "Level %3u", r.levelAfter);
    DrawResultText(value, left, y, KS_SpriteDrawParam::kAlignLeft, levelColour, true);
  } else {
    DrawResultText("MatchResult_LV", left, y, KS_SpriteDrawParam::kAlignLeft, levelColour, false);
    std::snprintf(value, sizeof value, " %3u", r.levelAfter);
    DrawResultText(value, right, y, KS_SpriteDrawParam::kAlignRight, levelColour, true);
  }
  y += kLineStep;
  if (!playerRoom) {
    // Yellow for a rating that rose, blue for one that fell, white when unchanged.
    const uint32_t psrColour = r.psrAfter > r.psrBefore ? kYellow : r.psrAfter < r.psrBefore ? kBlue : kWhite;
    DrawResultText("PSR", left, y, KS_SpriteDrawParam::kAlignLeft, kWhite, true);
    DrawFighterIcon(r.fighter, cx, y);
    std::snprintf(value, sizeof value, "%3u", r.psrAfter);
    DrawResultText(value, right, y, KS_SpriteDrawParam::kAlignRight, psrColour, true);
    y += kLineStep;
    DrawResultText("MatchResult_TopPSR", left, y, KS_SpriteDrawParam::kAlignLeft, kWhite, false);
    DrawFighterIcon(r.bestFighter, cx, y);
    std::snprintf(value, sizeof value, "%3u", r.bestPsr);
    DrawResultText(value, right, y, KS_SpriteDrawParam::kAlignRight, kWhite, true);
    y += kLineStep;
  }
  // The local player's name is green; for a spectator neither side matches.
  DrawResultText(r.playerName, cx, y, KS_SpriteDrawParam::kAlignCentre, side == localSide ? kGreen : kWhite, true);
}

void SCENE_CMatchResult::DrawPanels() const {
  // A plain image stretched over the screen; its edges fall outside it.
  uint32_t background = 0;
  FindResidentTexture(nullptr, &background, "tail_00.hip", nullptr);
  DrawUISprite3(background, 0.0f, 0.0f, 1280.0f, 768.0f, 0.9f, kResultTextLayer, kWhite, 0, kBlendNormal, nullptr);
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%d", secondsShown);
  DrawResultText(seconds, 640.0f, 400.0f, KS_SpriteDrawParam::kAlignCentre, kWhite, true);
  // RunFrame counts the frame before drawing, so growth starts at one step rather than at zero
  // size.
  const float scale = frameCounter > kGrowFrames ? 1.0f : float(frameCounter) / float(kGrowFrames);
  for (int s = 0; s < 2; ++s) DrawPanel(s, scale);
}

void SCENE_CMatchResult::Leave() {
  // An abort during the replay question leaves its window open, so it is closed here.
  MsgWindow_Close(GetMessageWindow(0));
  // Team rooms report the match instead of signalling ready; an aborted scene does neither.
  if (!aborted && !teamRoom) GAME_GetNetSequence()->SendReady();
  if (!aborted && teamRoom) GAME_ReportTeamMatch();
  Kill();
}

void GAME_ReportTeamMatch() {
  constexpr uint8_t kNoResult = 255, kDrawWord = 2;
  GAME_GetNetworkServer()->noticesEnabled = 1;
  GAME_CMemberRecord* self = ResultSession().Self();
  // Counts the match for this machine's member whether it fought or watched.
  if (self) ++self->matchCount;
  const GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  const bool sideZeroFighter = self && self->IsFighter() && self->FighterSide() == 0;
  const int winner = network->LastWinner();
  // The side 0 fighter alone sends the outcome, so one member speaks for the match. With winner 1
  // it sends 1 and for a draw 2, while the side 1 fighter and watchers send 255.
  const uint8_t word = !sideZeroFighter ? kNoResult : winner == 0 || winner == 1 ? uint8_t(winner) : kDrawWord;
  GAME_SendTeamResult(uint32_t(network->carriedHealth[0]), uint32_t(network->carriedHealth[1]), word);
}
