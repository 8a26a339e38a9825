/*
 * Runs the legion campaign's screens as a state machine with two levels: the phase in
 * GAME_CLegionInfo picks a handler, and sub picks the step inside it. Loading comes first, then
 * Build reads the phase left by the previous scene and prepares the screen to resume on. After
 * that Frame calls Step, which runs one handler, and then draws the result. Handlers change phase
 * with Enter and sub-state with Goto or by setting sub, and they share one cursor, one fade and
 * one message window ticket. Setting leaveFrames_ to 0 starts the exit, and Leave reads the phase
 * again to choose what follows.
 */
#include "game/modes/legion_scene.h"

#include <cstdio>
#include <string>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_task.h"
#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "engine/core/trace_log.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_save.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "host/input/pad_script.h"

namespace {

// Marks a request that holds no load; WaitLoads passes over such entries.
constexpr int32_t kNone = 0x7fffffff;
// The order is fixed by use: entry n is loaded into slot kMusicSlot + n, and Build hands the
// archives on in the same order.
constexpr const char* kMusicPacks[5] = {"46_mainmenu.pac", "40_dorama.pac", "11_gameover.pac", "12_winner.pac",
                                        "14_moriagari.pac"};
constexpr uint32_t kMusicSlot = 285;
constexpr uint32_t kMusicEntry = 4;
constexpr uint32_t kLoopedPlay = 2;
constexpr uint32_t kMainMenuTopMode = 2;
constexpr int kTitleItems = 4;
// Above the menu backdrop (45), below the map (51).
constexpr uint32_t kLegionSparkleLayer = 50;
// The values are the cursor's rows on the title, and Draw lists its item texts in the same order,
// so the two must change together.
enum : int32_t { kTitleNew = 0, kTitleContinue = 1, kTitleRule = 2, kTitleExit = 3 };
// Pages count from 0 to 9 in rulePage, while the text keys count from 1 to 10.
constexpr int kRulePages = 10;
// The gallery's keyboard layout: unlike the default one it keys every button the legion
// reads (the rules, the roster, the pages, start), and the scene comes back to it after
// each battle, which leaves the battle's own context selected.
constexpr uint32_t kLegionKeyContext = 9;

GAME_CLegionInfo& Legion() { return *GAME_CLegionInfo::GetInstance(); }

// Decides the wording of the save button and question, and whether Saving also asks for a save
// sequence after writing the campaign into the save data.
bool FileSaveOn() { return CSaveDataManager::GetSaveData()->GetU32(kSaveAutoSave) != 0; }

// A stream of the scene's music list (the five music packs); looping only when asked.
void PlayMusic(const char* name, bool loop) {
  PlaySoundBank4(VX_String32::Of(name), nullptr, nullptr, loop ? kLoopedPlay : 0);
}

// A key pressed over the message window that holds the keys now: the scene's own keys on
// its windows (the rule pages turn, the map menu closes).
bool WindowTrigger(uint32_t button) {
  return GAME_IsKeyTrigger(kCurrentSidePlayer, button, *GetUIExclusiveName()) != 0;
}

// The legion pack of slot 283: the language's own where the region asks for it.
const char* CommonPack() { return "legion_cmn.pac"; }

}  // namespace

SCENE_CLegion::SCENE_CLegion() {
  name = "LEGION";
  for (int32_t& r : requests) r = kNone;
  Legion().conquered[0] = 1;
  cursor.count = kTitleItems;
}

// Undoes the Load of RequestLoads; the group is resident and not owned by the scene, so it is
// reset and not deleted.
SCENE_CLegion::~SCENE_CLegion() {
  if (backdrop_) backdrop_->Reset();
}

void SCENE_CLegion::RequestLoads() {
  MarkResourceTables();
  // Draw dereferences this list without a check, so it has to exist before the first frame.
  if (!sprites_) sprites_ = std::make_unique<LegionSpriteList>();
  backdrop_ = GetResidentGroup("gr_legion_bg");
  if (backdrop_) backdrop_->Load();
  const std::string legion = "data/legion/";
  requests[0] = match_files::LoadIntoSlot(kLegionCmnSlot, (legion + CommonPack()).c_str());
  requests[1] = match_files::LoadIntoSlot(kLegionEnemySlot, LegionEnemyPackPath());
  // Fills requests[2] to requests[6] from slots 285 to 289; with the two legion packs before them,
  // that makes the seven entries of kRequests.
  for (uint32_t n = 0; n < 5; ++n)
    requests[2 + n] = match_files::LoadIntoSlot(kMusicSlot + n, (std::string("data/sound/bgm/") + kMusicPacks[n]).c_str());
  NextPhase();
}

void SCENE_CLegion::WaitLoads() {
  // All seven: the winner and conquest music play only after a battle, from a scene that
  // may not load them again.
  for (int32_t r : requests)
    if (r != kNone && !match_files::IsLoaded(r)) return;
  // The backdrop is polled apart from the file requests, and a missing one does not hold the scene
  // up.
  if (backdrop_ && !backdrop_->IsReady()) return;
  NextPhase();
}

