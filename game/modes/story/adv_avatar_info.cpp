/*
 * Composes layered story portraits into textures. The singleton registry owns the packs' layouts,
 * boxes and images, and a fixed set of instances refers to them by pack number. Packs are added
 * first, because CreateInstances makes one texture per known pack in each instance; LoadPack comes
 * after that, because it hands the images only to existing instances. CreateAvatar then ties a
 * free instance to a pack, and SetBase, SetMask and SetAddOption choose what it shows. Each
 * ComposeAll advances motion, lips and blinks, picks the image parts by file name and queues
 * placements for the faces that changed.
 */
#include "game/modes/story/adv_avatar_info.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"
#include "engine/render/device_renderer.h"
#include "game/modes/story/adv_index_node.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/speaker_codes.h"

namespace {

constexpr uint32_t kDynamicList = 2, kCompositeTexture = 3;
constexpr uint32_t kCopy = 0, kBlend = 1;
// Part placements a texture holds between two uploads: a whole repaint of four faces is 25.
constexpr uint32_t kPlacements = 128, kRepaint = 25;
constexpr uint32_t kBlinkChance = 300;

// The digit of a pattern at a frame: 0 when idle, past the end or not a digit.
int PatternDigit(const char* pattern, int32_t frame) {
  // Patterns are read as at most 64 characters, and the terminator counts as a non-digit, so it
  // gives 0 too.
  if (frame < 0 || frame >= 64) return 0;
  const char c = pattern[frame];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// A set of a mask word: its low byte as a signed number.
int SetOf(int32_t word) { return int(int8_t(word & 0xFF)); }

// Texture k of an instance's list belongs to pack k. The cast holds because CreateTextures fills
// these lists from the composite factory alone.
VX_CTexture_CmpHIP* Composite(uint32_t list, int32_t k) {
  VX_CTextureList* textures = VX_TextureListTable::Get()->Get(list);
  return textures && k >= 0 ? static_cast<VX_CTexture_CmpHIP*>(textures->GetTexture(uint32_t(k))) : nullptr;
}

// Layout positions are outside data: NaN and negatives place at 0, far values at the edge of any texture.
uint32_t Pixel(float v) { return !(v > 0.0f) ? 0u : v >= 65535.0f ? 65535u : uint32_t(v + 0.5f); }

}  // namespace

// Instances.

AvatarInstance::AvatarInstance() = default;

// The texture list, hasTextures and the part indexes are left untouched, so a freed slot can be
// given to another speaker without registering images again.
void AvatarInstance::Reset() {
  pack = -1;
  inUse = 0;
  base = expression = baseImage = box = -1;
  reverse = 0;
  for (AvatarFaceBlock& block : faces) block = AvatarFaceBlock();
  transformSteps = 0;
  transform.Reset();
  avatarFlags = 0;
  depthOffset = 0.0f;
}

// The pointer goes into the layout owned by the pack record, so it must not be kept across a
// LoadPack of that pack or FreeInstances.
const AvatarBase* AvatarInstance::Base() const {
  Adv_CAvatarInfo* info = Adv_CAvatarInfo::GetInstance();
  if (pack < 0 || uint32_t(pack) >= info->packCount || !info->packs[pack].layout) return nullptr;
  const AvatarLayout& layout = *info->packs[pack].layout;
  return base >= 0 && uint32_t(base) < layout.bases.size() ? &layout.bases[base] : nullptr;
}

// Face 0 speaks for the main speaker and face n for altSpeakers[n - 1]. With one alternate, face 1
// has a speaker and face 2 answers -1.
int32_t AvatarInstance::FaceSpeaker(uint32_t face) const {
  const Adv_CAvatarInfo* info = Adv_CAvatarInfo::GetInstance();
  if (pack < 0 || uint32_t(pack) >= Adv_CAvatarInfo::kPacks) return -1;
  const AvatarPackRecord& record = info->packs[pack];
  if (face == 0) return record.mainSpeaker;
  return face - 1 < record.altCount ? record.altSpeakers[face - 1] : -1;
}

// Selects by name, comparing at most 16 characters. The first base of that name decides: if it
// lacks the expression the answer is 0, later bases are not tried and the current selection stays.
int AvatarInstance::SetBase(const char* baseName, const char* expressionName) {
  Adv_CAvatarInfo* info = Adv_CAvatarInfo::GetInstance();
  if (pack < 0 || uint32_t(pack) >= info->packCount || !info->packs[pack].layout || !baseName || !expressionName)
    return 0;
  const std::vector<AvatarBase>& bases = info->packs[pack].layout->bases;
  for (size_t b = 0; b < bases.size(); ++b) {
    if (std::strncmp(bases[b].name.text, baseName, 16) != 0) continue;
    for (size_t e = 0; e < bases[b].expressions.size(); ++e) {
      if (std::strncmp(bases[b].expressions[e].name.text, expressionName, 16) != 0) continue;
      base = int32_t(b);
      expression = int32_t(e);
      // Forgetting the old image makes the next ChooseParts see a change. The face blocks go back
      // to their defaults, so masks and options have to be set again after a change of base.
      baseImage = box = -1;
      for (AvatarFaceBlock& block : faces) block = AvatarFaceBlock();
      return 1;
    }
    return 0;
  }
  return 0;
}

int AvatarInstance::SetMask(const char* maskName, uint32_t face) {
  const AvatarBase* b = Base();
  const Adv_CAvatarInfo* info = Adv_CAvatarInfo::GetInstance();
  // Base() has already checked the pack number, so indexing packs here is in range. A pack offers
  // one face for the main speaker plus one per alternate, further limited by what the base lays
  // out.
  if (!b || !maskName || face >= info->packs[pack].altCount + 1 || face >= kFaces || face >= b->faces.size()) return 0;
  const std::vector<AvatarMask>& masks = b->faces[face].masks;
  for (size_t m = 0; m < masks.size(); ++m) {
    if (std::strncmp(masks[m].name, maskName, 16) != 0) continue;
    AvatarFaceBlock& block = faces[face];
    // The whole block is renewed, not just the mask: a running lip or blink pattern and an option
    // that was on are dropped, so options go on after the mask.
    block = AvatarFaceBlock();
    block.mask = int32_t(m);
    return 1;
  }
  return 0;
}

// Returns 1 only if something changed. Turning off needs an option that is on, whatever its name;
// turning on needs none to be on, so swapping options takes an off call first.
int AvatarInstance::SetAddOption(const char* optionName, uint32_t face, int on) {
  const AvatarBase* b = Base();
  if (!b || face >= kFaces) return 0;
  AvatarFaceBlock& block = faces[face];
  if (!on) {
    if (block.option < 0) return 0;
    block.option = -1;
    return 1;
  }
  if (block.option >= 0 || !optionName) return 0;
  for (size_t o = 0; o < b->options.size(); ++o) {
    if (std::strncmp(b->options[o].name.text, optionName, 16) != 0) continue;
    block.option = int32_t(o);
    return 1;
  }
  return 0;
}

void AvatarInstance::StepFace(uint32_t face) {
  const AvatarBase* b = Base();
  if (!b || face >= kFaces || face >= b->faces.size()) return;
  const AvatarFace& record = b->faces[face];
  AvatarFaceBlock& block = faces[face];
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  // A started pattern plays to its end, at the terminator or after 64 characters, and the voice is
  // not looked at until then. For a pattern of four characters, frames 0 to 3 are shown and the
  // next step returns to -1, which is idle.
  if (block.lipFrame >= 0) {
    ++block.lipFrame;
    if (block.lipFrame >= 64 || record.lip[block.lipFrame] == 0) block.lipFrame = -1;
  } else if (record.lip[0]) {
    const int32_t lip = story->GetVoiceLipIndex(FaceSpeaker(face));
    const StoryLipData* data = story->lipData.Get(lip);
    const uint32_t frame = story->message.voiceFrame;
    // The voice frame is checked against the frame count before its byte is read; a byte of 1
    // starts the lip pattern.
    if (data && frame < data->frameCount && story->lipData.FrameByte(lip, frame) == 1) block.lipFrame = 0;
  }
  if (block.blinkFrame >= 0) {
    ++block.blinkFrame;
    // An idle face with a blink pattern has about one chance in 300 per composed frame. The random
    // number is drawn only for such a face, so others do not advance the story's random sequence.
    if (block.blinkFrame >= 64 || record.blink[block.blinkFrame] == 0) block.blinkFrame = -1;
  } else if (record.blink[0] && story->NextRandom31() % kBlinkChance == 0) {
    block.blinkFrame = 0;
  }
}

// Returns the part number RegisterTextures stored under the image name, or -1 if the pack has no
// index or no such image. Callers treat -1 as nothing to draw.
int32_t AvatarInstance::FindPart(uint32_t k, const char* name) const {
  if (k >= 15 || !partIndex[k] || !name) return -1;
  const CHashNode* node = partIndex[k]->Find(CHashKeyC32BYTE(name));
  return node ? int32_t(static_cast<const CHashNodeAdvIdx*>(node)->value) : -1;
}

// Picks every face's parts for this frame; marks the faces whose parts changed.
bool AvatarInstance::ChooseParts(bool* dirty) {
  const AvatarBase* b = Base();
  // Without a base and an expression nothing is chosen, and Compose then leaves the texture as it
  // is.
  if (!b || expression < 0 || size_t(expression) >= b->expressions.size()) return false;
  const AvatarExpression& expr = b->expressions[expression];
  char name[64];
  std::snprintf(name, sizeof name, "%s.hip", expr.baseImage.text);
  const int32_t basePart = FindPart(uint32_t(pack), name);
  if (basePart != baseImage) {
    // A new base image marks all four faces, so Paint lays down the base and every face's parts
    // afresh. The box index is looked up only here, as it depends on the same stem.
    baseImage = basePart;
    for (uint32_t f = 0; f < kFaces; ++f) dirty[f] = true;
    std::snprintf(name, sizeof name, "%s.jonbin", expr.baseImage.text);
    const AvatarPackRecord& record = Adv_CAvatarInfo::GetInstance()->packs[pack];
    box = -1;
    for (uint32_t i = 0; i < record.boxNames.size(); ++i)
      if (record.boxNames[i] == VX_String32::Of(name)) {
        box = int32_t(i);
        break;
      }
  }
  for (uint32_t f = 0; f < kFaces; ++f) {
    AvatarFaceBlock& block = faces[f];
    // Starts from -1 on each frame so that a part that no longer applies is noticed as a change
    // and dropped.
    int32_t found[AvatarFaceBlock::kParts] = {-1, -1, -1, -1, -1, -1};
    const bool hasFace = f < expr.faceParts.size() && f < b->faces.size() && block.mask >= 0 &&
                         size_t(block.mask) < b->faces[f].masks.size();
    if (hasFace) {
      const AvatarFaceParts& parts = expr.faceParts[f];
      const AvatarFace& face = b->faces[f];
      const AvatarMask& mask = face.masks[block.mask];
      // Appends the digits of each candidate to the stem in turn and returns the first image that
      // exists, so a pack need not hold every combination.
      auto first = [&](const char* stem, std::initializer_list<std::initializer_list<int>> digits) {
        for (auto d : digits) {
          std::string candidate = stem;
          for (int v : d) candidate += std::to_string(v);
          const int32_t part = FindPart(uint32_t(pack), (candidate + ".hip").c_str());
          if (part >= 0) return part;
        }
        return -1;
      };
      std::snprintf(name, sizeof name, "%s.hip", parts.names[AvatarFaceParts::kFace].text);
      found[AvatarFaceBlock::kFace] = FindPart(uint32_t(pack), name);
      const int e = SetOf(mask.eyeSet), t = SetOf(mask.thirdSet), m = SetOf(mask.mouthSet);
      const int d = block.blinkFrame >= 0 ? PatternDigit(face.blink, block.blinkFrame) : 0;
      const int r = reverse ? 1 : 0;
      const char* eyes = parts.names[AvatarFaceParts::kEyes].text;
      // The digits are eye set, blink step and reverse. For set 1, step 2, reversed, the tries are
      // 121, 101, 120 and 100: a reversed picture is preferred to the exact blink step.
      if (e >= 0) found[AvatarFaceBlock::kEyes] = first(eyes, {{e, d, r}, {e, 0, r}, {e, d, 0}, {e, 0, 0}});
      if (t >= 0) found[AvatarFaceBlock::kThird] = first(parts.names[AvatarFaceParts::kThird].text, {{t, 0, 0}});
      const int l = block.lipFrame >= 0 ? PatternDigit(face.lip, block.lipFrame) : 0;
      const char* mouth = parts.names[AvatarFaceParts::kMouth].text;
      // A missing lip step falls back to step 0 of the same set: set 2 at step 1 tries 210, then
      // 200.
      if (m >= 0) found[AvatarFaceBlock::kMouth] = first(mouth, {{m, l, 0}, {m, 0, 0}});
      if (!parts.names[AvatarFaceParts::kExtra].Empty()) {
        std::snprintf(name, sizeof name, "%s.hip", parts.names[AvatarFaceParts::kExtra].text);
        found[AvatarFaceBlock::kExtra] = FindPart(uint32_t(pack), name);
      }
    }
    // An option does not depend on the mask or the face parts, so it can be shown on a face that
    // has neither.
    if (block.option >= 0 && size_t(block.option) < b->options.size()) {
      std::snprintf(name, sizeof name, "%s.hip", b->options[block.option].name.text);
      found[AvatarFaceBlock::kOption] = FindPart(uint32_t(pack), name);
    }
    for (int p = 0; p < AvatarFaceBlock::kParts; ++p)
      if (found[p] != block.parts[p]) block.parts[p] = found[p], dirty[f] = true;
  }
  return true;
}

// Queues image placements on the pack's composite texture for the marked faces.
void AvatarInstance::Paint(const bool* dirty) {
  VX_CTexture_CmpHIP* texture = Composite(textureList, pack);
  if (!texture) return;
  bool all[kFaces] = {dirty[0], dirty[1], dirty[2], dirty[3]};
  // Placements not yet uploaded stay; when they would overflow, repaint from the base.
  if (texture->PlacementCount() + kRepaint > kPlacements) {
    // The base plus six parts for each of four faces makes 1 + 4 * 6 = 25. With 103 placements
    // waiting a repaint still fits the 128; from 104 on the queue is emptied, and all faces are
    // drawn again because their waiting placements are lost.
    texture->ClearPlacements();
    for (bool& d : all) d = true;
  }
  if (all[0] && baseImage >= 0) texture->AddPlacement(uint32_t(baseImage), 0, 0, kCopy);
  // Not null here: Compose calls Paint only after ChooseParts returned true, which requires a
  // base.
  const AvatarBase* b = Base();
  for (uint32_t f = 0; f < kFaces; ++f) {
    if (!all[f]) continue;
    const AvatarFaceBlock& block = faces[f];
    const float* at = f < b->faces.size() ? b->faces[f].positions : nullptr;
    // Positions are x, y pairs, so position 3 reads elements 6 and 7. A face the base does not lay
    // out has no positions and places nothing.
    auto place = [&](int part, int position, uint32_t mode) {
      if (block.parts[part] >= 0 && at)
        texture->AddPlacement(uint32_t(block.parts[part]), Pixel(at[2 * position]), Pixel(at[2 * position + 1]), mode);
    };
    // The face is copied and must go first, since a copy made later would overwrite the parts
    // blended onto it. The position numbers do not follow the drawing order.
    place(AvatarFaceBlock::kFace, 0, kCopy);
    place(AvatarFaceBlock::kMouth, 3, kBlend);
    place(AvatarFaceBlock::kEyes, 1, kBlend);
    place(AvatarFaceBlock::kThird, 2, kBlend);
    place(AvatarFaceBlock::kExtra, 4, kBlend);
    // An option of -1 turns into a huge size_t, so the upper bound rejects it as well. Options
    // carry their own coordinates instead of using the face's positions.
    if (block.parts[AvatarFaceBlock::kOption] >= 0 && size_t(block.option) < b->options.size()) {
      const AvatarOption& option = b->options[block.option];
      texture->AddPlacement(uint32_t(block.parts[AvatarFaceBlock::kOption]), Pixel(option.x), Pixel(option.y), kBlend);
    }
  }
}

void AvatarInstance::Compose() {
  Adv_CAvatarInfo* info = Adv_CAvatarInfo::GetInstance();
  if (!inUse || pack < 0 || uint32_t(pack) >= info->packCount) return;
  // Leaving before any update holds motion, lips and blinks still while the renderer is lost, and
  // no part is recorded as chosen without being painted.
  if (VXSTEAM_CRenderer::Get()->IsLost()) return;
  // Only the transform catches up: with catchUpSteps at 2 it is updated three times, while lips
  // and blinks advance once per call.
  const uint32_t steps = GAME_CAdvModeInfo::GetInstance()->catchUpSteps + 1;
  for (uint32_t s = 0; s < steps; ++s) {
    transform.Update();
    ++transformSteps;
  }
  for (uint32_t f = 0; f < kFaces; ++f) StepFace(f);
  bool dirty[kFaces] = {};
  if (ChooseParts(dirty)) Paint(dirty);
}

int AvatarInstance::CreateTextures(uint32_t packs) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureFactory* composite = generator ? generator->GetTextureFactory(kCompositeTexture) : nullptr;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  uint32_t index = 0;
  if (!composite || !lists->Add(generator->GetTextureListFactory(kDynamicList), &index)) return 0;
  VX_CTextureList* list = lists->Get(index);
  list->Reset(packs);
  for (uint32_t k = 0; k < packs; ++k) {
    // A failure leaves before hasTextures is set, so RegisterTextures will refuse to work on a
    // half-filled list.
    if (!list->AddTexture(nullptr, 0, composite, nullptr)) return 0;
    auto* texture = static_cast<VX_CTexture_CmpHIP*>(list->GetTexture(k));
    texture->SetWidth(kTextureSize);
    texture->SetHeight(kTextureSize);
    texture->SetFormat(32);
  }
  textureList = index;
  hasTextures = 1;
  list->Setup(kTextureSize, kTextureSize, 32, 1);
  return 1;
}

