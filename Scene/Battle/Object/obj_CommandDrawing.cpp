// The drawing commands: colour and opacity with their per-frame steps and the pulse, blend
// mode, palette choice, a private palette copy and palette entries, the palette effect,
// the three overlays, the afterimage trail and a camera shake. They only store values;
// the object's draw and its per-frame update read them.
#include <cstdint>
#include <type_traits>

#include "Scene/Battle/Object/obj_ColourChannelCommands.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"

using namespace ks_cmd_math;

namespace {

constexpr const char* kSourcePath = "Scene/Battle/Object/obj_Command";
// Bits 16 to 19 of behaviourFlags hold the blend mode as one number, so it has to be masked out
// before a new one is put in. The other behaviour bits in the same word are left alone.
constexpr uint32_t kBlendMask = 0xF0000;
constexpr int kBlendShift = 16;
constexpr uint32_t kAfterimagesOn = 0x200;
// Bit 0x200 together with bit 0x8. Command3029 raises the first alone but drops both when it
// switches off.
constexpr uint32_t kAfterimageBits = 0x208;
constexpr uint32_t kBehaviourBit2 = 0x4;
constexpr uint32_t kBehaviourBit13 = 0x2000;

// Byte fields wrap modulo 256.
uint8_t Byte(int64_t v) { return static_cast<uint8_t>(v); }
// Each channel has to be within 0 to 255, because nothing is masked here: r = 256 would land in
// the lowest bit of alpha. Example: 128, 255, 0, 0 gives 0x80FF0000.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Overlays 0 to 2 take the value; a larger number names no overlay and changes nothing.
template <typename T>
void SetOverlay(ExtraTexture (&overlays)[OBJ_CBase::kExtraTextureCount], uint32_t n, T ExtraTexture::*field,
                std::type_identity_t<T> value) {
  // The comparison is unsigned, so a negative number from a script turns into a very large one and
  // is refused by the same test.
  if (n < uint32_t(OBJ_CBase::kExtraTextureCount)) overlays[n].*field = value;
}

// The private palette texture of a list and row, null when there is none.
VX_CPalette_Custom* PaletteAt(uint32_t list, uint32_t row) {
  // An unknown list gives null instead of a palette, so callers have to test the result before
  // they write.
  VX_CTextureList* l = VX_TextureListTable::Get()->Get(list);
  // The cast also gives null for a texture that exists but is not a custom palette, which keeps
  // the entry writes away from ordinary textures.
  return l ? dynamic_cast<VX_CPalette_Custom*>(l->GetTexture(row)) : nullptr;
}

// Entry `index` keeps its colour and takes the alpha.
void SetEntryAlpha(VX_CPalette_Custom* palette, uint32_t index, uint32_t alpha) {
  // Example: entry 0x80112233 with alpha 0x40 becomes 0x40112233. The shift drops whatever alpha
  // has above its low eight bits.
  if (palette) palette->SetEntry(index, (palette->GetEntry(index) & 0x00FFFFFFu) | alpha << 24);
}

}  // namespace

// Works together with paletteColor: the pair is what Command3055 and Command3056 look the palette
// up by, so changing this value changes which palette they edit.
void OBJ_CBase::Command3000(uint32_t v) { paletteSub = Signed(v); }

// Each use covers the six command numbers of one channel. The channels follow each other in steps
// of six: alpha starts at 3001, red at 3007, green at 3013 and blue at 3019.
KS_COLOUR_CHANNEL_COMMANDS(mainColor, 3001, 3002, 3003, 3004, 3005, 3006, alpha, alphaStep)
KS_COLOUR_CHANNEL_COMMANDS(mainColor, 3007, 3008, 3009, 3010, 3011, 3012, red, redStep)
KS_COLOUR_CHANNEL_COMMANDS(mainColor, 3013, 3014, 3015, 3016, 3017, 3018, green, greenStep)
KS_COLOUR_CHANNEL_COMMANDS(mainColor, 3019, 3020, 3021, 3022, 3023, 3024, blue, blueStep)