// Puts the travel state and the view on the campaign's current node. Needed wherever node was set
// other than by walking: after a battle, at a campaign's start and after loading a save.
void SCENE_CLegion::CentreOnNode() {
  travel.Reset(Legion().node);
  travel.Centre(Legion().Map(), Legion().node);
}

void SCENE_CLegion::Build() {
  if (backdrop_) backdrop_->Setup();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // The archive has to be unpacked before images_ is built from it.
  match_files::UnpackSlot(kLegionCmnSlot);
  images_.Build(match_files::SlotArchive(kLegionCmnSlot));
  LoadLegionTables(GetLegionTables(), slots->GetBuffer(kLegionEnemySlot), slots->GetSize(kLegionEnemySlot));
  VX_PacArchive music[5];
  for (uint32_t n = 0; n < 5; ++n) music[n] = match_files::SlotArchive(kMusicSlot + n);
  CreateSoundList(kMusicEntry, music, 5, 0);
  GAME_CLegionInfo& legion = Legion();
  GAME_FadeBlackNow();
  // Three ways in: back from a battle, back from character select with a new campaign, or anything
  // else, which starts afresh at the title.
  switch (legion.phase) {
    case kLegionBattle: {
      CentreOnNode();
      // Built from the state before the battle is resolved, then once more if ResolveBattle
      // reports a fall, as conquered may have changed by then.
      lines.Build(legion.Map(), legion.conquered);
      bool fell = false;
      legion.phase = legion.ResolveBattle(&fell);
      if (fell) lines.Build(legion.Map(), legion.conquered);
      // These screens begin by counting fade down, so they must start at 30, fully black. The
      // retreat screen sets its own fade on its first frame.
      if (legion.phase == kLegionMapConquered || legion.phase == kLegionGameOver ||
          legion.phase == kLegionNodeConquered)
        fade = 30;
      // Step does nothing but count from here on, so no screen handler runs between two battles in
      // a row.
      if (legion.phase == kLegionBattle) leaveFrames_ = 0;  // the next battle at once
      break;
    }
    case kLegionNewCampaign: {
      GAME_CGameWork& work = GAME_GetGameWork();
      // The campaign starts with the fighter chosen in character select; the mask keeps the side
      // within the two battle slots.
      legion.StartNewCampaign(work.BattleSlot[work.CurrentSide & 1].Fighter);
      CentreOnNode();
      lines.Build(legion.Map(), legion.conquered);
      fade = 29;
      break;
    }
    default:
      legion.BeginFresh();
      legion.member = 0;
      cursor.count = kTitleItems, cursor.index = 0, cursor.horizontal = 0;
      fade = 20;
      PlayMusic("46_mainmenu.ogg", false);
      break;
  }
  // The later screens read the map's nodes, so a phase that needs them is held by Step behind a
  // message. The title needs no map yet, and the battle phase leaves at once.
  if (!legion.Map() && legion.phase != kLegionTitle && legion.phase != kLegionBattle) refusedNotice_ = true;
  MenuBackdrop::Init(backdrop_);
  MenuBackdrop::SetVariant(6);
  GAME_SetMenuKeyContext(kLegionKeyContext);
  NextPhase();
}

// Changes the phase and always restarts the frame count, even when sub stays the same. The phase
// lives in GAME_CLegionInfo, so it outlasts this scene.
void SCENE_CLegion::Enter(int32_t next, int32_t newSub) {
  Legion().phase = next;
  Goto(newSub);
}

// Step still adds one to frames after the handler that called this, so the next run sees frames at
// 1, not 0. Handlers therefore test firstFrame_, which Step takes from entering_, to do things
// once on entry.
void SCENE_CLegion::Goto(int32_t newSub) {
  sub = newSub;
  frames = 0;
  entering_ = true;
}

// Opens a yes/no window and keeps its ticket, which Answer uses. There is one ticket, so a new
// question replaces the earlier one. Callers set sub themselves to the step that waits for the
// answer.
int32_t SCENE_CLegion::Ask(const char* text) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  MsgWindow_SetYesNo(&request);
  ticket_ = MsgWindow_Open(GetMessageWindow(0), request);
  lastAnswer_ = 0;
  return ticket_;
}

// Like Ask with only an OK button; callers that wait for it treat any non-zero Answer as closed.
void SCENE_CLegion::Notice(const char* text) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  MsgWindow_SetOK(&request);
  ticket_ = MsgWindow_Open(GetMessageWindow(0), request);
  lastAnswer_ = 0;
}

// 1 yes, 2 no (or closed without an answer), 0 while the window is open.
int32_t SCENE_CLegion::Answer() const {
  // The result is read before the window is tested for being open, so an answer is not lost when
  // the window closes with it. Other button values, such as the map menu's 3 and 4, pass through
  // unchanged.
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), ticket_);
  if (answer) return answer;
  return MsgWindow_IsOpen(GetMessageWindow(0)) ? 0 : 2;
}

