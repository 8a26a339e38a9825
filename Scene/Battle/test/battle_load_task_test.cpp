#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/test/load_fixture.h"
#include "engine/asset/model.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/per_program_cache.h"
#include "game/ui/etc_script_file.h"
#include "host/fs/file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Holds the reader thread at the start of every read while closed (after letting `passes`
// reads through), so a test can act while a read is certainly under way.
struct ReadGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = true;
  int passes = 0;
  int held = 0;

  static void Wait(size_t) {
    ReadGate& gate = Get();
    std::unique_lock<std::mutex> lock(gate.mutex);
    if (gate.passes > 0) {
      --gate.passes;
      return;
    }
    ++gate.held;
    gate.changed.notify_all();
    gate.changed.wait(lock, [&] { return gate.open; });
    --gate.held;
  }
  static ReadGate& Get() {
    static ReadGate gate;
    return gate;
  }
  void Close(int passing = 0) {
    std::lock_guard<std::mutex> lock(mutex);
    open = false;
    passes = passing;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  void WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return held > 0; });
  }
};

// A frame loop over the file controller and the load task, with the process's reader
// thread reading into the process's slot table.
class LoadTaskTest : public LoadFolderTest {
 protected:
  // Only a guard against a hang: the waits end on the reader's progress, not on time.
  static constexpr std::chrono::seconds kHangLimit{120};

  void SetUp() override {
    LoadFolderTest::SetUp();
    VX_ResetErrorLog();
    CSaveDataManager::GetSaveData()->SetU32(kSaveVoiceLanguage, 0);
    queue->Create(VX_FileRequestQueue::kRecordCount);
    ASSERT_EQ(controllerFactory.Init(reader, VX_CFileController::kHandleCount), 1);
    tasks.AddTask(&controllerFactory, VX_CFileController::kPriority);
    task = static_cast<BATTLE_CLoadTask*>(tasks.AddTask(&loadFactory, BATTLE_CLoadTask::kPriority));
    slotsBefore = UsedSlots();
  }
  void TearDown() override {
    ReadGate::Get().Open();
    host::fs::SetReadObserver(nullptr);
    if (Alive()) {
      task->RequestRelease();
      RunUntil([&] { return !Alive(); });
    }
    reader->Resume();
    tasks.DeleteAll();
    queue->Reset();
    LoadFolderTest::TearDown();
  }