void OBJ_CBase::Command3025(uint32_t target, uint32_t period) {
  mainColor.pulseTarget = target;
  // The start colour is a snapshot of the colour at this moment, so a colour command that should
  // count for the pulse has to run before this one.
  mainColor.pulseStart = mainColor.GetColor();
  // Restarts the count, so a pulse begun while another is running starts from its first frame
  // again.
  mainColor.pulseCounter = 0;
  mainColor.pulsePeriod = Signed(period);
  mainColor.pulseOn = 1;
  // Starting a pulse switches the colour animation off, so the two are not left on together by
  // this command.
  mainColor.colourAnimOn = 0;
}

void OBJ_CBase::Command3026(uint32_t argb) { mainColor.SetColor(argb); }
void OBJ_CBase::Command3027(uint32_t v) { layerWord = Signed(v); }

void OBJ_CBase::Command3028(uint32_t x, uint32_t y) {
  // The script gives thousandths: 1500 becomes 1.5. Going through Signed first keeps a negative
  // amount negative, where the raw word would become a huge positive float.
  BATTLE_CCamera::GetInstance()->AddShake(float(Signed(x)) / 1000.0f, float(Signed(y)) / 1000.0f);
}

// Switching off clears 0x8 as well as 0x200, while switching on leaves 0x8 as it was. Switch() is
// not used because the two directions touch different bits.
void OBJ_CBase::Command3029(uint32_t on) { typeFlags = on ? typeFlags | kAfterimagesOn : typeFlags & ~kAfterimageBits; }
void OBJ_CBase::Command3030(uint32_t v) { effectWord = v; }

// The blend mode is the whole field: a new mode replaces the old one.
void OBJ_CBase::Command3031() { behaviourFlags &= ~kBlendMask; }
// Example: flags 0x30004 become 0x10004, where mode 3 gives way to mode 1 and bit 0x4 survives.
// Without the mask, 3 and 1 would merge and the old mode 3 would stay.
void OBJ_CBase::Command3032() { behaviourFlags = (behaviourFlags & ~kBlendMask) | 1u << kBlendShift; }
void OBJ_CBase::Command3033() { behaviourFlags = (behaviourFlags & ~kBlendMask) | 2u << kBlendShift; }
void OBJ_CBase::Command3034() { behaviourFlags = (behaviourFlags & ~kBlendMask) | 3u << kBlendShift; }
void OBJ_CBase::Command3035() { behaviourFlags = (behaviourFlags & ~kBlendMask) | 4u << kBlendShift; }
void OBJ_CBase::Command3038(uint32_t on) { Switch(behaviourFlags, kBehaviourBit2, on); }

void OBJ_CBase::Command3040(uint32_t v) { paletteFxMode = Signed(v); }
void OBJ_CBase::Command3041(uint32_t v) { paletteFxLength = Signed(v); }
void OBJ_CBase::Command3042(uint32_t v) { paletteFxEntryA = Signed(v); }
void OBJ_CBase::Command3043(uint32_t v) { paletteFxEntryB = Signed(v); }
void OBJ_CBase::Command3044(uint32_t v) { paletteFxSelect = Signed(v); }
void OBJ_CBase::Command3045(uint32_t v) { paletteFxParam4 = Signed(v); }
void OBJ_CBase::Command3046(uint32_t v) { paletteFxParam5 = Signed(v); }
void OBJ_CBase::Command3047(uint32_t v) { paletteFxParam6 = Signed(v); }
void OBJ_CBase::Command3048(uint32_t v) { paletteFxParam7 = Signed(v); }

// Reserves or gives back one of the manager's shared palette slots. A paletteSlot of -1 means that
// the object holds none, and both directions can be repeated without effect.
void OBJ_CBase::Command3053(uint32_t on) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  if (!on) {
    if (paletteSlot < 0) return;
    // The bound protects the manager's array: a slot number at or beyond the pool size is
    // forgotten by the object without a flag being written.
    if (paletteSlot < BATTLE_CObjectManager::kCustomPalettes) manager->customPaletteInUse[paletteSlot] = 0;
    // With -1 stored, Command3054 does nothing and a later reservation searches for a slot again.
    paletteSlot = -1;
    return;
  }
  // An object that already holds a slot keeps it. Taking a second one would lose the number of the
  // first, and its in-use flag would stay set.
  if (paletteSlot >= 0) return;
  for (int32_t slot = 0; slot < BATTLE_CObjectManager::kCustomPalettes; ++slot) {
    if (manager->customPaletteInUse[slot]) continue;
    // The flags are shared by all objects, so the slot is marked as soon as it is found and the
    // next search passes over it.
    manager->customPaletteInUse[slot] = 1;
    paletteSlot = slot;
    // Takes no argument, so it runs after paletteSlot is stored and can find the new slot on the
    // object.
    RestoreCustomPalette();
    return;
  }
  // Every slot is taken: the object draws with its own palette.
  Assert(kSourcePath, __LINE__, "Palette Reserve Error");
}