bool SCENE_CLegion::RulePages() {
  // The first page opens only on a first frame, so callers must come here through Goto; setting
  // sub alone would leave no window to answer.
  if (firstFrame_) {
    rulePage = 0;
    Notice("LEGION_Rule_0_1");
  }
  const int32_t turn = WindowTrigger(kLegionLeftKey) || WindowTrigger(kLegionPagePrev)    ? -1
                       : WindowTrigger(kLegionRightKey) || WindowTrigger(kLegionPageNext) ? 1
                                                                                           : 0;
  if (turn) {
    // Adding kRulePages keeps the remainder from going negative: back from page 0 gives (0 - 1 +
    // 10) % 10 = 9, shown as LEGION_Rule_0_10, and forward from 9 gives 0.
    rulePage = (rulePage + turn + kRulePages) % kRulePages;
    char key[24];
    std::snprintf(key, sizeof key, "LEGION_Rule_0_%d", rulePage + 1);
    GAME_CMessageBoxParam request;
    request.Init();
    request.text.Assign(key);
    // The window is already open on the old page, so it is asked to reopen with the new text, and
    // ticket_ moves on to this request.
    request.flags |= GAME_CMessageBoxParam::kReopen;
    MsgWindow_SetOK(&request);
    ticket_ = MsgWindow_Open(GetMessageWindow(0), request);
  }
  return Answer() != 0;
}

// Over the menu backdrop and under the title's own images: on the particles' own layers
// the opaque backdrop would hide it.
void SCENE_CLegion::PlayTitleSparkle() {
  ParticleParam above;
  ParticleParam::Init(&above);
  above.layerBack = above.layerFront = kLegionSparkleLayer;
  PlayParticleByName("efbg_winner", 0, 0, 0, 0, 0, &above);
}

// Sub 0 starts the sparkle, 1 is the item list, 2 the map choice and 3 the rules. 4 and 5 are
// short waits towards 2 and 1, 6 and 7 wait for the overwrite and continue questions, 8 fades into
// the saved campaign and 9 fades out of the scene.
void SCENE_CLegion::Title() {
  const bool saved = LegionSaveHasCampaign();
  switch (sub) {
    case 0:
      PlayTitleSparkle();
      sub = 1;
      break;
    case 1: {
      if (fade > 0) --fade;
      cursor.Update();
      // Without a saved campaign the cursor jumps over Continue in the direction it was moving: up
      // from Rule lands on New, anything else lands on Rule.
      if (cursor.index == kTitleContinue && !saved)
        cursor.index = cursor.lastInput == kLegionUpKey ? kTitleNew : kTitleRule;
      // The cursor may move while the screen fades in, but confirm and cancel count only once the
      // fade is done.
      if (fade > 0) break;
      if (cursor.lastInput == kLegionConfirm) {
        PlayMenuSE_00();
        if (cursor.index == kTitleNew) {
          // The one cursor serves every list, so its count, index and direction are set again at
          // each change of list; here it becomes a horizontal row of maps.
          cursor.count = kLegionMaps, cursor.index = 0, cursor.horizontal = 1;
          Goto(4);
        } else if (cursor.index == kTitleContinue) {
          Ask("LEGION_Continue_Msg");
          // Set without Goto, since this step waits only for the answer and reads neither frames
          // nor firstFrame_.
          sub = 7;
        } else if (cursor.index == kTitleRule) {
          Goto(3);
        } else {
          Goto(9);
        }
      } else if (cursor.lastInput == kLegionCancel) {
        Goto(9);
      }
      break;
    }
    case 2:
      cursor.Update();
      if (cursor.lastInput == kLegionConfirm) {
        if (!GetLegionTables()->IsPlayable(cursor.index)) {
          PlayMenuSE_08();
          Notice("LEGION_Map_Refused");
        } else if (!saved) {
          Legion().map = cursor.index;
          Enter(kLegionNewCampaign);
        } else {
          // A saved campaign exists, so starting another needs a yes first. Sub 6 does not update
          // the cursor, so its index still names the chosen map when the answer comes.
          Ask("LEGION_NewGame_Msg");
          sub = 6;
        }
      } else if (cursor.lastInput == kLegionCancel) {
        cursor.count = kTitleItems, cursor.index = 0, cursor.horizontal = 0;
        Goto(5);
      }
      break;
    case 3:
      if (RulePages()) sub = 1;
      break;
    case 4:
    case 5:
      // No input is read during these 20 frames. Goto has zeroed the count beforehand, and the
      // next step does not use it.
      if (frames >= 20) sub = sub == 4 ? 2 : 1;
      break;
    case 6:
      if (const int32_t a = Answer()) {
        if (a == 1) {
          Legion().map = cursor.index;
          Enter(kLegionNewCampaign);
        } else {
          sub = 2;
        }
      }
      break;
    case 7:
      if (const int32_t a = Answer()) {
        if (a == 1) {
          // Loading comes before centring, because the node to centre on comes from the save.
          Legion().LoadFromSave();
          CentreOnNode();
          Goto(8);
        } else {
          sub = 1;
        }
      }
      break;
    case 8:
      // Black is reached after about 30 frames and held until frame 60, so the change of screen
      // happens out of sight.
      if (fade < 30) ++fade;
      if (frames >= 60) {
        CentreOnNode();
        lines.Build(Legion().Map(), Legion().conquered);
        Legion().member = 0;
        cursor.count = kTitleItems;
        if (!Legion().Map()) refusedNotice_ = true;
        VX_ParticleManager::Get().KillAll();
        Enter(kLegionMapIntro);
      }
      break;
    case 9:
      if (fade < 30) ++fade;
      if (frames >= 60) {
        VX_ParticleManager::Get().KillAll();
        // The phase is still the title, which is what makes Leave go to the main menu.
        leaveFrames_ = 0;
      }
      break;
    default:
      break;
  }
}