  bool Alive() const {
    return tasks.Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)) != nullptr;
  }
  void Frame() {
    tasks.Run();
    std::this_thread::yield();
  }
  template <typename Done>
  void RunUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + kHangLimit;
    while (!done() && std::chrono::steady_clock::now() < limit) Frame();
    ASSERT_TRUE(done());
  }
  // Runs the set until it is in memory or has failed; answers the final state.
  uint32_t Load(uint32_t set) {
    task->StartLoad(set);
    RunUntil([&] { return task->state == BATTLE_CLoadTask::kDone || task->state == BATTLE_CLoadTask::kFailed; });
    return task->state;
  }
  static uint32_t UsedSlots() {
    uint32_t used = 0;
    for (uint32_t n = 0; n < GAME_CFileSlotTable::kSlotCount; ++n) used += GAME_GetFileSlotTable()->GetBuffer(n) != nullptr;
    return used;
  }
  static VX_PacArchive SlotArchive(uint32_t n) {
    return VX_PacArchive(GAME_GetFileSlotTable()->GetBuffer(n), GAME_GetFileSlotTable()->GetSize(n));
  }
  static Bytes Slot(uint32_t n) {
    const uint8_t* buffer = GAME_GetFileSlotTable()->GetBuffer(n);
    return buffer ? Bytes(buffer, buffer + GAME_GetFileSlotTable()->GetSize(n)) : Bytes();
  }
  std::string Log() const {
    std::ifstream in(PathOf("assert.txt"));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An archive of no entries, `size` bytes (at least its 32-byte header) of a pattern after
  // its header: a battle file the task takes, which the reader does not take for a
  // scrambled one. Shorter sizes give the header's first bytes only.
  static Bytes Plain(uint32_t size, uint32_t salt) {
    Bytes bytes = Pattern(size, salt);
    const uint8_t header[32] = {'F', 'P', 'A', 'C', 32};
    std::memcpy(bytes.data(), header, size < 32 ? size : 32);
    return bytes;
  }
  // Writes every file of stage 0's set: `size` bytes each unless the table says otherwise.
  void WriteStageSet(const std::vector<std::pair<uint32_t, uint32_t>>& sizes = {}, uint32_t size = 40) {
    for (const LoadRow& row : StageSetRows()) {
      uint32_t n = size;
      for (const auto& [target, bytes] : sizes)
        if (target == row.target) n = bytes;
      Put(row.path, Plain(n, row.target));
    }
  }
  // Target indices of the batch in flight.
  std::vector<uint32_t> InFlight() const {
    std::vector<uint32_t> targets;
    for (const VX_ListNode* node = task->inFlight.head; node; node = node->next)
      targets.push_back(static_cast<uint32_t>(static_cast<const GAME_LoadTarget*>(node) - task->targets));
    return targets;
  }

  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  VXWin_CFileReader_Thread* reader = VXWin_CFileReader_Thread::Get();
  VX_CFileCtrlFactory controllerFactory;
  SCENE_CLoadTask_Factory loadFactory;
  VX_TaskList tasks;
  BATTLE_CLoadTask* task = nullptr;
  uint32_t slotsBefore = 0;
};