int AvatarInstance::RegisterTextures(uint32_t k, const void* imagePack, size_t size) {
  VX_CTexture_CmpHIP* texture = hasTextures ? Composite(textureList, int32_t(k)) : nullptr;
  VX_PacArchive images;
  if (!texture || k >= 15 || !images.Open(imagePack, size)) return 0;
  // Makes room for as many images as the archive holds; the number AddImage gives each one becomes
  // its part number.
  texture->Init(images.GetCount(), kPlacements);
  partIndex[k] = std::make_unique<VX_HashTable>(64);
  CHashNodeFactoryAdvIdx factory;
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    uint32_t part = 0;
    const char* name = images.GetName(i);
    // An image without a name or one the texture refuses is skipped. FindPart then answers -1 for
    // it, and the rest of the pack stays usable.
    if (!name || !texture->AddImage(images.GetData(i), images.GetSize(i), &part)) continue;
    auto* node = static_cast<CHashNodeAdvIdx*>(partIndex[k]->Insert(&factory));
    node->key.name.Assign(name);
    node->value = part;
  }
  // The nodes get their names after Insert, so the table is rehashed before FindPart looks
  // anything up.
  partIndex[k]->Rehash();
  return 1;
}

// The registry.

Adv_CAvatarInfo* Adv_CAvatarInfo::GetInstance() {
  static Adv_CAvatarInfo instance;
  return &instance;
}

