// The character select of a network match against a scripted peer: this machine's room
// (hosting, or a member of a hand-built room) takes the peer's messages as they would
// arrive, frame by frame, and the screen mirrors the peer's slot, takes the peer's stage,
// counts down and ends only at the room's common step. What this machine sends is read
// off the packet queue byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/match_setup.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/online/char_select_link.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/room_membership.h"
#include "game/online/session_room_view.h"
#include "game/online/test/scripted_room_fixture.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/test/etc_fixture.h"

namespace {

using C = CharSelectController;
using Keys = ScriptedMenuKeys;
using Bytes = std::vector<uint8_t>;

VX_NetAddress PeerAt(int n) { return VX_NetAddress::FromId(0x3300000000ull + uint64_t(n)); }

using scriptedroom::Sent;

class NetCharSelectTest : public EtcTest, protected scriptedroom::ScriptedRoom {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    GetUIInputState()->ResetUIState();
    GAME_InitFade();
    GAME_FadeReset(-1);
    // No key configuration saved, as before any save is loaded: the colour keys are the
    // fixed ones (a program booted before in this process loaded one).
    CSaveDataManager::GetSaveData()->Fill(kSaveKeyBytes, 0, 2 * kKeyConfigSize);
    pads[0] = std::make_unique<Keys>(0);
    pads[1] = std::make_unique<Keys>(1);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.Flags = 0;
    for (uint32_t& f : work.FighterEnabled) f = 1;
    savedWord23 = save().GetU32(kSaveSelectionWord);
    save().SetU32(kSaveLastNetworkFighter, 0);
    save().SetU32(kSaveQuickSelectFighter, 0);
    OpenRoomTransport(3);
  }
  void TearDown() override {
    CloseRoomTransport();
    pads[0].reset();
    pads[1].reset();
    GAME_GetGameWork().Flags = 0;
    GAME_GetGameWork().GameMode = 0;
    save().SetU32(kSaveSelectionWord, savedWord23);
    EtcTest::TearDown();
  }
  static CSaveDataBlock& save() { return *CSaveDataManager::GetSaveData(); }

  // This machine hosts on `side`; the peer joins on the other side; both are ready and
  // the room stands at character select (step 2).
  void HostRoom(int side, uint16_t rules = 0) {
    session->playerId = 0x3300000000ull;
    std::strcpy(session->name, "Host");
    session->sideOption = uint8_t(1 + side);
    server->roomSettings.ownSteamId = session->playerId;
    GAME_BuildHostRoom();
    GAME_JoinRequest r;
    r.playerId = r.steamId = PeerAt(1).Id();
    std::strcpy(r.name, "Peer");
    r.side = uint16_t(2 - side);
    ASSERT_EQ(GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagPlayerSeat, PeerAt(1)), 1);
    ASSERT_EQ(session->room.members[0].FighterSide(), side);
    session->room.settings.roomFlags |= rules;
    GAME_SendReadyRequest(0);
    Peer(kNetReady, {uint8_t(1 - side), 0});
    Dispatch();
    ASSERT_TRUE(session->room.flagByte & GAME_CRoomBlock::kLocked);
    PeerStep(kMemberCharacterSelect);
    Dispatch();
    ASSERT_EQ(session->SetOwnState(kMemberCharacterSelect), 1);
    Drain();
  }
  // This machine is member 1 of a hand-built room hosted by member 0 at PeerAt(0), on
  // fighter side `side` (-1: a spectator seat).
  void MemberRoom(int side, uint16_t rules = 0) {
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    room.settings.roomFlags = uint16_t(GAME_CNetworkSession::kPlayerMatchRoom | rules);
    for (int i = 0; i < 2; ++i) {
      GAME_CMemberRecord& m = room.members[i];
      m.presence = GAME_CMemberRecord::kPresent;
      m.address = PeerAt(i);
      m.st.state = kMemberCharacterSelect;
    }
    room.members[0].st.flags = GAME_CMemberState::kHost | GAME_CMemberState::kFighter |
                               (side == 0 ? GAME_CMemberState::kSide : 0);
    room.members[1].st.flags = side < 0 ? GAME_CMemberState::kSpectatorSeat
                                        : GAME_CMemberState::kFighter | (side == 1 ? GAME_CMemberState::kSide : 0);
    room.self = 1, room.host = 0;
    room.memberCount = 2;
    alivePeer = 0;
  }
  void Start() {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeNetwork;
    for (auto& pad : pads) pad->Hold(0);
    c.Setup();
    for (int s = 0; s < 2; ++s) c.inputDelay[s] = 0;
  }
  void Peer(uint16_t type, Bytes payload, int from = 1) {
    Receive(scriptedroom::Msg(type, std::move(payload)), PeerAt(from));
  }
  void PeerStep(uint16_t step) { Peer(kNetStateAck, {uint8_t(step), 0}); }
  void Dispatch() { net->DispatchMessages(); }
  // One frame as the network tasks and the scene run it: receive, then the screen.
  // The peer keeps the room alive every second (a silent peer would be dropped).
  int32_t Frame(uint32_t pad0 = 0, uint32_t pad1 = 0) {
    if (++ticks % 60 == 0) Peer(kNetKeepAlive, {0, 0, 0, 0}, alivePeer);
    Dispatch();
    pads[0]->Hold(pad0);
    pads[1]->Hold(pad1);
    return c.Step();
  }
  void Press(int pad, uint32_t mask) {
    Frame(pad == 0 ? mask : 0, pad == 1 ? mask : 0);
    Frame();
  }
  static Bytes Only(const std::vector<Sent>& sent, uint16_t type) {
    for (const Sent& s : sent)
      if (s.type == type) return s.bytes;
    return {};
  }

  uint32_t ticks = 0;
  uint32_t savedWord23 = 0;
  int alivePeer = 1;  // the other machine: the joined peer, or this member's host
  C& c = GAME_CETCManager::GetInstance()->charSelectController;
  std::unique_ptr<Keys> pads[2];
};

