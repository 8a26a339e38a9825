/*
 * Builds a complete battle without a window or a stage renderer and steps it under scripted input,
 * so tests can compare runs by their state hashes. The constructor puts the shared singletons into
 * a known state, and Start then fills the file slots, registers sprites, builds scripts and pools,
 * and fires the round-start events. From there each hashed step injects one input mask per side,
 * runs a battle frame and appends a hash. The destructor releases the pools, slots and pads again.
 * The free functions at the end compare, fold and check the sequences the runs produce.
 */
#include "Scene/Battle/test/world_fixture.h"

#include "Scene/Battle/battle_content.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/random.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/online/replay_data.h"
#include "tools/kit/sample_fighter.h"

namespace {

// Set s starts at slot 80 + 8 * s, and the kind's offset is added to that: the palettes of set 1
// lie in slot 80 + 8 + 2 = 90.
constexpr uint32_t kFirstSetSlot = 80;  // images; scripts, palettes and cells follow
constexpr uint32_t kSlotsPerSet = 8;
constexpr uint32_t kImageOffset = 0, kScriptOffset = 1, kPaletteOffset = 2, kCellOffset = 3;

// A manager as the program has it before its first battle.
void RebuildManager() {
  // Rebuilt in its own storage, so the address stays the same and pointers taken earlier, such as
  // the one the test class keeps in a member, still reach the new manager.
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  std::destroy_at(manager);
  std::construct_at(manager);
}

}  // namespace

HeadlessKeys::HeadlessKeys() {
  const uint32_t none = 0;
  Setup(&none, 26);
}

BattleWorld::BattleWorld() {
  VX_SystemManager* system = VX_GetSystemManager();
  // The pads in place now are kept for the destructor, which must put them back because keys_ dies
  // with this world.
  for (int k = 0; k < 2; ++k) {
    savedKeys_[k] = system->battleKey[k];
    system->battleKey[k] = &keys_[k];
  }
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  generator_ = std::make_unique<GAMESTEAM_CClassGenerator>();
  // Only the raw pointer is handed out and generator_ keeps ownership, so the destructor has to
  // clear it before the member is destroyed.
  GAME_SetClassGenerator(generator_.get());
  GetGlobalParamTable().ResetDefaults();
  RebuildManager();
  // No stage renderer: the battle camera drives no engine camera (one a test before made
  // would feed its depth into the hash), as a fresh process has none.
  BATTLE_CCamera::GetInstance()->ResetForScene();
  const uint32_t noEngineCamera = 0xFFFFFFFF;
  BATTLE_CCamera::GetInstance()->SetTarget(&noEngineCamera);
  BATTLE_CBGManager::GetInstance()->Clear();
  GAME_FadeReset(-1);
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  // Both sides are played by people with the default key configuration.
  work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
  for (int pad = 0; pad < 2; ++pad)
    if (uint8_t* record = CSaveDataManager::GetSaveData()->At(kSaveKeyBytes + kKeyConfigSize * pad, kKeyConfigSize))
      std::memcpy(record, GAME_KeyConfigDefault, kKeyConfigSize);
  // The difficulty option decides the computer's level, which every fighter's round start
  // writes: the lowest, whatever a test before left in the save.
  CSaveDataManager::GetSaveData()->SetU32(kSaveFirstOption, 0);
  work.PadOfSide[0] = 0;
  work.PadOfSide[1] = 1;
  work.CurrentSide = 0;
  GetReplayData()->roundIndex = GetReplayData()->frameInRound = 0;
}

BattleWorld::~BattleWorld() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // A world that was never started has created no pools, hence the check.
  if (manager->HasPools()) manager->ReleaseAll();
  for (uint32_t slot : placed_) GAME_GetFileSlotTable()->Free(slot);
  VX_SystemManager* system = VX_GetSystemManager();
  for (int k = 0; k < 2; ++k) system->battleKey[k] = savedKeys_[k];
  GAME_SetClassGenerator(nullptr);
  VX_TextureListTable::Get()->Clear();
  // These globals outlive the world and would otherwise still point at the fighters released
  // above.
  GAME_GetGameWork().FighterObject[0] = GAME_GetGameWork().FighterObject[1] = nullptr;
}