// A compressed pack written from the format's description: the magic, the archive's size,
// the stream's size and a zlib stream of an archive of one entry "a" holding "WXYZ"
// (name length 4, so a 32-byte entry and the data at 64).
Bytes HandArchive() {
  Bytes a = {'F', 'P', 'A', 'C', 64, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  a.resize(32);
  const uint8_t entry[32] = {'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
  a.insert(a.end(), entry, entry + 32);
  for (char c : {'W', 'X', 'Y', 'Z'}) a.push_back(uint8_t(c));
  return a;
}

Bytes Compressed(const Bytes& archive) {
  uLongf packed = compressBound(archive.size());
  Bytes stream(packed);
  compress(stream.data(), &packed, archive.data(), archive.size());
  Bytes file = {'D', 'F', 'A', 'S', 'F', 'P', 'A', 'C'};
  for (uint32_t v : {uint32_t(archive.size()), uint32_t(packed)})
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
  file.insert(file.end(), stream.begin(), stream.begin() + packed);
  return file;
}

TEST_F(LoadTaskTest, BatchesGoLargestFirstAndEndWithTheFileThatPassesTheLimit) {
  // Stage 0's set: one file alone past the limit, two equal files, one of 200 bytes and
  // twenty-one of 40 bytes, which keep their listing order.
  WriteStageSet({{20, 1200}, {0, 240}, {1, 240}, {14, 200}});
  task->batchBytes = 400;
  task->StartLoad(BATTLE_CLoadTask::kStageSet);
  std::vector<std::vector<uint32_t>> batches;
  bool wasEmpty = true;
  RunUntil([&] {
    const bool empty = task->inFlight.head == nullptr;
    if (!empty && wasEmpty) batches.push_back(InFlight());
    wasEmpty = empty;
    return task->state == BATTLE_CLoadTask::kDone;
  });
  EXPECT_EQ(batches, (std::vector<std::vector<uint32_t>>{{20},
                                                          {0, 1},
                                                          {14, 2, 3, 4, 5, 7},
                                                          {8, 9, 10, 11, 12, 13, 15, 16, 17, 18},
                                                          {19, 21, 22, 23, 24, 25}}));
  for (const LoadRow& row : StageSetRows()) EXPECT_EQ(Slot(row.slot), Get(row.path)) << row.path;
  EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(LoadTaskTest, CompressedPacksAreInflatedInTheirSlots) {
  WriteStageSet();
  const Bytes packed = Compressed(HandArchive());
  Put("data/etc/cockpit_img.pac", packed);
  ASSERT_EQ(Load(BATTLE_CLoadTask::kStageSet), BATTLE_CLoadTask::kDone);
  EXPECT_EQ(Slot(68), HandArchive());
  EXPECT_EQ(task->targets[20].size, 68u);
  const VX_PacArchive archive = SlotArchive(68);
  ASSERT_EQ(archive.GetCount(), 1u);
  EXPECT_EQ(std::memcmp(archive.GetData(0), "WXYZ", 4), 0);
}

TEST_F(LoadTaskTest, ADamagedCompressedPackFailsTheLoad) {
  WriteStageSet();
  Bytes damaged = Compressed(HandArchive());
  std::fill(damaged.begin() + 16, damaged.end(), 0x5A);
  Put("data/etc/cockpit_img.pac", damaged);
  EXPECT_EQ(Load(BATTLE_CLoadTask::kStageSet), BATTLE_CLoadTask::kFailed);
  EXPECT_STREQ(task->failedPath.c_str(), "data/etc/cockpit_img.pac");
  EXPECT_EQ(queue->ErrorCode, uint32_t(VX_FileRequest::kBrokenError));
  EXPECT_NE(Log().find("data/etc/cockpit_img.pac: not a compressed pack"), std::string::npos) << Log();
  task->RequestRelease();
  RunUntil([&] { return !Alive(); });
  EXPECT_EQ(UsedSlots(), slotsBefore);
}

TEST_F(LoadTaskTest, ADamagedPackIsTriedOnceWhileTheRestOfItsBatchReads) {
  Bytes damaged = Compressed(HandArchive());
  std::fill(damaged.begin() + 16, damaged.end(), 0x5A);
  WriteStageSet({{20, uint32_t(damaged.size())}});  // the largest: read first
  Put("data/etc/cockpit_img.pac", damaged);
  ReadGate& gate = ReadGate::Get();
  gate.Close(1);
  host::fs::SetReadObserver(&ReadGate::Wait);
  task->StartLoad(BATTLE_CLoadTask::kStageSet);
  for (int frame = 0; frame < 3; ++frame) Frame();
  gate.WaitUntilHeld();  // the damaged pack is read, the next read waits
  RunUntil([&] { return task->targets[20].taken != 0; });
  for (int frame = 0; frame < 10; ++frame) Frame();
  EXPECT_EQ(task->state, BATTLE_CLoadTask::kLoading);
  gate.Open();
  RunUntil([&] { return task->state == BATTLE_CLoadTask::kFailed; });
  EXPECT_STREQ(task->failedPath.c_str(), "data/etc/cockpit_img.pac");
  const std::string log = Log();
  const size_t first = log.find("not a compressed pack");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("not a compressed pack", first + 1), std::string::npos) << log;
  EXPECT_EQ(VX_RefusalCount("data/etc/cockpit_img.pac"), 2u) << "refused by the reader, then by the load";
}

TEST_F(LoadTaskTest, AMissingRequiredFileFailsBeforeAnythingIsAllocated) {
  WriteStageSet();
  std::filesystem::remove(PathOf("data/etc/cmn_nm_b.pac"));
  std::filesystem::remove(PathOf("data/etc/cmn_nm_c.pac"));
  task->StartLoad(BATTLE_CLoadTask::kStageSet);
  Frame();
  EXPECT_EQ(task->state, BATTLE_CLoadTask::kFailed);
  EXPECT_STREQ(task->failedPath.c_str(), "data/etc/cmn_nm_b.pac");
  EXPECT_EQ(queue->ErrorCode, uint32_t(VX_FileRequest::kOpenError));
  EXPECT_EQ(UsedSlots(), slotsBefore);
  EXPECT_EQ(task->pending.head, nullptr);
  const std::string log = Log();
  EXPECT_NE(log.find("data/etc/cmn_nm_b.pac: cannot be found; the battle cannot start\n"), std::string::npos) << log;
  EXPECT_NE(log.find("data/etc/cmn_nm_c.pac: cannot be found; the battle cannot start\n"), std::string::npos) << log;
  EXPECT_STREQ(queue->ErrorFile.c_str(), "data/etc/cmn_nm_b.pac") << "the notice names the first";
  task->RequestRelease();
  Frame();
  EXPECT_FALSE(Alive());
}

TEST_F(LoadTaskTest, AMissingLensFlareIsSkippedWithAWarning) {
  WriteStageSet();
  GAME_GetGameWork().StageId = 1;
  ASSERT_EQ(Load(BATTLE_CLoadTask::kStageSet), BATTLE_CLoadTask::kDone);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(105), nullptr);
  EXPECT_EQ(Log(), "data/etc/bgeff_lensflare.pac: cannot be found; the battle goes on without it\n");
  EXPECT_EQ(queue->ErrorCode, 0u);
}

// Whatever stage the character select picks, the sample data set holds every file of its
// set, the lens flare of the stages that have one too: the log stays empty.
TEST_F(LoadTaskTest, TheSampleStageSetLoadsForEveryStage) {
  ASSERT_TRUE(PutSampleData(root_));
  int flares = 0;
  for (int32_t stage = 0; stage < battle_content::kStageCount; ++stage) {
    GAME_GetGameWork().StageId = stage;
    ASSERT_EQ(Load(BATTLE_CLoadTask::kStageSet), BATTLE_CLoadTask::kDone) << stage;
    const GAME_LoadTarget& flare = task->targets[6];
    if (flare.path.text[0]) {
      ++flares;
      EXPECT_EQ(Slot(flare.slot), Get(flare.path.c_str())) << stage;
      EXPECT_GT(SlotArchive(flare.slot).GetCount(), 0u) << stage;
    }
    task->RequestRelease();
    RunUntil([&] { return !Alive(); });
    task = static_cast<BATTLE_CLoadTask*>(tasks.AddTask(&loadFactory, BATTLE_CLoadTask::kPriority));
  }
  EXPECT_GT(flares, 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(LoadTaskTest, AFileThatShrankFailsTheLoadAndOneThatGrewIsCutToItsSlot) {
  WriteStageSet();
  task->readEnabled = 0;
  task->StartLoad(BATTLE_CLoadTask::kStageSet);
  for (int frame = 0; frame < 5; ++frame) Frame();
  // Sized and allocated, nothing requested while reading is held.
  EXPECT_EQ(task->state, BATTLE_CLoadTask::kLoading);
  EXPECT_EQ(task->inFlight.head, nullptr);
  EXPECT_EQ(queue->PendingCount(), 0u);
  const Bytes grown = Plain(4000, 7);
  Put("data/bg/cmn/bg_base.pac", Plain(3, 0));
  Put("data/etc/cockpit_dynamicimg.pac", grown);
  task->readEnabled = 1;
  RunUntil([&] { return task->state == BATTLE_CLoadTask::kFailed; });
  EXPECT_STREQ(task->failedPath.c_str(), "data/bg/cmn/bg_base.pac");
  EXPECT_EQ(queue->ErrorCode, uint32_t(VX_FileRequest::kReadError));
  EXPECT_EQ(Slot(112), Bytes(grown.begin(), grown.begin() + 40));
}

TEST_F(LoadTaskTest, ReleaseDuringAReadFreesNothingUntilTheReaderHasPaused) {
  WriteStageSet();
  ReadGate& gate = ReadGate::Get();
  gate.Close();
  host::fs::SetReadObserver(&ReadGate::Wait);
  task->StartLoad(BATTLE_CLoadTask::kStageSet);
  for (int frame = 0; frame < 3; ++frame) Frame();  // prepared, requested, handed to the reader
  ASSERT_EQ(task->state, BATTLE_CLoadTask::kLoading);
  gate.WaitUntilHeld();

  task->RequestRelease();
  EXPECT_EQ(task->state, BATTLE_CLoadTask::kCancelling);
  task->RequestRelease();  // already cancelling: nothing more
  EXPECT_EQ(task->state, BATTLE_CLoadTask::kCancelling);
  // The reader is inside a read: the task waits and every buffer stays.
  for (int frame = 0; frame < 20; ++frame) {
    Frame();
    ASSERT_TRUE(Alive());
    EXPECT_FALSE(reader->IsPaused());
    for (const LoadRow& row : StageSetRows()) ASSERT_NE(GAME_GetFileSlotTable()->GetBuffer(row.slot), nullptr);
  }

  gate.Open();
  RunUntil([&] { return !Alive(); });
  EXPECT_TRUE(reader->IsPaused());
  EXPECT_EQ(UsedSlots(), slotsBefore);
  EXPECT_EQ(queue->PendingCount(), 0u);
  for (uint32_t i = 0; i < queue->Count(); ++i) EXPECT_EQ(queue->GetRecord(i)->state, uint32_t(VX_FileRequest::kFree));

  // Once resumed, the reader serves a new load from the records the cancel left free.
  host::fs::SetReadObserver(nullptr);
  reader->Resume();
  task = static_cast<BATTLE_CLoadTask*>(tasks.AddTask(&loadFactory, BATTLE_CLoadTask::kPriority));
  ASSERT_EQ(Load(BATTLE_CLoadTask::kStageSet), BATTLE_CLoadTask::kDone);
  for (const LoadRow& row : StageSetRows()) EXPECT_EQ(Slot(row.slot), Get(row.path)) << row.path;
}

TEST_F(LoadTaskTest, ABatchWaitsForFreeRequestRecordsAndLeavesOtherRequestersRecords) {
  WriteStageSet();
  Put("other.bin", Pattern(64, 3));
  std::vector<Bytes> buffers(VX_FileRequestQueue::kRecordCount, Bytes(64));
  std::vector<uint32_t> others;
  for (Bytes& buffer : buffers) {
    uint32_t index = 0;
    ASSERT_EQ(VX_FileRequest::Request(queue, buffer.data(), "other.bin", 0, 64, 0, &index), 1);
    others.push_back(index);
  }
  RunUntil([&] {
    return std::all_of(others.begin(), others.end(), [&](uint32_t i) { return VX_FileRequest::IsLoaded(queue, i); });
  });
  task->StartLoad(BATTLE_CLoadTask::kStageSet);
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(task->state, BATTLE_CLoadTask::kLoading);
  EXPECT_EQ(task->inFlight.head, nullptr);
  for (size_t i = 1; i < others.size(); ++i) VX_FileRequest::Release(queue, others[i]);
  RunUntil([&] { return task->state == BATTLE_CLoadTask::kDone; });
  EXPECT_EQ(VX_FileRequest::IsLoaded(queue, others[0]), 1);
  EXPECT_EQ(buffers[0], Pattern(64, 3));
}

// The sample data set: both sets of the versus battle load whole, the compressed HUD pack
// is inflated, and the packs read back through the engine's readers.
TEST_F(LoadTaskTest, TheSampleBattleLoadsBothSets) {
  ASSERT_TRUE(PutSampleData(root_));
  ASSERT_EQ(Load(BATTLE_CLoadTask::kStageSet), BATTLE_CLoadTask::kDone);
  for (const LoadRow& row : StageSetRows())
    if (row.slot != 68) {
      EXPECT_EQ(Slot(row.slot), Get(row.path)) << row.path;
    }
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(105), nullptr);
  EXPECT_EQ(SlotArchive(68).GetCount(), 6u);
  for (uint32_t slot = 69; slot <= 73; ++slot) EXPECT_EQ(SlotArchive(slot).GetCount(), 2u) << slot;
  const VX_PacArchive stage = SlotArchive(104);
  VX_CModel_MUA model;
  EXPECT_EQ(model.Load(stage.GetData(0), stage.GetSize(0)), 1);

  const uint8_t* stageModel = GAME_GetFileSlotTable()->GetBuffer(104);
  ASSERT_EQ(Load(BATTLE_CLoadTask::kFighterSet), BATTLE_CLoadTask::kDone);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(104), stageModel);  // the stage set stays
  for (uint32_t i = 0; i < BATTLE_CLoadTask::kFighterTargets; ++i) {
    const GAME_LoadTarget& target = task->targets[i];
    if (target.path.text[0]) {
      EXPECT_EQ(Slot(target.slot), Get(target.path.c_str())) << target.path.c_str();
    }
  }
  // The sample pair has voices against each other.
  EXPECT_NE(GAME_GetFileSlotTable()->GetBuffer(85), nullptr);
  EXPECT_NE(GAME_GetFileSlotTable()->GetBuffer(93), nullptr);
  EXPECT_EQ(Log().find("Battle load"), std::string::npos);

  const VX_PacArchive scripts = SlotArchive(81);
  const int32_t fighter = scripts.Find("scr_vs.bin");
  ASSERT_GE(fighter, 0);
  KSScript script;
  script.Build(scripts.GetData(fighter), scripts.GetSize(fighter));
  for (const VX_String32* name : script_name::kAll)
    if (std::strncmp(name->c_str(), "CmnAct", 6) == 0) {
      EXPECT_NE(script.FindActionCommand(*name), nullptr) << name->c_str();
    }
  const VX_PacArchive ui = SlotArchive(111);
  CETCScriptFile uiScript;
  ASSERT_EQ(uiScript.Attach(ui.GetData(1), ui.GetSize(1)), 1);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < uiScript.GetEntryCount(); ++i) names.push_back(uiScript.GetEntry(i).name);
  for (const char* announcement : {"CPEF_ROUNDSTART", "CPEF_REBELACTION", "CPEF_321ACTION", "CPEF_TIMEUP", "CPEF_WIN",
                                   "CPEF_LOSE", "CPEF_DKO", "CPEF_DRAW", "CPEF_PERFECT", "MainAct15", "CockpitBase15"})
    EXPECT_NE(std::find(names.begin(), names.end(), announcement), names.end()) << announcement;

  BATTLE_FreeStageSlots();
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(62), nullptr);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(73), nullptr);
  EXPECT_NE(GAME_GetFileSlotTable()->GetBuffer(104), nullptr);
  task->RequestRelease();
  Frame();
  EXPECT_FALSE(Alive());
  EXPECT_EQ(UsedSlots(), slotsBefore);
}

// An arcade run's last fights bring the computer's fighter in its boss version: whichever
// fighter that is, the sample data set holds every file of its set (a missing one stops the
// run at that fight's VS screen).
TEST_F(LoadTaskTest, TheSampleFighterSetLoadsForEveryOpponentInItsBossVersion) {
  ASSERT_TRUE(PutSampleData(root_));
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeArcade;
  work.SetPlayerHuman(0);
  work.PlayerRecord[0].BossFlag = 1;
  for (int32_t fighter = 0; fighter < battle_content::kFighterCount; ++fighter) {
    work.BattleSlot[1].Fighter = fighter;
    ASSERT_TRUE(work.IsSideActive(1));
    EXPECT_EQ(Load(BATTLE_CLoadTask::kFighterSet), BATTLE_CLoadTask::kDone) << fighter;
    task->RequestRelease();
    RunUntil([&] { return !Alive(); });
    task = static_cast<BATTLE_CLoadTask*>(tasks.AddTask(&loadFactory, BATTLE_CLoadTask::kPriority));
  }
  EXPECT_EQ(Log(), "");
}

}  // namespace