// Fades the map in over the first 30 frames with the view kept on the node, then hands over to the
// interactive map at frame 60.
void SCENE_CLegion::MapIntro() {
  CentreOnNode();
  if (firstFrame_) PlayMusic("40_dorama.ogg", true);
  if (fade > 0) --fade;
  if (frames >= 60) Enter(kLegionMap);
}

void SCENE_CLegion::NewCampaign() {
  if (fade < 30) ++fade;
  if (frames >= 120) {
    VX_ParticleManager::Get().KillAll();
    // Leaves with the phase still at new campaign; Leave then opens character select, and the next
    // scene's Build starts the campaign from the fighter picked there.
    leaveFrames_ = 0;
  }
}

// Sub 0 rests on a node and 7 walks between nodes. 1 shows the roster, 2 the map menu, 3 and 4 ask
// before leaving, and 6 shows the rules. 8 and 9 fade out to the title and the main menu.
void SCENE_CLegion::MapScreen() {
  GAME_CLegionInfo& legion = Legion();
  const LegionEnemyNode* nodes = legion.Map();
  static constexpr uint32_t kDirections[4] = {kLegionUpKey, kLegionDownKey, kLegionLeftKey, kLegionRightKey};
  switch (sub) {
    case 0:
    case 7: {
      if (fade > 0) --fade;
      for (int d = 0; d < 4; ++d)
        if (LegionRepeat(kDirections[d]) && travel.Push(nodes, d)) {
          PlayMenuSE_02();
          sub = 7;
        }
      // A confirm pressed on the way is remembered and acted on at arrival, for the node reached
      // and not the one left behind.
      if (LegionTrigger(kLegionConfirm)) confirmWhileTravelling = true;
      if (sub == 7) {
        // A negative result means still on the way, and the break then skips every key below.
        // legion.node changes only on arrival, so it never names a point between two nodes.
        const int reached = travel.Step(nodes);
        if (reached < 0) break;
        legion.node = reached;
        sub = 0;
      }
      if (confirmWhileTravelling) {
        confirmWhileTravelling = false;
        if (legion.IsNodeOpen(legion.node)) {
          // Any earlier order is cleared before the order screen opens, and the member count is
          // taken from the node about to be fought.
          legion.ResetBattleOrder();
          legion.memberCount = nodes[legion.node].MemberCount();
          PlayMenuSE_Default(VX_String32::Of("airdash_h.wav"));
          Enter(kLegionBattleOrder);
        } else {
          PlayMenuSE_08();
        }
      } else if (LegionTrigger(kLegionRuleKey)) {
        Goto(6);
      } else if (LegionTrigger(kLegionRosterKey)) {
        legion.rosterPage = 0;
        sub = 1;
        VX_TraceLine("legion roster");
      } else if (LegionTrigger(kLegionMenu) || LegionTrigger(kLegionBack)) {
        // The back button too: the keyboard's start key decides in the menus' context.
        Goto(2);
      }
      break;
    }
    case 1:
      // There are two pages, so every one of these keys simply flips to the other.
      if (LegionTrigger(kLegionLeftKey) || LegionTrigger(kLegionPagePrev) || LegionTrigger(kLegionRightKey) ||
          LegionTrigger(kLegionPageNext))
        legion.rosterPage ^= 1;
      if (LegionTrigger(kLegionRosterKey) || LegionTrigger(kLegionCancel)) sub = 0;
      break;
    case 2: {
      // Built only on a first frame; whoever returns here must use Goto(2), or Enter with sub 2 as
      // Saving does, or the menu would not appear again.
      if (firstFrame_) {
        GAME_CMessageBoxParam request;
        request.Init();
        request.text.Assign("LEGION_Map_Option");
        MsgWindow_ClearButtons(&request);
        request.buttonCount = 4;
        // The last argument is the value Answer gives, not the button's position. Close uses 2,
        // the same value Answer gives for a window closed without a choice, so both return to the
        // map.
        MsgWindow_SetButton(&request, 0, FileSaveOn() ? "LEGION_Map_Save" : "LEGION_Map_QuickSave", 1);
        MsgWindow_SetButton(&request, 1, "LEGION_Map_Title", 3);
        MsgWindow_SetButton(&request, 2, "LEGION_Map_MMenu", 4);
        MsgWindow_SetButton(&request, 3, "LEGION_Map_Close", 2);
        ticket_ = MsgWindow_Open(GetMessageWindow(0), request);
      }
      // Button 5 closes the menu. The window would read it as a decide, so it is asked
      // over the window's focus and wins over any answer of this frame.
      if (WindowTrigger(kLegionMenu)) {
        MsgWindow_Close(GetMessageWindow(0));
        sub = 0;
        break;
      }
      const int32_t a = Answer();
      if (a == 1) Enter(kLegionSaving);
      // The answer was copied before Ask replaces the ticket, so the tests below still look at the
      // menu's choice and not at the new question.
      if (a == 3) Ask("LEGION_Go_Title"), sub = 3;
      if (a == 4) Ask("LEGION_Go_MMenu"), sub = 4;
      if (a == 2) sub = 0;
      break;
    }
    case 3:
    case 4:
      if (const int32_t a = Answer()) {
        if (a == 1)
          Goto(sub == 3 ? 8 : 9);
        else
          Goto(2);
      }
      break;
    case 6:
      if (RulePages()) sub = 0;
      break;
    case 8:
    case 9:
      if (fade < 30) fade += 1;
      if (frames < 60) break;
      if (sub == 8) {
        // The campaign is dropped only once the screen is black, then the cursor is laid out for
        // the title again.
        legion.ResetCampaign();
        cursor.count = kTitleItems, cursor.index = 0, cursor.horizontal = 0;
        PlayMusic("46_mainmenu.ogg", false);
        Enter(kLegionTitle);
      } else {
        // The main menu is requested through the game work and leaveFrames_ stays at -1. Sub 10
        // has no case, so the request is made once and the black screen stands.
        GAME_GetGameWork().RequestedTopMode = kMainMenuTopMode;
        sub = 10;
      }
      break;
    default:
      break;
  }
}