// Stores first to get a buffer of the right size, then copies into it; an empty pack skips the
// copy. The slot is remembered so that the destructor frees it.
void BattleWorld::Place(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Store(slot, static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
  placed_.push_back(slot);
}

void BattleWorld::PlacePacks(uint32_t firstSlot, const kit::BattlePacks& packs) {
  const struct {
    uint32_t offset;
    const kit::Bytes* bytes;
  } kinds[] = {{kImageOffset, &packs.img}, {kScriptOffset, &packs.scr}, {kPaletteOffset, &packs.pal},
               {kCellOffset, &packs.col}};
  for (const auto& k : kinds) {
    const uint32_t slot = firstSlot + k.offset;
    // This is why a test calls Place before Start: a script pack put into slot 81 is kept, while
    // the other kinds of set 0 are still filled in.
    if (GAME_GetFileSlotTable()->GetBuffer(slot)) continue;  // a test's own pack
    Place(slot, *k.bytes);
  }
}

void BattleWorld::RegisterSprites(int set) {
  BATTLE_CSpriteSet& sprites = BATTLE_CObjectManager::GetInstance()->spriteSets[set];
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Must match where Start placed the packs: set 1 reads from slot 88, set 2 from 96.
  const uint32_t first = kFirstSetSlot + kSlotsPerSet * static_cast<uint32_t>(set);
  const VX_PacArchive images(slots->GetBuffer(first + kImageOffset), slots->GetSize(first + kImageOffset));
  sprites.BeginSprites(images.GetCount());
  for (uint32_t i = 0; i < images.GetCount(); ++i)
    sprites.AddSprite(images.GetName(i), images.GetData(i), images.GetSize(i), 1);
  sprites.EndSprites();
  const VX_PacArchive palettes(slots->GetBuffer(first + kPaletteOffset), slots->GetSize(first + kPaletteOffset));
  sprites.BeginPalettes(palettes.GetCount());
  for (uint32_t i = 0; i < palettes.GetCount(); ++i)
    sprites.AddPalette(palettes.GetName(i), palettes.GetData(i), palettes.GetSize(i));
  sprites.EndPalettes();
  sprites.loaded = 1;
}

void BattleWorld::Start(const Setup& setup) {
  // Seeding comes before any event, since the round reset draws the fighters' creation order from
  // generator 0.
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(setup.seeds[0]);
  VX_Random::GetTable()[1].Seed(setup.seeds[1]);
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int side = 0; side < 2; ++side) {
    work.BattleSlot[side].Fighter = setup.fighters[side];
    const std::string code = battle_content::FileCode(setup.fighters[side]);
    PlacePacks(kFirstSetSlot + kSlotsPerSet * static_cast<uint32_t>(side),
               setup.sampleFighters ? kit::WriteSampleFighterPacks(code) : kit::WriteTestFighterPacks(code));
  }
  // The third set, from slot 96 on, holds the effects both sides share.
  PlacePacks(kFirstSetSlot + 2 * kSlotsPerSet, kit::WriteCommonEffectPacks(setup.sampleFighters));
  for (HeadlessKeys& keys : keys_) keys.ResetHistory();

  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  for (int set = 0; set < BATTLE_CObjectManager::kScriptSets; ++set) RegisterSprites(set);
  manager->LoadScripts();
  manager->CreatePools();
  manager->ResetRound();
  // Events are applied in queue order, so control comes on after the round has started. Processing
  // them here rather than in the first step makes hashes[0] the state before any input.
  manager->RequestEvent(2);
  if (setup.controlOn) manager->RequestEvent(5);
  manager->ProcessEvents();
  frame = 0;
  // Replaces earlier contents, so hashes[n] belongs to frame n as long as every frame is hashed.
  hashes.assign(1, HashNow());
}

// Only the last digit counts. Word 3 is forward and down: right and down for side 0, left and down
// for side 1. Digits 5 and 0 give an empty mask.
uint32_t BattleWorld::MaskOf(uint32_t word, int side) {
  const uint32_t forward = side == 0 ? kMaskRight : kMaskLeft, back = side == 0 ? kMaskLeft : kMaskRight;
  const uint32_t d = word % 10;
  uint32_t mask = 0;
  if (d == 1 || d == 4 || d == 7) mask |= back;
  if (d == 3 || d == 6 || d == 9) mask |= forward;
  if (d >= 1 && d <= 3) mask |= kMaskDown;
  if (d >= 7 && d <= 9) mask |= kMaskUp;
  return mask;
}

// Expects numbers separated by spaces, each with an optional count directly after it: "6*3 5"
// becomes 6, 6, 6, 5.
std::vector<uint32_t> BattleWorld::Words(const std::string& script) {
  std::vector<uint32_t> words;
  const char* p = script.c_str();
  while (*p) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    const uint32_t word = static_cast<uint32_t>(std::strtoul(p, &end, 10));
    p = end;
    long count = 1;
    // The second half of the comma expression moves p past the count, so the loop goes on at the
    // next entry.
    if (*p == '*') count = std::strtol(p + 1, &end, 10), p = end;
    words.insert(words.end(), static_cast<size_t>(count), word);
  }
  return words;
}