// Also forgets the registered names and speakers, which FreeInstances keeps, so packs must be
// added again afterwards.
void Adv_CAvatarInfo::Reset() {
  FreeInstances();
  for (AvatarPackRecord& record : packs) record = AvatarPackRecord();
  packCount = 0;
}

// Drops the loaded contents and the instances but keeps packCount and each pack's name and
// speakers, so CreateInstances and LoadPack can follow without another AddPack.
void Adv_CAvatarInfo::FreeInstances() {
  for (AvatarPackRecord& record : packs) {
    record.layout.reset();
    record.boxCount = 0;
    record.boxNames.clear();
    record.boxes.clear();
    record.boxFiles.clear();
    record.imagePack.clear();
  }
  instances.reset();
}

int Adv_CAvatarInfo::AddPack(const char* name, const char* speaker, const char* const* alternates,
                             uint32_t alternateCount) {
  if (packCount >= kPacks) return 0;
  AvatarPackRecord& record = packs[packCount];
  record.packName.Assign(name);
  record.mainSpeaker = GetSpeakerIndex(speaker);
  record.altCount = 0;
  // A list longer than kMaxAlternates is ignored as a whole, not cut short; the pack is still
  // added, with its main speaker alone.
  if (alternates && alternateCount >= 1 && alternateCount <= kMaxAlternates) {
    for (uint32_t i = 0; i < alternateCount; ++i) record.altSpeakers[i] = GetSpeakerIndex(alternates[i]);
    record.altCount = alternateCount;
  }
  ++packCount;
  return 1;
}