// Asks whether to save, asks again if a campaign is already stored, then writes. A no to either
// question goes back to the map menu.
void SCENE_CLegion::Saving() {
  switch (sub) {
    case 0:
      Ask(FileSaveOn() ? "LEGION_Save" : "LEGION_QuickSave");
      sub = 1;
      break;
    case 1:
    case 4:
      if (const int32_t a = Answer()) {
        if (a != 1) {
          Enter(kLegionMap, 2);
        } else if (sub == 1 && LegionSaveHasCampaign()) {
          Ask("STRPOP_SAVEWRITECHECK");
          sub = 4;
        } else {
          // The campaign must be in the save data before the sequence is requested. With the
          // setting off, only this first step happens.
          Legion().WriteToSave();
          if (FileSaveOn()) CSaveSequence::GetInstance()->RequestSave();
          sub = 3;
        }
      }
      break;
    case 3:
      // Waits for the save sequence to finish before the map takes keys again; if none is running,
      // the map returns on the next frame.
      if (!CSaveSequence::GetInstance()->IsBusy()) Enter(kLegionMap);
      break;
    default:
      break;
  }
}

int32_t SCENE_CLegion::RosterGrid(bool pageSwitching) {
  GAME_CLegionInfo& legion = Legion();
  // The grid is two columns of five: slots 0 to 4 on the left, 5 to 9 on the right. Up and down
  // wrap within a column, so up from 5 gives 5 + (0 + 4) % 5 = 9.
  const int column = rosterCursor / 5, row = rosterCursor % 5;
  if (LegionRepeat(kLegionUpKey)) rosterCursor = column * 5 + (row + 4) % 5, PlayMenuSE_02();
  if (LegionRepeat(kLegionDownKey)) rosterCursor = column * 5 + (row + 1) % 5, PlayMenuSE_02();
  if (LegionRepeat(kLegionLeftKey)) {
    // From the right column the row is kept, as 7 moves to 2. From the left column the page flips,
    // if the caller allows it, and the cursor goes to the top left.
    if (column == 1)
      rosterCursor = row;
    else if (pageSwitching)
      legion.rosterPage ^= 1, rosterCursor = 0;
    PlayMenuSE_02();
  }
  if (LegionRepeat(kLegionRightKey)) {
    if (column == 0)
      rosterCursor = 5 + row;
    else if (pageSwitching)
      legion.rosterPage ^= 1, rosterCursor = 0;
    PlayMenuSE_02();
  }
  if (LegionTrigger(kLegionCancel)) return -2;
  // The answer counts across both pages, so cursor 3 on the second page is kLegionPageSlots + 3.
  if (LegionTrigger(kLegionConfirm)) return legion.rosterPage * kLegionPageSlots + rosterCursor;
  return -1;
}

