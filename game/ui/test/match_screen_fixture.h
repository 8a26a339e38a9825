// The harness of the screens between battles: the UI-object harness with an application
// whose task list receives the scenes the screens create, both pads' menu keys pressed by
// hand, and a credit task on the simulated cabinet whose answers a test sets (a start or
// continue granted at once, a coin on a chosen frame), and the post-effect targets' lists
// counting the times their pixels are given back.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "game/arcade/credit_task.h"
#include "game/arcade/jvs_system_manager.h"
#include "game/framework/key_controler.h"
#include "game/framework/scene_base.h"
#include "game/framework/system_manager.h"
#include "game/ui/test/etc_fixture.h"

class MatchScreenKeys : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

class MatchScreenCredits : public GAME_CCreditTask {
 public:
  void UpdateCoins() override {}
  int TryStart(int) override { return 1; }
  int ConfirmStart(int) override { return 2; }
  int TryContinue(int) override { return 1; }
  int ConfirmContinue(int) override { return 2; }
  void ClearSide(int) override {}
  void AddServiceCoin() override {}
  int GetCoinValue(int) override { return 1; }
  int GetCredits(int) override { return 9; }
  int IsCoinInserted(int) override { return coin; }
  int GetPendingSounds() override { return 0; }
  void TakePendingSound() override {}
  int HasFreeCredit(int) override { return 1; }
  int CanPayContinue(int) override { return 1; }

  int coin = 0;
};

// A list that counts the times its pixels are given back.
class DropCountingList : public VX_CTextureList {
 public:
  int DropPixels() override {
    ++drops;
    return 1;
  }
  int drops = 0;
};

class MatchScreenTest : public EtcTest {
 protected:
  static constexpr uint32_t kStartKey = 0x1000000;  // logical bit 24, the start bit
  static constexpr uint32_t kConfirmKey = 0x4000;   // menu key 0 on an unconfigured pad
  static constexpr uint32_t kTargetLists = 100;

  void SetUp() override {
    EtcTest::SetUp();
    system_ = VX_GetSystemManager();
    savedApp_ = system_->application;
    system_->application = &app_;
    for (int pad = 0; pad < 2; ++pad) savedKeys_[pad] = system_->menuKey[pad], system_->menuKey[pad] = &keys_[pad];
    GAME_CGameWork& work = GAME_GetGameWork();
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].Init();
      work.BattleSlot[side] = GAME_CBattleSlot();
      work.PadOfSide[side] = side;
    }
    work.SetPlayerHuman(0);
    work.Flags = 0;
    manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  }
  void TearDown() override {
    VXJVS_SetSystemManager(nullptr);
    app_.TaskList().DeleteAll();
    system_->application = savedApp_;
    for (int pad = 0; pad < 2; ++pad) system_->menuKey[pad] = savedKeys_[pad];
    GAME_GetGameWork().Flags = 0;
    GAME_GetGameWork().Cabinet.NoContinue = 0;
    EtcTest::TearDown();
  }
  void Press(int pad, uint32_t mask) {
    for (MatchScreenKeys& k : keys_) k.pressedMask = 0;
    keys_[pad].pressedMask = mask;
  }
  void Release() { Press(0, 0); }
  void UseCredits() {
    arcade_.creditTask = &credits_;
    VXJVS_SetSystemManager(&arcade_);
  }
  // The scene the leave step of a new scene of the factory's kind creates (null for none).
  template <class Factory>
  VX_TaskNode* NextSceneOf() {
    Factory factory;
    auto* scene = static_cast<SCENE_CBase*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
    scene->Leave();
    for (VX_TaskNode* t = app_.TaskList().First(); t; t = app_.TaskList().Next(t))
      if (t != scene && t->VX_TaskNode::state != VX_TaskNode::kDead && t->priority == SCENE_CBase::kPriority) return t;
    return nullptr;
  }
  // The post-effect targets' lists (100 + n with the recording renderer) count the times
  // their pixels are given back; like the game's, made before the scenes' marks.
  void CountTargetDrops() {
    VX_TextureListTable* lists = VX_TextureListTable::Get();
    lists->Create(kTargetLists + 8);
    while (lists->Count() < kTargetLists + 8) lists->AddObject(new DropCountingList, nullptr);
    lists->SetMark(0);
    lists->SetMark(1);
  }
  // The times each target, 0 to 7, gave back its pixels while `step` ran.
  template <class Step>
  static std::vector<int> TargetDropsDuring(Step step) {
    auto drops = [](uint32_t n) {
      return static_cast<DropCountingList*>(VX_TextureListTable::Get()->Get(kTargetLists + n))->drops;
    };
    std::vector<int> before;
    for (uint32_t n = 0; n < 8; ++n) before.push_back(drops(n));
    step();
    for (uint32_t n = 0; n < 8; ++n) before[n] = drops(n) - before[n];
    return before;
  }
  static std::string EntryName(const CETCScriptFile& script, uint32_t index) {
    if (index >= script.GetEntryCount()) return "";
    const GAME_CETCEntry entry = script.GetEntry(index);
    return std::string(entry.name, strnlen(entry.name, GAME_CETCEntry::kNameSize));
  }
  // Names of the live scene-layer objects, in creation order.
  std::vector<std::string> Objects() {
    std::vector<std::string> names;
    const CETCScriptFile* script = manager->GetScriptFile(0);
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      if (!r->deleted) names.push_back(EntryName(*script, r->entryIndex));
    return names;
  }

  VXWin_CApplication app_;
  VX_SystemManager* system_ = nullptr;
  VXWin_CApplication* savedApp_ = nullptr;
  GAME_KeyControler* savedKeys_[2] = {};
  MatchScreenKeys keys_[2];
  MatchScreenCredits credits_;
  VXJVS_SystemManager arcade_;
};