void Adv_CAvatarInfo::CreateInstances() {
  instances = std::make_unique<AvatarInstance[]>(kInstances);
  for (uint32_t i = 0; i < kInstances; ++i) {
    instances[i].Reset();
    // The texture count is fixed at this moment, so a pack added later has no texture in these
    // instances.
    if (packCount) instances[i].CreateTextures(packCount);
  }
}

// Everything is parsed into locals, and the record takes the new contents only after the last
// check has passed.
int Adv_CAvatarInfo::LoadPack(uint32_t k, const void* pack, size_t size) {
  if (k >= packCount) return 0;
  AvatarPackRecord& record = packs[k];
  const char* why = nullptr;
  VX_PacArchive outer, layoutPack, boxPack;
  // Refusing also clears the layout and boxes of an earlier load, so Base() then answers null for
  // this pack.
  auto refuse = [&](const char* reason) {
    VX_LogError("Story: portrait pack \"%s\" refused: %s", record.packName.text, reason);
    record.layout.reset();
    record.boxNames.clear();
    record.boxes.clear();
    record.boxFiles.clear();
    record.boxCount = 0;
    return 0;
  };
  if (!pack || VX_PacArchive::Check(pack, size) || !outer.Open(pack, size) || outer.GetCount() < 3)
    return refuse("not an archive of three archives");
  // The three are, in order, layout, boxes and images. All are checked up front because the
  // results of the two Open calls below are not tested.
  if (VX_PacArchive::Check(outer.GetData(0), outer.GetSize(0)) ||
      VX_PacArchive::Check(outer.GetData(1), outer.GetSize(1)) ||
      VX_PacArchive::Check(outer.GetData(2), outer.GetSize(2)))
    return refuse("a sub-archive is malformed");
  layoutPack.Open(outer.GetData(0), outer.GetSize(0));
  boxPack.Open(outer.GetData(1), outer.GetSize(1));
  if (layoutPack.GetCount() < 1) return refuse("no layout file");
  auto layout = std::make_unique<AvatarLayout>();
  if (!ParseAvatarLayout(layoutPack.GetData(0), layoutPack.GetSize(0), layout.get(), &why))
    return refuse(why ? why : "malformed layout");
  std::vector<std::vector<uint8_t>> files;
  std::vector<std::unique_ptr<VX_CCollision_JON>> boxes;
  std::vector<VX_String32> names;
  for (uint32_t i = 0; i < boxPack.GetCount(); ++i) {
    const uint8_t* data = boxPack.GetData(i);
    // Each file has its own buffer. When the outer vector grows or is moved, the inner vectors
    // move without relocating their bytes, so the addresses given to Attach stay good.
    files.emplace_back(data, data + boxPack.GetSize(i));
    auto file = std::make_unique<VX_CCollision_JON>();
    if (!file->Attach(files.back().data(), files.back().size())) return refuse("a box file is malformed");
    boxes.push_back(std::move(file));
    // Files, boxes and names grow together, so the index ChooseParts finds in boxNames also
    // selects the matching box.
    names.push_back(VX_String32::Of(boxPack.GetName(i) ? boxPack.GetName(i) : ""));
  }
  record.layout = std::move(layout);
  record.boxFiles = std::move(files);
  record.boxes = std::move(boxes);
  record.boxNames = std::move(names);
  record.boxCount = uint32_t(record.boxes.size());
  const uint8_t* images = outer.GetData(2);
  // Copied before registration, so the instances are given the record's own bytes and not the
  // caller's buffer.
  record.imagePack.assign(images, images + outer.GetSize(2));
  if (instances)
    for (uint32_t i = 0; i < kInstances; ++i)
      instances[i].RegisterTextures(k, record.imagePack.data(), record.imagePack.size());
  return 1;
}

