/*
 * Picks the next notice a save file still has to show and opens it in message window 0. Candidates
 * are tried in a fixed order: the easy-mode question, the rank tips, the challenge milestones,
 * then the play counters. Each once-only notice has a save flag that takes it out of later calls,
 * so waiting notices come up one after another.
 */
#include "Scene/Consumer/cons_SystemMessages.h"

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/play_count_settle.h"
#include "game/modes/challenge_mode.h"

namespace {

constexpr const char* kEasyModeQuestion = "MSG_CheckUseEasyMode";
constexpr const char* kCounterNotice = "GShop_GetMoneyAndExp";
constexpr uint32_t kEasyModeAsked = 0x1;  // of the one-time message flags

struct OnceNotice {
  const char* text;
  uint32_t saveFlag;
};
// Online-rank conditions 1 to 4, in order.
constexpr OnceNotice kTipNotices[] = {
    {"MSG_Tips152Open", 0x80}, {"MSG_Tips153Open", 0x100}, {"MSG_Tips154Open", 0x200}, {"MSG_Tips155Open", 0x400}};
struct Milestone {
  int32_t percent;
  OnceNotice notice;
};
constexpr Milestone kMilestones[] = {{20, {"MSG_Challenge20per", 0x10000000}},
                                     {50, {"MSG_Challenge50per", 0x20000000}},
                                     {100, {"MSG_Challenge100per", 0x40000000}}};

void Open(GAME_CMessageBoxParam* request, const char* text) {
  request->text.Assign(text);
  MsgWindow_Open(GetMessageWindow(0), *request);
}

}  // namespace

int32_t UpdateSystemMessages(int32_t allowEasyModeQuestion) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  MsgWindow* window = GetMessageWindow(0);
  // The answer belongs to a question opened in an earlier call; it is read before the gate below
  // so that a closed gate does not hold it back.
  if (MsgWindow_GetResultIfText(window, kEasyModeQuestion) == 1) save->Live().SetU32(kSaveBeginnerMode, 1);
  if (!CanOpenSystemMessage()) return 0;
  GAME_CMessageBoxParam request;
  // Each once-only flag is set as its notice opens, so a scene change that cuts the
  // notice off does not bring it back.
  if (allowEasyModeQuestion && !save->HasFlag2(kEasyModeAsked)) {
    MsgWindow_SetYesNo(&request);
    Open(&request, kEasyModeQuestion);
    save->SetFlag2(kEasyModeAsked);
    return 1;
  }
  for (int condition = 1; condition <= 4; ++condition) {
    const OnceNotice& tip = kTipNotices[condition - 1];
    if (!save->IsRankAllowed(condition) || save->HasFlag(tip.saveFlag)) continue;
    Open(&request, tip.text);
    save->SetFlag(tip.saveFlag);
    return 1;
  }
  const int32_t completion = GetChallengeCompletionPercent();
  // At 60 percent with no flags set, one call opens the 20 notice, a later one the 50, and the 100
  // is passed over.
  for (const Milestone& m : kMilestones) {
    if (completion < m.percent || save->HasFlag(m.notice.saveFlag)) continue;
    Open(&request, m.notice.text);
    save->SetFlag(m.notice.saveFlag);
    return 1;
  }
  // This notice has no save flag: it can open again until its window reports a result, which
  // starts the settlement. Opening it still answers 0.
  if (!GetPlayCountSettleRequest().active) {
    if (MsgWindow_GetResultIfText(window, kCounterNotice) != 0)
      StartPlayCountSettlement();
    else if (save->IsPlayCounted())
      Open(&request, kCounterNotice);
  }
  return 0;
}
