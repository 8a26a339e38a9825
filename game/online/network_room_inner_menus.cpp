/*
 * Runs the screen shown inside a room, with its seats, rule row and player card window, and the
 * list of ready-made chat messages. Each update copies the room into a local view that drawing and
 * input checks then read; button handlers post events, and their effect appears when a later copy
 * contains it. The team selection, the card window and the chat balloons are local state kept
 * between updates. Questions are opened by the handlers but answered in IsInputBlocked, which
 * matches the message window's text against one table. The message list posts the chosen number,
 * and the seats show it as a balloon.
 */
#include "game/online/network_room_inner_menus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_NoticeLine.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "game/framework/game_env.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/system_manager.h"
#include "game/online/network_room_list_menus.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kInnerWhite = 0xFFFFFFFF;
constexpr uint32_t kOwnGreen = 0xFF33FF33;
constexpr uint32_t kInnerIncompleterRed = 0xFFFF3333;
// The team the own seat's selection offers, shown dimmed by the seat until it is taken.
constexpr uint32_t kOfferedDim = 0x80FFFFFF;
// Seat rows and balloons both use this pitch, so a balloon stays level with its seat.
constexpr int32_t kSeatPitch = 52;
constexpr int32_t kFirstSeatY = 293;
constexpr int32_t kRuleRowY = 203;
// Room flags: the room takes team battles; its selection runs over two values only.
constexpr uint16_t kTeamRoomFlag = 1u << 1;
constexpr uint16_t kTwoSelectionsFlag = 1u << 5;
constexpr int32_t kBalloonSlide = 12, kBalloonHold = 348, kBalloonPulse = 80;
constexpr float kVeilAlpha = 0.74f;

// The questions the room asks in message window 0 and what a yes to each posts.
struct RoomQuestion {
  // The text identifies the question when its answer is looked up. locks chooses the locked form
  // of posting, and withRow sends the cursor's row along, where the others send -1.
  const char* text;
  int32_t event;
  bool locks;
  bool withRow;
};
constexpr RoomQuestion kQuestions[] = {
    {"NTWK_DoYouGoToTrainingRoom", kNetEventTrainingRoom, true, false},
    {"PMRI_RoomReleaseYesNo", kNetEventLeaveRoom, true, false},
    {"PMRI_RoomExitYesNo", kNetEventLeaveRoom, true, false},
    {"PMRI_AskKick", kNetEventKick, false, true},
    {"PMRI_AskGoToTeamBattle", kNetEventTeamStart, false, false},
};

// Only opens the window; the answer is found later by the same text. A new yes/no question
// therefore needs its own entry in kQuestions, or a yes does nothing.
void AskInWindow(const char* text, bool yesNo) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  if (yesNo)
    MsgWindow_SetYesNo(&request);
  else
    MsgWindow_SetOK(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

void InnerImage(const char* name, float x, float y, int32_t layer, float scale = 1.0f, bool centred = true) {
  DrawUISprite(MenuImage(NetworkMenuGroup(), name), x, y, 0.5f, kInnerWhite, kBlendNormal, uint32_t(layer),
               centred ? 1 : 0, scale, scale, nullptr, 0);
}

void InnerIcon(const char* keyword, float x, float y, int32_t layer, uint32_t colour = kInnerWhite) {
  DrawTextIcon(GetResidentGroup_Johchu(), LookupDeviceKeyword(keyword), x, y, 0.5f,
               layer, colour, 1, nullptr, int32_t(kBlendNormal));
}

// raw goes with finished strings such as names and numbers, and its absence with text keys such as
// NTWK_NowTraining.
void InnerText(const char* text, float x, float y, uint32_t colour, uint32_t align, bool raw, int32_t layer) {
  DrawMenuText(text, x, y, colour, align, raw ? 1 : 0, 0, layer, nullptr);
}

void ShowTips(const CMenuItemManager* menu, const char* control, const char* notice) {
  const VX_String32 owner = menu->FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), control, owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), notice, owner, 0, 1);
}

// A control key with the party or local-network variant the networker asks for.
const char* ControlVariant(const char* base, char* out, size_t size) {
  const VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  // A party of two or more takes precedence over local mode. For a party PMRI_ControlA becomes
  // PMRI_ControlA_WithParty; with neither, the base key stays as it is.
  const char* suffix = networker->PartySize() >= 2 ? "_WithParty" : networker->localMode ? "_Adhoc" : "";
  std::snprintf(out, size, "%s%s", base, suffix);
  return out;
}