void OBJ_CBase::Command3054(uint32_t index, uint32_t alpha) {
  uint32_t list = 0, row = 0;
  // The sign test comes first, so the lookup is not asked for slot -1. An object without a private
  // palette leaves this command with nothing changed, and the shared palette is not touched in its
  // place.
  if (paletteSlot < 0 || !GetCustomPalette(paletteSlot, &list, &row)) return;
  SetEntryAlpha(PaletteAt(list, row), index, alpha);
}

// The object's own palette is shared with every object that uses it.
void OBJ_CBase::Command3055(uint32_t index, uint32_t alpha) {
  uint32_t list = 0, row = 0;
  GetPaletteEntry(paletteColor, paletteSub, &list, &row);
  SetEntryAlpha(PaletteAt(list, row), index, alpha);
}

void OBJ_CBase::Command3056(uint32_t index, uint32_t argb) {
  uint32_t list = 0, row = 0;
  GetPaletteEntry(paletteColor, paletteSub, &list, &row);
  // Replaces the whole entry with its alpha, unlike Command3055, which keeps the colour. It edits
  // the palette found by paletteColor and paletteSub even while the object holds a private slot.
  if (VX_CPalette_Custom* palette = PaletteAt(list, row)) palette->SetEntry(index, argb);
}

void OBJ_CBase::Command3057(uint32_t on) { Switch(behaviourFlags, kBehaviourBit13, on); }
void OBJ_CBase::Command3058(uint32_t v) { camouflageOffset = Signed(v); }
void OBJ_CBase::Command3059(uint32_t v) { camouflageStep = Signed(v); }

// The three overlays: each command sets one field of overlay n.
void OBJ_CBase::Command3060(uint32_t n, VX_String32 name) { SetOverlay(extraTextures, n, &ExtraTexture::name, name); }
// The flag is stored as one byte, so 256 stores 0 and 257 stores 1.
void OBJ_CBase::Command3061(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::flag, Byte(v)); }
void OBJ_CBase::Command3062(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::x, Signed(v)); }
void OBJ_CBase::Command3063(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::y, Signed(v)); }
void OBJ_CBase::Command3064(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::speedX, Signed(v)); }
void OBJ_CBase::Command3065(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::speedY, Signed(v)); }
void OBJ_CBase::Command3066(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::scaleX, Signed(v)); }
void OBJ_CBase::Command3067(uint32_t n, uint32_t v) { SetOverlay(extraTextures, n, &ExtraTexture::scaleY, Signed(v)); }
void OBJ_CBase::Command3068(uint32_t n, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  // The packed colour is kept in a signed field with its bits unchanged: an alpha of 128 or more
  // makes the number negative, and 255 in all four channels is stored as -1.
  SetOverlay(extraTextures, n, &ExtraTexture::word, Signed(Argb(a, r, g, b)));
}

void OBJ_CBase::Command3069(uint32_t v) { afterimageBlend = Byte(v); }
void OBJ_CBase::Command3070(uint32_t v) { afterimageSpacing = Byte(v); }
// The count is kept in one byte: 300 stores 44 and -1 stores 255.
void OBJ_CBase::Command3071(uint32_t v) { afterimageCount = Byte(v); }
void OBJ_CBase::Command3072(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { afterimageNearColor = Argb(a, r, g, b); }
void OBJ_CBase::Command3073(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { afterimageFarColor = Argb(a, r, g, b); }
void OBJ_CBase::Command3074(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { afterimageNearAdd = Argb(a, r, g, b); }
void OBJ_CBase::Command3075(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { afterimageFarAdd = Argb(a, r, g, b); }
// The near and far scales keep the full signed word, unlike the byte fields of the trail around
// them.
void OBJ_CBase::Command3076(uint32_t v) { afterimageNearScale = Signed(v); }
void OBJ_CBase::Command3077(uint32_t v) { afterimageFarScale = Signed(v); }
void OBJ_CBase::Command3078(uint32_t v) { afterimageWobble = Byte(v); }