// Builds legion.order as a stack: picks are added at the end and cancel takes the last one off.
// Sub 1 shows the order, 2 the roster grid, and 3 asks whether to fight.
void SCENE_CLegion::BattleOrder() {
  GAME_CLegionInfo& legion = Legion();
  switch (sub) {
    case 0:
      if (fade > 0) --fade;
      if (frames >= 14) legion.rosterPage = 0, sub = 1;
      break;
    case 1:
      if (LegionTrigger(kLegionCancel)) {
        // With nothing picked, cancel leaves for the map; otherwise it frees the last entry by
        // setting it to -1, which keeps the entries beyond orderCount empty.
        if (legion.orderCount == 0) {
          Enter(kLegionMap);
        } else {
          legion.order[--legion.orderCount] = -1;
        }
      } else if (LegionTrigger(kLegionMenu)) {
        if (legion.orderCount > 0) {
          Ask("LEGION_Go_Battle");
          sub = 3;
        } else {
          PlayMenuSE_08();
        }
      } else if (LegionTrigger(kLegionConfirm)) {
        PlayMenuSE_02();
        rosterCursor = 0;
        sub = 2;
      }
      break;
    case 2: {
      if (LegionTrigger(kLegionPagePrev) || LegionTrigger(kLegionPageNext)) legion.rosterPage ^= 1;
      const int32_t slot = RosterGrid(true);
      if (slot == -2) {
        sub = 1;
      } else if (slot >= 0) {
        if (legion.CanJoinOrder(slot) && legion.orderCount < legion.GetOrderLimit()) {
          legion.order[legion.orderCount++] = slot;
          PlayMenuSE_00();
          sub = 1;
          // Asks at once when no further pick is possible. With two fighters in the roster and a
          // higher limit, the second pick already brings the question.
          if (legion.orderCount >= legion.GetOrderLimit() || legion.orderCount >= legion.CountRoster()) {
            Ask("LEGION_Go_Battle");
            sub = 3;
          }
        } else {
          PlayMenuSE_08();
        }
      }
      break;
    }
    case 3:
      if (const int32_t a = Answer()) {
        if (a == 1) {
          legion.orderPosition = 0;
          PlayMenuSE_Default(VX_String32::Of("airdash_l.wav"));
          Enter(kLegionVersus);
        } else {
          // A no takes back the last pick and returns to the grid, so a full order has room for
          // another choice.
          if (legion.orderCount > 0) legion.order[--legion.orderCount] = -1;
          sub = 2;
        }
      }
      break;
    default:
      break;
  }
}

// Shows the versus screen for 300 frames, with the fade starting at 240 so that it is black well
// before the phase changes to battle and Step begins to leave.
void SCENE_CLegion::Versus() {
  if (frames >= 240 && fade < 30) ++fade;
  if (frames >= 300) Enter(kLegionBattle);
}

void SCENE_CLegion::MapConquered() {
  GAME_CLegionInfo& legion = Legion();
  // This phase lasts one frame and only passes on, so the show phase gets its own first frame and
  // a fresh count for the timings below.
  if (legion.phase == kLegionMapConquered) {
    Enter(kLegionMapConqueredShow);
    return;
  }
  if (firstFrame_) PlayMusic("14_moriagari.ogg", false);
  if (frames < 60 && fade > 0) --fade;
  if (frames == 360) PlayMenuSE_Default(VX_String32::Of("ns045.wav"));
  if (frames >= 420 && fade < 30) ++fade;
  if (frames >= 560) {
    // Clears the stored campaign's present mark in the save data, as the campaign is finished. No
    // save sequence is requested here.
    CSaveDataManager::GetSaveData()->SetU32(kSaveLegionSection + kLegionSavePresent, 0);
    Enter(kLegionResults);
  }
}

void SCENE_CLegion::Results() {
  // Three pages after 40 frames, each left after 300 frames or on confirm (sub 1..3).
  if (sub == 0) {
    // This music plays on into the title, whose handler starts none of its own.
    if (firstFrame_) PlayMusic("46_mainmenu.ogg", false);
    if (fade > 0) --fade;
    if (frames >= 40) Goto(1);
  } else if (sub <= 3) {
    if (frames >= 300 || LegionTrigger(kLegionConfirm)) ++sub, frames = 0;
  } else {
    if (fade < 30) ++fade;
    if (frames >= 120) {
      // Reset only after the pages have been shown, because they read their wins, losses and play
      // time from the same campaign data.
      Legion().ResetCampaign();
      cursor.count = kTitleItems, cursor.index = 0, cursor.horizontal = 0;
      Enter(kLegionTitle);
    }
  }
}

void SCENE_CLegion::GameOver() {
  if (sub == 0) {
    if (frames == 60) PlayMusic("11_gameover.ogg", false);
    if (fade > 0) --fade;
    // Confirm is taken at any time, even before the music starts at frame 60; Goto zeroes the
    // count for the fade-out.
    if (LegionTrigger(kLegionConfirm)) Goto(1);
    return;
  }
  if (fade < 30) ++fade;
  if (frames >= 60) {
    Legion().ResetEnemyTeam();
    Legion().ResetBattleOrder();
    Legion().member = 0;
    Enter(kLegionResults);
  }
}