// Allows one instance per pack: it returns 0 if the speaker's pack is already in use, if no pack
// has this main speaker, or if no slot is free. The new portrait composes nothing until SetBase
// succeeds.
int Adv_CAvatarInfo::CreateAvatar(const char* speaker) {
  const int32_t index = GetSpeakerIndex(speaker);
  if (!instances) return 0;
  uint32_t k = 0;
  while (k < packCount && packs[k].mainSpeaker != index) ++k;
  if (k == packCount) return 0;
  for (uint32_t i = 0; i < kInstances; ++i)
    if (instances[i].inUse && instances[i].pack == int32_t(k)) return 0;
  for (uint32_t i = 0; i < kInstances; ++i) {
    if (instances[i].inUse) continue;
    instances[i].pack = int32_t(k);
    instances[i].inUse = 1;
    return 1;
  }
  return 0;
}

int Adv_CAvatarInfo::DeleteAvatar(const char* speaker) {
  AvatarInstance* instance = FindAvatar(speaker);
  if (!instance) return 0;
  instance->Reset();
  return 1;
}

// On success alternate receives -1 for a main speaker, or the index among the alternates, whose
// face number is one higher. If nothing is found it is not written.
AvatarInstance* Adv_CAvatarInfo::FindAvatar(const char* speaker, int32_t* alternate) {
  const int32_t index = GetSpeakerIndex(speaker);
  if (!instances) return nullptr;
  auto shown = [this](const AvatarInstance& instance) {
    return instance.inUse && instance.pack >= 0 && uint32_t(instance.pack) < packCount;
  };
  // A main speaker wins over an alternate of another portrait.
  for (uint32_t i = 0; i < kInstances; ++i)
    if (shown(instances[i]) && packs[instances[i].pack].mainSpeaker == index) {
      if (alternate) *alternate = -1;
      return &instances[i];
    }
  // A caller that passes no pointer could not tell an alternate from a main speaker, so it gets
  // main speakers only.
  if (!alternate) return nullptr;
  for (uint32_t i = 0; i < kInstances; ++i) {
    if (!shown(instances[i])) continue;
    const AvatarPackRecord& record = packs[instances[i].pack];
    for (uint32_t j = 0; j < record.altCount; ++j)
      if (record.altSpeakers[j] == index) {
        *alternate = int32_t(j);
        return &instances[i];
      }
  }
  return nullptr;
}

// Does nothing before CreateInstances or after FreeInstances; slots not in use are skipped inside
// Compose.
void Adv_CAvatarInfo::ComposeAll() {
  if (!instances) return;
  for (uint32_t i = 0; i < kInstances; ++i) instances[i].Compose();
}

void Adv_CAvatarInfo::DrawAll() const {
  if (!instances) return;
  for (uint32_t i = 0; i < kInstances; ++i) instances[i].Draw();
}
