// Graphic-group archives from the fuzzer through Setup: the input is a 32-bit size, that
// many bytes of common archive and the rest as the language archive, each in its preloaded
// slot as a read would leave it (a compressed pack is unpacked there). Every registered
// image is then looked up by name, and the group reset with its texture lists freed.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_slot_table.h"

namespace {

class Generator : public GAME_CClassGenerator {
 public:
  VX_CTextureListFactory* GetTextureListFactory(uint32_t) override { return &lists_; }
  VX_CTextureFactory* GetTextureFactory(uint32_t kind) override {
    return kind == 0 ? static_cast<VX_CTextureFactory*>(&hip_) : kind == 2 ? &dds_ : nullptr;
  }
  VX_CScriptFactory* GetScriptFactory(uint32_t) override { return nullptr; }
  VX_CScriptInstanceFactory* GetScriptInstanceFactory(uint32_t) override { return nullptr; }
  VX_CModelFactory* GetModelFactory(uint32_t) override { return nullptr; }
  VX_CRenderer* GetRenderer() override { return nullptr; }
  VX_CNetworker* GetNetworker() override { return nullptr; }
  GAME_CNetworkServer* GetNetworkServer() override { return nullptr; }
  GAME_VirtualKeyboard* GetVirtualKeyboard() override { return nullptr; }

 private:
  VX_TextureListFactoryOf<VX_CTextureList> lists_;
  VX_CTextureFactory_HIP hip_;
  VX_CTextureFactory_DDS dds_;
};

void Place(uint32_t slot, const uint8_t* data, size_t size, uint8_t** buffer, uint32_t* stored) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Store(slot, uint32_t(size));
  if (size) std::memcpy(slots->GetBuffer(slot), data, size);
  *buffer = slots->GetBuffer(slot);
  *stored = uint32_t(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static Generator generator;
  GAME_SetClassGenerator(&generator);
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  if (!lists->Capacity()) lists->Create(VX_TextureListTable::kCapacity);
  CResidentPack* group = GetResidentGroup("gr_mainmenu");
  const uint32_t declared = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  const size_t split = 4 + declared % (size - 3);
  group->loading = 1;
  Place(uint32_t(group->commonSlot), data + 4, split - 4, &group->commonData, &group->commonSize);
  Place(uint32_t(group->languageSlot), data + split, size - split, &group->languageData, &group->languageSize);
  group->commonLoaded = group->languageLoaded = 1;
  group->Setup();
  for (int32_t archive = CResidentPack::kCommon; archive <= CResidentPack::kLanguage; ++archive)
    for (int32_t i = 0; i < group->textureCount[archive]; ++i) {
      uint32_t handle = kNoTextureHandle, found = 0;
      FindResidentTexture(group, &handle, group->textureNames[archive][i].text, &found);
      GetTextureFromHandle(handle, 0);
    }
  group->Reset();
  lists->Empty();
  GAME_GetFileSlotTable()->FreeSceneSlots();
  return 0;
}