// Sub 1 waits for confirm, 2 to 4 choose and recruit a beaten member, 5 and 6 release a fighter
// from the roster, and 7 and 8 decline to recruit. 9 and 10 give the node's bonus, and 11 and 12
// fade out and return to the map.
void SCENE_CLegion::NodeConquered() {
  GAME_CLegionInfo& legion = Legion();
  const LegionEnemyNode* node = legion.CurrentNode();
  // Recruiting and declining both end here: a node with a bonus goes to 9, any other straight to
  // the fade at 11, which needs the frame count at zero.
  auto finish = [&] { sub = node && node->bonus ? 9 : 11, frames = 0; };
  switch (sub) {
    case 0:
      if (fade > 0) --fade;
      if (frames >= 60) PlayMusic("12_winner.ogg", false), PlayMenuSE_Default(VX_String32::Of("airdash_h.wav")), sub = 1;
      break;
    case 1:
      if (LegionTrigger(kLegionConfirm)) cursor.count = kLegionMembers, cursor.index = 0, cursor.horizontal = 0, sub = 2;
      break;
    case 2:
      cursor.Update();
      if (cursor.lastInput == kLegionConfirm) {
        if (node && node->members[cursor.index].fighter) {
          Ask("LEGION_Get_Ok");
          sub = 3;
        } else {
          PlayMenuSE_08();
        }
      } else if (cursor.lastInput == kLegionLeftKey) {
        sub = 7;
      } else if (cursor.lastInput == kLegionPagePrev || cursor.lastInput == kLegionPageNext) {
        // The recruit screen and the two roster pages form a ring: next opens the first page,
        // previous the last, and stepping past either end in sub 5 comes back here.
        legion.rosterPage = cursor.lastInput == kLegionPagePrev ? 1 : 0;
        rosterCursor = 0;
        sub = 5;
      }
      break;
    case 3:
      if (const int32_t a = Answer()) {
        char key[32] = {};
        if (a != 1) {
          sub = 2;
        } else if (legion.Recruit(cursor.index, key, sizeof key)) {
          Notice(key);
          sub = 4;
        } else {
          // When Recruit refuses, the roster opens at its first slot so that a fighter can be
          // released before trying again.
          legion.rosterPage = 0, rosterCursor = 0, sub = 5;
        }
      }
      break;
    case 4:
      if (Answer()) finish();
      break;
    case 5: {
      if (LegionTrigger(kLegionPagePrev) || LegionTrigger(kLegionPageNext)) {
        const int32_t page = legion.rosterPage + (LegionTrigger(kLegionPageNext) ? 1 : -1);
        if (page < 0 || page > 1)
          sub = 2;
        else
          legion.rosterPage = page;
        break;
      }
      // Pages turn only by the page keys here, so the grid may not flip them at its edges. Only a
      // confirmed slot is acted on.
      const int32_t slot = RosterGrid(false);
      if (slot >= 0) {
        // An empty slot cannot be released, nor can the last fighter, so the roster never becomes
        // empty here.
        if (legion.roster[slot].fighter && legion.CountRoster() > 1) {
          Ask("LEGION_Char_Delete");
          sub = 6;
        } else {
          PlayMenuSE_08();
        }
      }
      break;
    }
    case 6:
      if (const int32_t a = Answer()) {
        // The slot is worked out again from page and cursor, which cannot have moved because the
        // grid does not run while the question is open.
        if (a == 1) legion.ReleaseRosterSlot(legion.rosterPage * kLegionPageSlots + rosterCursor);
        sub = 5;
      }
      break;
    case 7:
      if (LegionTrigger(kLegionRightKey)) sub = 2;
      if (LegionTrigger(kLegionConfirm)) Ask("LEGION_Get_Cancel"), sub = 8;
      break;
    case 8:
      if (const int32_t a = Answer()) {
        if (a == 1)
          finish();
        else
          sub = 7;
      }
      break;
    case 9:
      // Kept in a member because sub 10 runs in later frames and picks its sound by this kind.
      bonusKind_ = node ? node->bonus : 0;
      if (const char* key = legion.ApplyBonus(bonusKind_)) Notice(key);
      sub = 10;
      break;
    case 10:
      if (Answer()) {
        if (bonusKind_ == 4 || bonusKind_ == 5)
          PlayMenuSE_Electric();
        else
          PlayMenuSE_ChainSnap();
        Goto(11);
      }
      break;
    case 11:
      if (fade < 30) ++fade;
      if (frames >= 60) sub = 12;
      break;
    case 12:
      // The beaten team, the order and the member index are cleared once the screen is black,
      // before the map fades back in.
      legion.ResetEnemyTeam();
      legion.ResetBattleOrder();
      legion.member = 0;
      Enter(kLegionMapIntro);
      break;
    default:
      break;
  }
}