TEST_F(NetCharSelectTest, TheHostOnSideZeroMirrorsThePeerAndLeavesAtTheCommonStep) {
  HostRoom(0);
  Start();
  EXPECT_EQ(c.seconds, 30u);
  EXPECT_EQ(c.playerState[0], C::kChoosingSlot);
  EXPECT_EQ(c.playerState[1], C::kChoosingSlot);
  // The peer previews fighter 5 with its alternate version; then a fighter the roster
  // does not have, which changes nothing here.
  Peer(kNetCharPreview, {1, 5, 1, 0});
  Frame();
  EXPECT_EQ(c.fighter[1], 5);
  EXPECT_EQ(c.alternate[1], 1u);
  EXPECT_EQ(c.ShownFighter(1), 5);
  EXPECT_EQ(c.choosing[1], 0u);
  Peer(kNetCharPreview, {1, 40, 0, 1});
  Frame();
  EXPECT_EQ(c.fighter[1], 5) << "fighter 40 is ignored";
  Peer(kNetCharPreview, {1, 8});
  Peer(kNetCharChoice, {1, 8, 0, 0});
  Frame();
  EXPECT_EQ(c.fighter[1], 5) << "messages shorter than their layouts are dropped";
  EXPECT_EQ(c.slotState[1], C::kSlotChoosing);
  // This side confirms; the peer confirms fighter 5, colour 3, easy controls.
  Press(0, Keys::kDecide);
  EXPECT_EQ(c.slotState[0], C::kSlotConfirmed);
  EXPECT_EQ(c.playerState[0], C::kChoosingStage);
  EXPECT_EQ(session->match.choice.side[0].fixed, 1);
  EXPECT_EQ(save().GetU32(kSaveLastNetworkFighter), 1u) << "fighter 0 kept as 0 + 1";
  Peer(kNetCharChoice, {1, 5, 3, 0, 2, 0});
  Frame();
  EXPECT_EQ(c.slotState[1], C::kSlotConfirmed);
  EXPECT_EQ(c.easy[1], 1u);
  EXPECT_EQ(c.alternate[1], 0u);
  EXPECT_EQ(c.stagePhase, C::kStageBefore) << "the peer has not reached the stage step";
  EXPECT_EQ(CountSent(Drain(), kNetOrderStage), 1);
  PeerStep(kMemberStageSelect);
  Frame();
  EXPECT_EQ(c.stagePhase, C::kStageRunning);
  EXPECT_EQ(c.playerState[1], C::kDone);
  EXPECT_EQ(c.flags & C::kStageWindows, C::kStageWindows);
  EXPECT_EQ(c.countdownFrames, 1799);
  // This side (side 0) chooses the stage: one step right is the random entry.
  c.inputDelay[0] = 0;
  Press(0, Keys::kRight);
  EXPECT_EQ(session->match.settings.stage1, C::kRandomEntry);
  Press(0, Keys::kDecide);
  EXPECT_EQ(c.stagePhase, C::kStageDecided);
  EXPECT_EQ(session->match.settings.fixed, 1);
  EXPECT_TRUE(session->match.settings.stage1 & GAME_kStageRandomBit);
  EXPECT_TRUE(session->match.settings.stage2 & GAME_kStageAutoBit);
  EXPECT_EQ(CountSent(Drain(), kNetOrderBattleWait), 1);
  // Nothing ends until the peer stands at step 9 too.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(c.finished, 0u);
  PeerStep(kMemberBattleWait);
  Frame();
  EXPECT_EQ(c.finished, 1u);
  int frames = 1;
  while (!Frame() && frames < 500) ++frames;
  EXPECT_EQ(frames, 101) << "the answer comes once the exit counter passes 100";
}

