// Arbitrary bytes as an avatar pack: loaded into a registered pack with four portrait
// instances, then a portrait is shown, given every base and expression, composed (lip and
// blink clocks, part choice, painting) and its texture decoded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/asset/texture_list.h"
#include "engine/core/fatal_error.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/test/composite_list_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_SetErrorLogWriting(0);
  static CompositeListGenerator generator;
  static bool started = [] {
    GAME_SetClassGenerator(&generator);
    VX_TextureListTable::Get()->Create(64);
    return true;
  }();
  (void)started;
  const std::vector<uint8_t> pack(data, data + size);
  Adv_CAvatarInfo* avatars = Adv_CAvatarInfo::GetInstance();
  avatars->Reset();
  VX_TextureListTable::Get()->Empty();
  avatars->AddPack("fuzz", "vs", nullptr, 0);
  avatars->CreateInstances();
  avatars->LoadPack(0, pack.data(), pack.size());
  avatars->CreateAvatar("vs");
  AvatarInstance* instance = avatars->FindAvatar("vs");
  const AvatarLayout* layout = avatars->packs[0].layout.get();
  static std::vector<uint32_t> pixels(256 * 256);
  if (instance && layout)
    for (const AvatarBase& base : layout->bases)
      for (const AvatarExpression& e : base.expressions) {
        instance->SetBase(base.name.text, e.name.text);
        for (const AvatarFace& face : base.faces)
          for (const AvatarMask& mask : face.masks) instance->SetMask(mask.name, 0);
        for (const AvatarOption& option : base.options) instance->SetAddOption(option.name.text, 0, 1);
        for (int frame = 0; frame < 3; ++frame) instance->Compose();
        VX_CTextureList* list = VX_TextureListTable::Get()->Get(instance->textureList);
        VX_CTexture* texture = list ? list->GetTexture(0) : nullptr;
        if (texture) texture->Decode(pixels.data(), 256, 256, 1024, 0);
      }
  avatars->Reset();
  return 0;
}