void SCENE_CLegion::RetreatScreen() {
  GAME_CLegionInfo& legion = Legion();
  if (sub == 0) {
    if (firstFrame_) {
      PlayMenuSE_Default(VX_String32::Of("airdash_h.wav"));
      fade = 30;  // the screen fades in from black over 30 frames
    }
    if (frames == 60) PlayMusic("40_dorama.ogg", true);
    if (frames == 80) PlayMenuSE_Default(VX_String32::Of("ice_break_fast.wav"));
    if (fade > 0) --fade;
    if (LegionTrigger(kLegionConfirm)) Goto(1);
    return;
  }
  if (fade < 30) ++fade;
  if (frames < 60) return;
  legion.ResetEnemyTeam();
  // The turn is counted up before the levels are raised for it.
  ++legion.turn;
  legion.RaiseLevelsOnTurn();
  legion.ResetBattleOrder();
  legion.member = 0;
  Enter(kLegionMapIntro);
}

void SCENE_CLegion::Frame() {
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  // A pad script's "sync menu" line waits for each legion screen as for the main menu.
  if (frames == 16) host::script::SyncPadScript(host::script::kSyncMenu);
  Step();
  const bool onMap = Legion().phase == kLegionMap || Legion().phase == kLegionMapIntro;
  // Fed after Step, so the trail gets this frame's camera, and only while the map is shown.
  if (onMap) trail.Push(travel.cameraX, travel.cameraY);
  ++clock_;
  Draw();
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  // Step raises the count on each frame after the exit begins, so the scene is drawn once more
  // before it moves on at 2.
  if (leaveFrames_ >= 2) NextPhase();
}

void SCENE_CLegion::Step() {
  GAME_CLegionInfo& legion = Legion();
  // No handler runs, no key is read and no play time is added once the scene is leaving.
  if (leaveFrames_ >= 0) {
    ++leaveFrames_;
    return;
  }
  if (refusedNotice_) {
    // The chosen map's tables were refused: the campaign cannot go on.
    if (frames == 0) Notice("LEGION_Map_Refused");
    ++frames;
    if (Answer()) {
      refusedNotice_ = false;
      legion.ResetCampaign();
      Enter(kLegionTitle);
    }
    return;
  }
  LegionUpdateRepeat();
  // Turns the mark set by Goto into a flag for this one run. Clearing entering_ before the handler
  // lets a Goto inside it set the mark again for the next frame.
  firstFrame_ = entering_;
  entering_ = false;
  switch (legion.phase) {
    case kLegionTitle: Title(); break;
    case kLegionMapIntro: MapIntro(); break;
    case kLegionNewCampaign: NewCampaign(); break;
    case kLegionMap: MapScreen(); break;
    case kLegionSaving: Saving(); break;
    case kLegionBattleOrder: BattleOrder(); break;
    case kLegionVersus: Versus(); break;
    case kLegionBattle: leaveFrames_ = 0; break;
    case kLegionMapConquered:
    case kLegionMapConqueredShow: MapConquered(); break;
    case kLegionResults: Results(); break;
    case kLegionGameOver: GameOver(); break;
    case kLegionNodeConquered: NodeConquered(); break;
    case kLegionRetreat: RetreatScreen(); break;
    default: break;
  }
  ++frames;
  // Tested after the handler, so the phase just entered counts. One unit is one frame; the results
  // page divides by 60 for seconds.
  if (legion.phase != kLegionTitle && legion.phase != kLegionResults) legion.AddPlayTime(1);
}

// The phase decides the way out: the title leads to the main menu, a new campaign to character
// select, and any other phase to a legion battle.
void SCENE_CLegion::Leave() {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CLegionInfo& legion = Legion();
  work.BattleSlot[0].BossFlag = work.BattleSlot[1].BossFlag = 0;
  if (legion.phase == kLegionTitle) {
    match_files::AddScene<SCENE_CMainMenuFactory>();
  } else if (legion.phase == kLegionNewCampaign) {
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].Init();
      work.BattleSlot[side] = GAME_CBattleSlot();
      work.PlayerRecord[side].RankingKind = kModeLegion;
      work.PlayerRecord[side].EventWord = 0;
    }
    // Character select for a new campaign is always played from side 0, with both sides' records
    // and slots cleared above.
    work.CurrentSide = 0;
    work.GameMode = kModeLegion;
    work.SetPlayerHuman(0);
    match_files::AddScene<SCENE_CCharSelectFactory>();
  } else {
    work.GameMode = kModeLegion;
    // A campaign continued from the title came by the main menu, which let go of the
    // players, and not through character select: the player's side is the person's again.
    if (!work.IsPlayerHuman(work.CurrentSide & 1)) work.SetPlayerHuman(work.CurrentSide & 1);
    SetupLegionBattle();
  }
  // The character select and the versus screen read the default keys.
  GAME_SetMenuKeyContext(0);
  VX_Sound::StopAll();
  Kill();
}