TEST_F(NetCharSelectTest, TheSideThatDoesNotChooseWritesThePeersStageIntoItsLists) {
  HostRoom(1);
  Start();
  Peer(kNetCharChoice, {0, 2, 0, 0, 0, 0});
  Frame();
  Press(1, Keys::kDecide);
  PeerStep(kMemberStageSelect);
  Frame();
  ASSERT_EQ(c.stagePhase, C::kStageRunning);
  const uint32_t stageAt = c.stageCursor, musicAt = c.musicCursor;
  struct Case {
    uint16_t stage, music;
    int32_t shownStage, shownMusic;
  };
  // A preview of no stage or music is refused where it is received: the last one stays.
  const Case cases[] = {{7, 20, 7, 20}, {0x100 | 4, 0x200 | 19, 256, 512}, {99, 45, 256, 512}, {15, 84, 15, 84}};
  for (const Case& k : cases) {
    Peer(kNetStagePreview, {uint8_t(k.stage), uint8_t(k.stage >> 8), uint8_t(k.music), uint8_t(k.music >> 8)}, 1);
    Frame();
    EXPECT_EQ(c.stageList[stageAt], k.shownStage) << k.stage;
    EXPECT_EQ(c.musicList[musicAt], k.shownMusic) << k.music;
  }
  EXPECT_EQ(c.stagePhase, C::kStageRunning);
  Peer(kNetStageChoice, {15, 0, 84, 0});
  Frame();
  EXPECT_EQ(c.stagePhase, C::kStageDecided);
}

TEST_F(NetCharSelectTest, AFixedFighterRoomHidesThePeerAndSendsTheAutomaticStageAtOnce) {
  save().SetU32(kSaveQuickSelectFighter, 7);
  HostRoom(0, GAME_kRuleFixedFighters);
  Start();
  for (int f = 0; f < C::kFighters; ++f) EXPECT_EQ(c.portraitEnabled[f], f == 7 ? 1u : 0u) << f;
  EXPECT_EQ(c.fighter[0], 7);
  EXPECT_EQ(session->match.choice.side[0].character, 7) << "the quick fighter is previewed at once";
  Peer(kNetCharPreview, {1, 5, 0, 0});
  Frame();
  EXPECT_EQ(c.fighter[1], C::kHidden);
  EXPECT_EQ(c.ShownFighter(1), C::kHidden);
  Press(0, Keys::kDecide);
  Peer(kNetCharChoice, {1, 5, 0, 0, 0, 0});
  PeerStep(kMemberStageSelect);
  Frame();
  Frame();
  EXPECT_EQ(c.fighter[1], C::kHidden) << "hidden until the battle";
  EXPECT_EQ(c.stagePhase, C::kStageDecided);
  EXPECT_EQ(session->match.settings.fixed, 1);
  EXPECT_EQ(session->match.settings.stage1, GAME_kStageAutoBit | GAME_GetStageForCharacter(7, 5));
  EXPECT_EQ(save().GetU32(kSaveLastNetworkFighter), 0u) << "a fixed fighter is not remembered";
}