uint64_t BattleWorld::Step(uint32_t word0, uint32_t word1) { return StepMasks(MaskOf(word0, 0), MaskOf(word1, 1)); }

uint64_t BattleWorld::StepMasks(uint32_t mask0, uint32_t mask1) {
  const uint32_t masks[2] = {mask0, mask1};
  for (int side = 0; side < 2; ++side) {
    // The mask is set afresh for both sides in each step, so no input carries over from the frame
    // before.
    keys_[side].injectedMask = masks[side];
    keys_[side].injectionPending = 1;
  }
  StepBattle();
  hashes.push_back(HashNow());
  return hashes.back();
}

void BattleWorld::StepBattle() {
  // The battle scene's order: the queued events, the camera (whose edges hold the fighters
  // in this frame's movement), then the objects.
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->ProcessEvents();
  BATTLE_CCamera::GetInstance()->Update();
  manager->Update();
  // Raised in every step, although nothing is drawn here, because a script may answer the draw
  // event with a change of action and so alter the state.
  manager->RaiseDrawEvents();
  // Counted before the caller hashes, as the frame number is handed to the hash too.
  ++frame;
}

void BattleWorld::Run(const std::string& side0, const std::string& side1) {
  const std::vector<uint32_t> a = Words(side0), b = Words(side1);
  // With "6*60" against "4*10", side 1 gets 50 neutral words after its own ten. Two empty scripts
  // step nothing.
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) Step(i < a.size() ? a[i] : 5, i < b.size() ? b[i] : 5);
}

void BattleWorld::Idle(int frames, bool hash) {
  for (int i = 0; i < frames; ++i) {
    if (hash) {
      Step();
      continue;
    }
    // Same input as Step's default, since word 5 maps to mask 0. The frame counter advances but
    // hashes gets no entry, so afterwards its indices no longer equal frame numbers.
    for (HeadlessKeys& keys : keys_) keys.injectedMask = 0, keys.injectionPending = 1;
    StepBattle();
  }
}

OBJ_CCharBase* BattleWorld::Fighter(int n) const { return BATTLE_CObjectManager::GetInstance()->GetPlayer(n); }

uint64_t BattleWorld::HashNow(std::string* dump) const {
  return BATTLE_CObjectManager::GetInstance()->HashState(frame, dump);
}

int32_t FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<int32_t>(i);
  // Reached when the shared part is equal: lengths 3 and 2 answer 2, the first index only one of
  // them has.
  return a.size() == b.size() ? -1 : static_cast<int32_t>(n);
}

uint64_t FoldHashes(const std::vector<uint64_t>& hashes) {
  uint64_t fold = 0;
  // Multiplying before the XOR makes the order count: {1, 2} folds to 1099511628209, {2, 1} to
  // 2199023256423. Overflow wraps, which is well defined for unsigned values.
  for (uint64_t h : hashes) fold = fold * 1099511628211ull ^ h;
  return fold;
}

void ExpectGoldenHashes(const char* name, const std::vector<uint64_t>& hashes, const std::vector<size_t>& frames,
                        const std::vector<uint64_t>& golden, uint64_t goldenFold) {
  ASSERT_EQ(frames.size(), golden.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    // A failed ASSERT leaves this function, so a run that is too short is never indexed past its
    // end and its fold is not checked. The EXPECTs carry on, so one run reports all its wrong
    // values.
    ASSERT_LT(frames[i], hashes.size()) << name;
    EXPECT_EQ(hashes[frames[i]], golden[i]) << name << " frame " << frames[i] << std::hex << " 0x" << hashes[frames[i]];
  }
  const uint64_t fold = FoldHashes(hashes);
  EXPECT_EQ(fold, goldenFold) << name << " every frame" << std::hex << " 0x" << fold;
}

// Each pass takes the earliest match after the previous one, which leaves the most room for the
// rest. An empty list of passes is true.
bool PassesInOrder(const std::vector<std::string>& actions, const std::vector<const char*>& passes) {
  size_t at = 0;
  for (const char* p : passes) {
    while (at < actions.size() && actions[at] != p) ++at;
    if (at == actions.size()) return false;
    // Steps past the match so one action cannot serve two passes: {"A", "A"} needs two A entries.
    ++at;
  }
  return true;
}

std::string Join(const std::vector<std::string>& actions) {
  std::string text;
  for (const std::string& a : actions) text += a + " ";
  return text;
}