bool IsCapable() { return VXSTEAM_CNetworker::Get()->IsCapable() != 0; }

// Team mode 1 starts with two teams of the same size, four members or more; team mode 2
// with three or more, one team at least one strong and the other at least two.
bool TeamBattleMayStart(const GAME_CRoomView& room) {
  // Entries 2 and 3 are the two teams, counted in team[0] and team[1]; watchers and undecided
  // members are left out. Two against two passes style 1. One against two passes style 2, while
  // one against one and three against none do not.
  int32_t team[2] = {0, 0};
  for (const GAME_CRoomViewMember& m : room.members)
    if (m.present && (m.teamEntry == 2 || m.teamEntry == 3)) ++team[m.teamEntry - 2];
  const int32_t together = team[0] + team[1];
  if (room.matchStyle == 1) return team[0] == team[1] && together >= 4;
  if (room.matchStyle == 2)
    return together >= 3 && std::min(team[0], team[1]) >= 1 && std::max(team[0], team[1]) >= 2;
  return false;
}

CPlayerMatchRoomInnerMenu g_roomInnerMenu;
CPlayerMatchMessageListMenu g_messageListMenu;

}  // namespace

// ----- the room inner menu -----

CPlayerMatchRoomInnerMenu::CPlayerMatchRoomInnerMenu() {
  Setup("PlayerMatchRoomInnerMenu", rows, kItems, NetworkMenuGroup(), nullptr);
  priority = 1000;
  waitsForNetworkUI = 1;
  SetFlags(kCancelKeepsOpen);
  cursorImage.Assign("akawaku.hip");
  frameImage = VX_String64{};
  frameRect[0] = 224.5f, frameRect[1] = 275.0f, frameRect[2] = 831.0f, frameRect[3] = 218.0f;
  // The up and down links form a ring: rule row, seats 0 to the last, then the rule row again.
  // Rows start at y 293 and stand 52 apart, so seat 1 is at 345.
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    char label[32];
    std::snprintf(label, sizeof label, "PMRI_Slot%02d", seat);
    rows[seat].Set(label, 0, 2, 0, seat, CMenuItem::kNoLink, CMenuItem::kNoLink, seat == 0 ? kRuleRow : seat - 1,
                   seat == kSeats - 1 ? kRuleRow : seat + 1, -10, kSeatPitch * seat + kFirstSeatY, 1300, 44,
                   NetworkMenuGroup(), 0);
    rows[seat].SetFlags(CMenuItem::kDrawnByMenu);
  }
  rows[kRuleRow].Set(" ", 0, 0, 0, kRuleRow, CMenuItem::kNoLink, CMenuItem::kNoLink, kSeats - 1, 0, -10, kRuleRowY, 1300,
                     42, NetworkMenuGroup(), 0);
  rows[kRuleRow].SetFlags(CMenuItem::kDrawnByMenu);
  // The last item is hidden, has no size and no links, so the cursor cannot reach it through the
  // others.
  rows[kItems - 1].Set(" ", 0, 0, 0, kItems - 1, CMenuItem::kNoLink, CMenuItem::kNoLink, CMenuItem::kNoLink,
                       CMenuItem::kNoLink, 0, 0, 0, 0, NetworkMenuGroup(), 0);
  rows[kItems - 1].ClearFlags(CMenuItem::kShown);
}

bool CPlayerMatchRoomInnerMenu::IsTeamStyle() const {
  // Both parts are needed: a team style counts only while the room also allows team battles.
  return (room.roomFlags & kTeamRoomFlag) && (room.matchStyle == 1 || room.matchStyle == 2);
}

void CPlayerMatchRoomInnerMenu::Refresh() {
  GAME_FillRoomView(-1, &room);
  const int32_t self = GAME_GetNetworkSession()->room.self;
  // The own seat counts only when it is in range and occupied in the fresh view; otherwise it is
  // -1, and code below has to allow for having no seat.
  ownSeat = self >= 0 && self < kSeats && room.members[self].present ? self : -1;
  // One-on-one: the own fighter seat (1 or 2); team styles: any player seat may join a team.
  if (!Own())
    mayFight = 0;
  else if (IsTeamStyle())
    mayFight = Own()->seat == 1 ? 1 : 0;
  else
    mayFight = Own()->side;
}