// Each time-up also leaves the key configuration without players, once: a player who takes
// a window afterwards keeps it while the screen waits for the room.
TEST_F(NetCharSelectTest, TimeUpCompletesAndSendsEachStepOnce) {
  HostRoom(0);
  Start();
  KeyConfigPadState* keyConfig = GetKeyConfigPadState();
  keyConfig->windowPlayer[0] = 0;
  Peer(kNetCharChoice, {1, 3, 0, 0, 0, 0});
  int frames = 0;
  while (c.slotState[0] != C::kSlotConfirmed && frames < 2000) {
    EXPECT_EQ(keyConfig->windowPlayer[0], 0) << "before the time is up, frame " << frames;
    Frame(), ++frames;
  }
  EXPECT_EQ(frames, 1799);
  EXPECT_EQ(c.timeUp, 1u);
  EXPECT_EQ(c.seconds, 0u);
  EXPECT_EQ(session->match.choice.side[0].fixed, 1);
  EXPECT_EQ(keyConfig->windowPlayer[0], -1) << "time up resets the key configuration";
  keyConfig->windowPlayer[0] = 0;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(keyConfig->windowPlayer[0], 0) << "once, not every frame after";
  PeerStep(kMemberStageSelect);
  Frame();
  ASSERT_EQ(c.stagePhase, C::kStageRunning);
  EXPECT_EQ(c.timeUp, 0u);
  frames = 0;
  while (c.stagePhase == C::kStageRunning && frames < 2000) Frame(), ++frames;
  EXPECT_EQ(frames, 1799);
  EXPECT_EQ(session->match.settings.fixed, 1);
  EXPECT_EQ(CountSent(Drain(), kNetOrderBattleWait), 1);
  EXPECT_EQ(keyConfig->windowPlayer[0], -1) << "the stage's time-up resets it again";
  keyConfig->windowPlayer[0] = 0;
  Frame();
  EXPECT_EQ(keyConfig->windowPlayer[0], 0);
  keyConfig->windowPlayer[0] = -1;
}

// A member's requests reach its host as these bytes.
TEST_F(NetCharSelectTest, AMembersMessagesHaveTheirLayouts) {
  MemberRoom(0);
  save().SetU32(kSaveSelectionWord, 0x1A7);
  Start();
  ASSERT_EQ(GAME_GetLocalBattleSide(), 1);
  std::vector<Sent> sent = Drain();
  EXPECT_EQ(CountSent(sent, kNetCharPreview), 0) << "no last fighter, nothing to preview";
  c.fighter[0] = 14;
  c.easy[0] = 1;
  c.ConfirmNetworkSlot(0, 1);
  sent = Drain();
  EXPECT_EQ(Only(sent, kNetCharChoice), (Bytes{10, 0, 0x1A, 0, 0, 14, 0, 0, 2, 0xA7}));
  EXPECT_EQ(sent[0].to.Id(), PeerAt(0).Id());
  GAME_SendStagePreview(0x104, 512);
  EXPECT_EQ(Only(Drain(), kNetStagePreview), (Bytes{8, 0, 0x1C, 0, 4, 1, 0, 2}));
  GAME_SendStageChoice(0x207, 0x113);
  EXPECT_EQ(Only(Drain(), kNetStageChoice), (Bytes{8, 0, 0x1D, 0, 7, 2, 0x13, 1}));
  GAME_SendSelectionPreview(0, 9, 1, 1);
  EXPECT_EQ(Only(Drain(), kNetCharPreview), (Bytes{8, 0, 0x19, 0, 0, 9, 1, 1}));
  GAME_SendTeamSelection(1, 4, 2, 1, 0, 0x33, 0);
  EXPECT_EQ(Only(Drain(), kNetTeamEntry), (Bytes{12, 0, 0x1F, 0, 1, 4, 2, 1, 0, 0x33, 1, 0}));
  GAME_SendTeamOrder(3, 2);
  EXPECT_EQ(Only(Drain(), kNetTeamOrderPick), (Bytes{8, 0, 0x21, 0, 3, 2, 1, 0}));
  session->match.entries[1].orderPosition = 2;
  EXPECT_EQ(GAME_SendTeamOrder(3, 4), 0) << "an order already set sends nothing";
  EXPECT_EQ(CountSent(Drain(), kNetTeamOrderPick), 0);
}

// The selection message (0x1A: size, type, side, character, colour, option, flags, extra):
// its flags hold global parameter 304 in bit 0 and the easy controls in bit 1; the
// fighter's flag byte that the screen hands the sender has no place in it.
TEST_F(NetCharSelectTest, TheSelectionsFlagsHoldParameter304AndTheEasyControlsOnly) {
  MemberRoom(0);
  Start();
  const uint32_t flagByte = kSaveCharacterUnlocks + 14;
  const uint8_t kept = save().GetU8(flagByte);
  const int32_t keptParam = GetGlobalParam(304);
  const struct {
    uint8_t fighterFlag;
    int32_t param304;
    uint8_t easy, flags;
  } cases[] = {{1, 0, 1, 2}, {3, 0, 0, 0}, {0, 1, 1, 3}, {1, 1, 0, 1}};
  for (const auto& k : cases) {
    save().SetU8(flagByte, k.fighterFlag);
    SetGlobalParam(304, k.param304);
    c.playerState[0] = C::kChoosingSlot;
    c.fighter[0] = 14;
    c.easy[0] = k.easy;
    Drain();
    c.ConfirmNetworkSlot(0, 1);
    const Bytes sent = Only(Drain(), kNetCharChoice);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[8], k.flags) << "fighter flag " << int(k.fighterFlag) << ", parameter 304 " << k.param304
                                << ", easy " << int(k.easy);
  }
  SetGlobalParam(304, keptParam);
  save().SetU8(flagByte, kept);
}

TEST_F(NetCharSelectTest, AChangedAlternateOrEasyFlagPreviewsOnceInThatFrame) {
  MemberRoom(1);
  Start();
  ASSERT_EQ(GAME_GetLocalBattleSide(), 2);
  Drain();
  Frame();
  EXPECT_EQ(CountSent(Drain(), kNetCharPreview), 0) << "an unchanged frame sends nothing";
  // Hover the easy-controls button and press: the flag flips, one preview goes out.
  c.pointer[1] = {410, 180};
  Frame();
  ASSERT_EQ(c.hoveredButton[1], 2u);
  Drain();
  Frame(0, Keys::kDecide);
  EXPECT_EQ(c.easy[1], 1u);
  const std::vector<Sent> sent = Drain();
  ASSERT_EQ(CountSent(sent, kNetCharPreview), 1);
  EXPECT_EQ(Only(sent, kNetCharPreview), (Bytes{8, 0, 0x19, 0, 1, uint8_t(c.fighter[1]), 0, 1}));
  Frame();
  EXPECT_EQ(CountSent(Drain(), kNetCharPreview), 0);
}

TEST_F(NetCharSelectTest, ASpectatorOnlyMirrorsBothSlots) {
  MemberRoom(-1);
  Start();
  ASSERT_EQ(GAME_GetLocalBattleSide(), 3);
  // The host's answer to a fighter's choice carries both sides' records.
  Bytes answer(16, 0);
  const uint8_t record[14] = {1, 4, 2, 2, 0, 0, 0, 0, 9, 0, 0, 1, 0, 1};
  answer.assign(record, record + 14);
  answer.push_back(0);
  answer.push_back(0);
  Peer(kNetCharChoiceAnswer, answer, 0);
  Frame(Keys::kRight, Keys::kRight);
  EXPECT_EQ(c.fighter[0], 4);
  EXPECT_EQ(c.easy[0], 1u);
  EXPECT_EQ(c.slotState[0], C::kSlotConfirmed);
  EXPECT_EQ(c.fighter[1], 9);
  EXPECT_EQ(c.alternate[1], 1u);
  EXPECT_EQ(c.slotState[1], C::kSlotChoosing);
  const std::vector<Sent> sent = Drain();
  EXPECT_EQ(CountSent(sent, kNetCharPreview) + CountSent(sent, kNetCharChoice), 0) << "a spectator sends nothing";
}

}  // namespace