int32_t CPlayerMatchRoomInnerMenu::OnOpen() {
  for (Balloon& balloon : balloons) balloon = Balloon{};
  // The cursor and the catalog version below are taken from the view, so it must be filled first.
  Refresh();
  cursor = ownSeat >= 0 ? ownSeat : 0;
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kPlayerMatchBanner);
  GAME_GetGameEnv()->RoomSettingsIndexB = room.catalogVersion;  // the room catalog version
  infoOpen = infoFrames = 0;
  selection = 0;
  // OnClose sets the context back to 0, so the two calls belong together.
  GAME_SetMenuKeyContext(kMenuKeyContext);
  host::script::SyncPadScript(host::script::kSyncRoom);
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnClose() {
  GAME_SetMenuKeyContext(0);
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::PreUpdate() {
  // Taken before Refresh overwrites the view; afterwards an arrival could no longer be noticed.
  const int32_t membersBefore = room.memberCount;
  Refresh();
  // A scripted pad may wait for a member's arrival.
  if (room.memberCount > membersBefore) host::script::SyncPadScript(host::script::kSyncRoom);
  // The counter climbs while the window is open and falls once it is closed, so closing halfway
  // reverses the motion from where it stands.
  if (infoOpen && infoFrames < kInfoFrames) ++infoFrames;
  if (!infoOpen && infoFrames > 0) --infoFrames;
  UpdateBalloons();
  return 0;
}

// infoFrames is left alone, so the window is still drawn while PreUpdate counts it down.
void CPlayerMatchRoomInnerMenu::CloseInfo() {
  infoOpen = 0;
  PlayMenuSE_06();
}

// The checks run in order of precedence: an open card window takes the press, then a host without
// an opponent, then members who may not fight. Only after these does the press set or withdraw
// readiness.
int32_t CPlayerMatchRoomInnerMenu::Decide() {
  if (infoOpen) {
    CloseInfo();
    return 0;
  }
  if (ownSeat == 0 && FighterCount() < 2) {
    // The host alone is offered the training room.
    if (cursor != kRuleRow && !IsTeamStyle() && CanOpenSystemMessage()) AskInWindow("NTWK_DoYouGoToTrainingRoom", true);
    return 0;
  }
  const GAME_CRoomViewMember* own = Own();
  if (!mayFight || !own) {
    PlayMenuSE_08();
    return 0;
  }
  if (cursor == kRuleRow) return 0;
  if (room.matchStyle == 0) {
    // The same button sets and withdraws, judged by the mark in the view and not by what was last
    // pressed.
    if (!own->ready) {
      PostNetworkEvent(kNetEventReady);
      PlayMenuSE_00();
    } else {
      PostNetworkEvent(kNetEventWithdraw);
      PlayMenuSE_01();
    }
  } else if (room.matchStyle == 1 || room.matchStyle == 2) {
    if (!own->teamLocked) {
      // The selection "none" offers 0, and there is no team to enter with, so the press is refused
      // with a sound.
      if (OfferedTeam() == 0) {
        PlayMenuSE_08();
        return 0;
      }
      PostNetworkEvent(kNetEventReady, OfferedTeam());
      PlayMenuSE_00();
    } else {
      // Withdrawing names the team actually held, which may differ from the current selection.
      PostNetworkEvent(kNetEventWithdraw, own->teamEntry);
      PlayMenuSE_01();
    }
  }
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::Cancel() {
  if (infoOpen) {
    CloseInfo();
    return 0;
  }
  // A ready member steps back first; the question about leaving comes only with a cancel made
  // while not ready.
  if (Own() && Own()->ready) {
    PostNetworkEvent(kNetEventWithdraw);
    PlayMenuSE_01();
    return 0;
  }
  // The host dissolves the room, a guest leaves it.
  AskInWindow(ownSeat == 0 ? "PMRI_RoomReleaseYesNo" : "PMRI_RoomExitYesNo", true);
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnButton11() {
  if (infoOpen) return 0;
  // Giving up the seat applies to one-on-one only; in team styles it is refused, as it is for
  // members without a fighter seat.
  if (!mayFight || IsTeamStyle()) {
    PlayMenuSE_08();
    return 0;
  }
  // Readiness is withdrawn before the seat is given up, so the two events must keep this order.
  if (Own() && Own()->ready) PostNetworkEvent(kNetEventWithdraw);
  PostNetworkEvent(kNetEventGiveSeat);
  PlayMenuSE_ChainSnap();
  return 0;
}

void CPlayerMatchRoomInnerMenu::ToggleInfo() {
  if (infoOpen) {
    CloseInfo();
    return;
  }
  // The cursor indexes members directly, so this may run only on a seat row, which OnPage checks
  // before calling.
  if (!room.members[cursor].present) {
    PlayMenuSE_08();
    return;
  }
  infoOpen = 1;
  PlayMenuSE_04();
  // The card is filled once, at opening. It stays a snapshot, also while the window slides out.
  GAME_FillPlayerCardBySlot(cursor, &card);
}

// Side 0 explains the icons; the other side changes the team rule on the rule row, or shows a
// member's card on a seat. Local mode has no card window.
int32_t CPlayerMatchRoomInnerMenu::OnPage(int32_t side) {
  if (side == 0) {
    if (!infoOpen) AskInWindow("PLMT_IconInfo", false);
    return 0;
  }
  if (cursor == kRuleRow) {
    PostNetworkEvent(kNetEventTeamRule);
    PlayMenuSE_ChainSnap();
  } else if (cursor < kSeats && VXSTEAM_CNetworker::Get()->localMode == 0) {
    ToggleInfo();
  }
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnButton17() {
  if (infoOpen) return 0;
  // Without the capability the press gives a notice and a sound instead of opening the list.
  if (IsCapable()) {
    GetPlayerMatchMessageListMenu()->SetActive(1);
  } else {
    SetNoticeText("NTER_Pc_VcLimited");
    PlayMenuSE_08();
  }
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnButton18() {
  if (infoOpen) return 0;
  if (IsCapable()) {
    PostNetworkEvent(kNetEventInvite, cursor);
  } else {
    SetNoticeText("NTER_Pc_InviteLimited");
    PlayMenuSE_08();
  }
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnStart() {
  if (infoOpen || !IsTeamStyle()) return 0;
  // The test uses the view from the last Refresh, so the question appears only if the teams fitted
  // at that moment.
  if (TeamBattleMayStart(room))
    AskInWindow("PMRI_AskGoToTeamBattle", true);
  else
    PlayMenuSE_08();
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnButton6() {
  // Only seat 0 may kick, and cursor > 0 keeps the host from choosing their own row. Empty seats
  // are refused too.
  if (ownSeat == 0 && cursor > 0 && cursor < kSeats && room.members[cursor].present)
    AskInWindow("PMRI_AskKick", true);
  else
    PlayMenuSE_08();
  return 0;
}

// next is 0 from the left button and 1 from the right. The style in the view is not touched here;
// only the local selection returns to its first entry.
void CPlayerMatchRoomInnerMenu::ChangeMatchStyle(int32_t next) {
  selection = 0;
  PostNetworkEvent(kNetEventMatchStyle, next);
  PlayMenuSE_ChainSnap();
}

// The results use the same numbering as a member's teamEntry, so they can be posted and drawn
// without conversion. A selection out of range gives 0, which Decide refuses.
int32_t CPlayerMatchRoomInnerMenu::OfferedTeam() const {
  static constexpr int32_t kTeams[] = {2, 3, 1, 0};  // team A, team B, watching, none
  return selection >= 0 && selection < 4 ? kTeams[selection] : 0;
}

void CPlayerMatchRoomInnerMenu::StepSelection(int32_t step) {
  const int32_t count = room.roomFlags & kTwoSelectionsFlag ? 2 : 4;
  // Adding count first keeps the remainder from going negative: stepping left from 0 gives (0 - 1
  // + 4) % 4 = 3, or 1 when only the two teams are on offer.
  selection = (selection + step + count) % count;
}

int32_t CPlayerMatchRoomInnerMenu::OnLeftPressed() {
  if (infoOpen) return 0;
  // Left and right act on two rows: on the rule row they post a style change, on the own seat they
  // move the local selection, which nobody else sees until Decide posts it. A locked team cannot
  // be stepped.
  if (cursor == kRuleRow && (room.roomFlags & kTeamRoomFlag))
    ChangeMatchStyle(0);
  else if (cursor == ownSeat && IsTeamStyle() && Own() && !Own()->teamLocked)
    StepSelection(-1);
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::OnRightPressed() {
  if (infoOpen) return 0;
  if (cursor == kRuleRow && (room.roomFlags & kTeamRoomFlag))
    ChangeMatchStyle(1);
  else if (cursor == ownSeat && IsTeamStyle() && Own() && !Own()->teamLocked)
    StepSelection(1);
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::IsInputBlocked() {
  const MsgWindow* window = GetMessageWindow(0);
  for (const RoomQuestion& question : kQuestions) {
    if (MsgWindow_GetResultIfText(window, question.text) != 1) continue;
    // The row is read when the answer arrives, not when the question was asked, so the kick relies
    // on the cursor still being on the same member.
    const int32_t arg = question.withRow ? cursor : -1;
    if (question.locks)
      PostLockedNetworkEvent(question.event, arg);
    else
      PostNetworkEvent(question.event, arg);
    // Reporting the input as blocked keeps the confirming press from also reaching this menu.
    return 1;
  }
  return 0;
}

// ----- drawing -----

int32_t CPlayerMatchRoomInnerMenu::DrawItemValue(const KS_TextTransform*, uint32_t, int32_t, int32_t, int32_t itemId) {
  // The rule row and the hidden last item draw nothing here; DrawExtra draws the rule row.
  if (itemId < 0 || itemId >= kSeats) return 0;
  const CMenuItem& item = rows[itemId];
  const float cx = float(item.x + item.width / 2), cy = float(item.y + scroll + item.height / 2);
  InnerImage("playermatch_2_steam.hip", cx + 44.0f, cy, layer);
  const GAME_CRoomViewMember& m = room.members[itemId];
  if (!m.present) return 0;
  char text[40];
  // The precision caps the name at 20 bytes, well within the buffer.
  std::snprintf(text, sizeof text, "%.20s", m.name);
  // The own name is green even when the member is marked as incompleter.
  const uint32_t nameColour = itemId == ownSeat ? kOwnGreen : m.incompleter ? kInnerIncompleterRed : kInnerWhite;
  InnerText(text, cx - 410.0f, cy - 17.0f, nameColour, 0, true, layer);
  std::snprintf(text, sizeof text, "%d", m.level);
  InnerText(text, cx + 39.0f, cy, kInnerWhite, 1, true, layer);
  const bool oneOnOne = room.matchStyle == 0;
  // One column serves three texts: training comes first, then the hint to a host alone, then the
  // win and loss record. Team styles show only the training text.
  if (m.training) {
    InnerText("NTWK_NowTraining", cx + 233.0f, cy, kInnerWhite, 1, false, layer);
  } else if (itemId == 0 && ownSeat == 0 && oneOnOne && FighterCount() < 2) {
    InnerText("NTWK_OK2Training", cx + 233.0f, cy, kInnerWhite, 1, false, layer);
  } else if (oneOnOne) {
    std::snprintf(text, sizeof text, "WIN:%d LOSE:%d", m.wins, m.losses);
    InnerText(text, cx + 233.0f, cy, kInnerWhite, 1, true, layer);
  }
  if (m.voice != 0) InnerIcon(m.voice == 1 ? "Silent" : "Speak", cx + 400.0f, cy, layer);
  static constexpr const char* kLines[] = {"LineD", "LineC", "LineB", "LineA", "LineS"};
  if (m.bars >= 0 && m.bars <= 4) InnerIcon(kLines[m.bars], cx + 460.0f, cy, layer);
  // The first that applies wins, so a member in training shows that icon even when also ready. A
  // locked team shares the Ready icon.
  const char* state = m.training ? "CMDTR" : m.ready ? "Ready" : m.waiting ? "Clock" : m.teamLocked ? "Ready" : nullptr;
  if (state) InnerIcon(state, cx - 515.0f, cy, layer);
  const char* seat = nullptr;
  uint32_t seatColour = kInnerWhite;
  if (oneOnOne) {
    // A fighter side takes precedence over the seat value; Spectator appears only for a member
    // without a side.
    seat = m.side == 1 ? "Player1" : m.side == 2 ? "Player2" : m.seat == 2 ? "Spectator" : nullptr;
  } else {
    static constexpr const char* kTeams[] = {"Spectator", "TEAMA", "TEAMB"};
    // Entries 1 to 3 select watching, team A or team B; 0 draws no icon.
    int32_t team = m.teamEntry;
    // The own seat shows the team decide would take while none is taken.
    if (itemId == ownSeat && !m.teamLocked && IsTeamStyle() && mayFight) team = OfferedTeam(), seatColour = kOfferedDim;
    if (team >= 1 && team <= 3) seat = kTeams[team - 1];
  }
  if (seat) InnerIcon(seat, cx - 469.0f, cy, layer, seatColour);
  return 0;
}

void CPlayerMatchRoomInnerMenu::UpdateBalloons() {
  // Without the capability no new balloon starts, but lastSeen is still updated, so a message that
  // came meanwhile does not pop up later.
  const bool capable = IsCapable();
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    Balloon& balloon = balloons[seat];
    // An empty seat counts as no message, so a member arriving with one gets a balloon.
    const int32_t message = room.members[seat].present ? room.members[seat].chat : -1;
    // Only a change from no message starts a balloon: a repeat while shown does not.
    if (capable && balloon.lastSeen == -1 && message >= 0) {
      balloon.counter = 1;
      balloon.shown = message;
      PlayMenuSE_ChainSnap();
    } else if (balloon.counter > 0) {
      // The counter runs from 1 to kBalloonFrames - 1 and then returns to 0, which means nothing
      // is shown.
      balloon.counter = balloon.counter >= kBalloonFrames - 1 ? 0 : balloon.counter + 1;
    }
    balloon.lastSeen = message;
  }
}

void CPlayerMatchRoomInnerMenu::DrawBalloons() const {
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    const Balloon& balloon = balloons[seat];
    if (balloon.counter <= 0 || balloon.shown < 0) continue;
    const int32_t f = balloon.counter;
    float slide = 0.0f;  // 1 fully off to the left
    // At frame 1 the slide is 11/12 and the text stands near x -353; from frame 12 to 348 it rests
    // at 380, and after that it leaves to the left again.
    if (f < kBalloonSlide) slide = 1.0f - float(f) / float(kBalloonSlide);
    else if (f > kBalloonHold) slide = float(f - kBalloonHold) / float(kBalloonFrames - kBalloonHold);
    // The brightness swings between 1.0 and 0.7 once in 80 frames: full at frame 80, lowest at
    // frame 40.
    const float pulse = 0.85f + 0.15f * std::cos(float(f % kBalloonPulse) * 6.2831853f / float(kBalloonPulse));
    char key[32];
    std::snprintf(key, sizeof key, "PMML_Message%02d", balloon.shown);
    InnerText(key, 380.0f - slide * 800.0f, float(298 + kSeatPitch * seat), WithAlpha(kInnerWhite, pulse), 0, false,
              layer + 1);
  }
}

void CPlayerMatchRoomInnerMenu::DrawInfoWindow() const {
  if (infoFrames <= 0) return;
  // The square makes the card start slowly and finish fast: halfway through the count it has
  // covered a quarter of the way, at x 1698.5 on its way to 926.
  const float t = float(infoFrames) / float(kInfoFrames), t2 = t * t;
  // The veil and the card are two layers up, above the balloons, which are one layer above the
  // rows.
  DrawUISprite2(0.0f, 0.0f, 1280.0f, 720.0f, 0.5f, VX_MakeColorARGB(kVeilAlpha * t2, 0.0f, 0.0f, 0.0f), kBlendNormal, 0, 0,
                uint32_t(layer + 2), nullptr);
  DrawPlayerCardPage(926.0f + 1030.0f * (1.0f - t2), 384.0f, 0.5f, layer + 2, &card, -1, 0, 0);
}

int32_t CPlayerMatchRoomInnerMenu::DrawExtra(const KS_TextTransform*) {
  DrawNetworkRoomColumns(0.0f, 151.0f, layer);
  const CMenuItem& rule = rows[kRuleRow];
  DrawNetworkRoomRow(false, float(rule.x), float(rule.y + scroll + rule.height / 2), room, layer);
  // The seats' band and column titles, centred on the line above seat 0 as the room list's are.
  InnerImage("ao_1.hip", 0.0f, 249.0f, layer, 1.0f, false);
  InnerImage("player.hip", 270.0f, 269.0f, layer);
  InnerImage("level.hip", 679.0f, 269.0f, layer);
  InnerImage("result.hip", 1057.0f, 269.0f, layer);
  InnerImage("vc.hip", 1160.0f, 269.0f, layer);
  static constexpr const char* kRules[] = {"battle_rule_icon00.hip", "battle_rule_icon01.hip", "battle_rule_icon02.hip"};
  // The range check keeps an unexpected style from indexing past the three icons.
  if (room.matchStyle >= 0 && room.matchStyle <= 2) InnerImage(kRules[room.matchStyle], 1175.0f, 235.0f, layer, 0.5f);
  if (room.matchStyle == 2) {
    // A life setting of 2 has no icon, so nothing is drawn for it.
    const char* life = room.lifeSetting == 0 ? "LifeMid" : room.lifeSetting == 1 ? "LifeMax"
                       : room.lifeSetting == 3 ? "LifeMin" : nullptr;
    if (life) InnerIcon(life, 1207.0f, 209.0f, layer);
  }
  DrawBalloons();
  DrawInfoWindow();
  return 0;
}

int32_t CPlayerMatchRoomInnerMenu::IsControlTipsHidden() {
  if (!HasFocus()) return 1;
  char control[48];
  // The order sets which tips win: an open card window, then the rule row, then team style, and
  // only then whether the member may fight.
  if (infoOpen) {
    ShowTips(this, "PMRI_DCodeControlPS3", "PMRI_NetworkPlayerMatchRoomInnerDCode");
  } else if (cursor == kRuleRow) {
    static constexpr const char* kRuleNotices[] = {"PMRI_PlayerMatchRoomInner_Playable1vs1",
                                                   "PMRI_PlayerMatchRoomInner_PlayableTeam1",
                                                   "PMRI_PlayerMatchRoomInner_PlayableTeam2"};
    const char* base = room.matchStyle == 2 ? "PMPI_TT_RULE_Control" : "PMPI_RULE_Control";
    // The clamp keeps an unexpected style inside the three notices.
    ShowTips(this, ControlVariant(base, control, sizeof control), kRuleNotices[std::clamp(room.matchStyle, 0, 2)]);
  } else if (IsTeamStyle()) {
    ShowTips(this, ControlVariant("PMRI_TEAM_Control", control, sizeof control), "PMRI_TEAM_BATTLE_Playable");
  } else if (mayFight) {
    ShowTips(this, ControlVariant("PMRI_ControlA", control, sizeof control), "PMRI_PlayerMatchRoomInner_Playable");
  } else {
    ShowTips(this, ControlVariant("PMRI_ControlB", control, sizeof control), "PMRI_PlayerMatchRoomInner_NotPlayable");
  }
  return 1;
}

// ----- the message list -----

CPlayerMatchMessageListMenu::CPlayerMatchMessageListMenu() {
  // The layout is initialised before Setup receives its address, and the slide flag is set after
  // that, since an Init would come too early to keep it.
  MenuWindowLayout::Init(&window);
  Setup("PlayerMatchMessageListMenu", rows, kMessages, NetworkMenuGroup(), &window);
  priority = kPriority;
  waitsForNetworkUI = 1;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kReverseSlide);
  for (int32_t i = 0; i < kMessages; ++i) {
    char label[32];
    // The balloons build the same key from the received number, so an entry's index is also the
    // message number that is sent.
    std::snprintf(label, sizeof label, "PMML_Message%02d", i);
    // Adding kMessages before the remainder lets entry 0 link up to the last entry without a
    // negative index.
    rows[i].Set(label, 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + kMessages - 1) % kMessages,
                (i + 1) % kMessages, 0, 0, 0, 0, NetworkMenuGroup(), 0);
  }
}

int32_t CPlayerMatchMessageListMenu::Decide() {
  // The message is posted before the list closes itself, so one press sends one message.
  PostNetworkEvent(kNetEventChat, cursor);
  SetActive(0);
  return 0;
}

int32_t CPlayerMatchMessageListMenu::IsControlTipsHidden() {
  // The room's team mode is read only after the session is known to be in a room.
  if (!HasFocus() || !GAME_GetNetworkSession()->IsInRoom()) return 1;
  ShowTips(this, "CTRL_UD_OK_Back", GAME_GetNetworkSession()->room.teamMode == 0 ? "PMML_Help" : "PMML_Help_TEAM");
  return 1;
}

CPlayerMatchRoomInnerMenu* GetPlayerMatchRoomInnerMenu() { return &g_roomInnerMenu; }
CPlayerMatchMessageListMenu* GetPlayerMatchMessageListMenu() { return &g_messageListMenu; }