namespace {

class NetTeamCharSelectTest : public NetCharSelectTest {
 protected:
  // Member 1 (this machine) and member 2 in team A, the host (member 0) in team B.
  void TeamRoom() {
    MemberRoom(-1);
    GAME_CRoomBlock& room = session->room;
    room.teamMode = 1;
    room.members[2].presence = GAME_CMemberRecord::kPresent;
    room.members[2].address = PeerAt(2);
    room.members[2].st.state = kMemberCharacterSelect;
    room.members[0].st.teamChoice = 3;
    room.members[1].st.teamChoice = room.members[2].st.teamChoice = 2;
    room.memberCount = 3;
    for (GAME_CMemberEntry& e : session->match.entries) e.orderPosition = GAME_kOrderOpen;
  }
  // The host's phase order has reached this member.
  void Ordered(uint16_t step) { session->room.members[1].requestedState = uint8_t(step); }
};

TEST_F(NetTeamCharSelectTest, ATeamMemberChoosesItsSlotThenOrdersWithAWrappingCursor) {
  TeamRoom();
  Start();
  ASSERT_EQ(GAME_IsTeamBattleSession(), 1);
  ASSERT_EQ(GAME_GetTeamRole(), 1);
  Frame();
  EXPECT_EQ(c.fighter[1], C::kHidden) << "the other team's slot is hidden";
  EXPECT_EQ(c.slotState[1], C::kSlotConfirmed) << "and confirmed at once";
  Drain();
  c.fighter[0] = 6;
  c.pointer[0] = C::kPortraitPositions[6];
  const uint8_t flagKept = save().GetU8(kSaveCharacterUnlocks + 6);
  save().SetU8(kSaveCharacterUnlocks + 6, 1);  // the fighter's flag bit stays out of the option flags
  Press(0, Keys::kDecide);
  save().SetU8(kSaveCharacterUnlocks + 6, flagKept);
  std::vector<Sent> sent = Drain();
  EXPECT_EQ(CountSent(sent, kNetCharPreview), 0) << "a team slot previews nothing";
  EXPECT_EQ(Only(sent, kNetTeamEntry), (Bytes{12, 0, 0x1F, 0, 0, 6, 0, 0, 0, uint8_t(save().GetU32(kSaveSelectionWord)), 1, 0}));
  Ordered(kMemberStageSelect);
  Frame();
  ASSERT_EQ(c.stagePhase, C::kStageRunning);
  // The host chose stage 7 and music 20; its answer carries the fixed settings.
  Bytes settings(88, 0);
  settings[0] = 1, settings[2] = 7, settings[4] = 20;
  Peer(kNetStageChoiceAnswer, settings, 0);
  Frame();
  EXPECT_EQ(c.stageList[c.stageCursor], 7);
  EXPECT_EQ(c.stagePhase, C::kTeamOrderWait);
  Frame();
  EXPECT_EQ(c.stagePhase, C::kTeamOrderWait) << "waits for the room's team order step";
  Ordered(kMemberTeamOrder);
  Frame();
  ASSERT_EQ(c.stagePhase, C::kTeamOrder);
  EXPECT_EQ(c.countdownFrames, 1799);
  // Two members in team A: the cursor runs 0, 1, 2 and wraps.
  const int32_t right[] = {1, 2, 0};
  for (int32_t expected : right) {
    Press(0, Keys::kRight);
    EXPECT_EQ(c.teamOrderCursor, expected);
  }
  Press(0, Keys::kLeft);
  EXPECT_EQ(c.teamOrderCursor, 2) << "left from 0 wraps to the member count";
  Drain();
  Press(0, Keys::kDecide);
  EXPECT_EQ(Only(Drain(), kNetTeamOrderPick), (Bytes{8, 0, 0x21, 0, 2, 2, 1, 0}));
  // The host's answer sets the order; the room's team-set step ends the select: the
  // team-battle information screen that follows takes the room on to the fight.
  session->match.entries[1].orderPosition = 2;
  Ordered(kMemberTeamSet);
  Frame();
  EXPECT_EQ(c.stagePhase, C::kStageDecided);
  Frame();
  EXPECT_EQ(c.finished, 1u) << "the select does not wait for the fight's battle wait";
  EXPECT_EQ(session->room.members[1].st.state, kMemberTeamSet);
}

TEST_F(NetTeamCharSelectTest, TimeUpInTheTeamOrderSendsOrderZero) {
  TeamRoom();
  Start();
  Press(0, Keys::kDecide);
  Ordered(kMemberStageSelect);
  Frame();
  Bytes settings(88, 0);
  settings[0] = 1, settings[2] = 0, settings[3] = 2;
  Peer(kNetStageChoiceAnswer, settings, 0);
  Frame();
  Ordered(kMemberTeamOrder);
  Frame();
  ASSERT_EQ(c.stagePhase, C::kTeamOrder);
  Press(0, Keys::kRight);
  Drain();
  for (int i = 0; i < 1798; ++i) Frame();
  EXPECT_EQ(c.timeUp, 1u);
  EXPECT_EQ(Only(Drain(), kNetTeamOrderPick), (Bytes{8, 0, 0x21, 0, 2, 0, 1, 0})) << "order 0, not the cursor";
}

}  // namespace
