// The portraits of the adventure scene. Story scripts register up to 15 avatar packs (a
// main speaker code and up to three alternates); each adventure scene creates the four
// portrait instances, loads every pack (layout, box files, images) and then shows a
// speaker's portrait in a free instance. An instance is composed every frame into one
// 1,024-square composite texture per pack (base, then each face's changed parts) and drawn
// cut by the base image's box file in front of the adventure camera (adv_avatar_draw.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset/collision.h"
#include "engine/core/hash_table.h"
#include "engine/core/name_buffer.h"
#include "game/modes/story/adv_avatar_layout.h"
#include "game/modes/story/adv_tween.h"

struct AvatarPackRecord {
  std::unique_ptr<AvatarLayout> layout;
  VX_String32 packName = VX_String32::Of("Non");
  int32_t mainSpeaker = 0;
  int32_t altSpeakers[3] = {};
  uint32_t altCount = 0;
  uint32_t boxCount = 0;
  std::vector<VX_String32> boxNames;
  std::vector<std::unique_ptr<VX_CCollision_JON>> boxes;
  // Copies of the files the boxes and the composite textures read in place.
  std::vector<std::vector<uint8_t>> boxFiles;
  std::vector<uint8_t> imagePack;
};

struct AvatarFaceBlock {
  enum Part { kFace, kEyes, kThird, kMouth, kExtra, kOption, kParts };
  int32_t mask = 0;
  int32_t option = -1;
  int32_t parts[kParts] = {-1, -1, -1, -1, -1, -1};
  int32_t lipFrame = -1, blinkFrame = -1;
};

class AvatarInstance {
 public:
  static constexpr uint32_t kFaces = 4;
  static constexpr uint32_t kTextureSize = 1024;
  static constexpr uint32_t kAfterimage = 0x10000, kAfterimageAdd = 0x20000;

  AvatarInstance();
  AvatarInstance(const AvatarInstance&) = delete;
  AvatarInstance& operator=(const AvatarInstance&) = delete;

  // Free again: no pack, faces cleared, transform reset; textures and parts stay.
  void Reset();
  int SetBase(const char* base, const char* expression);
  int SetMask(const char* mask, uint32_t face);
  int SetAddOption(const char* option, uint32_t face, int on);
  // One frame of the lip and blink clocks of a face.
  void StepFace(uint32_t face);
  // One frame: the transform (the story's catch-up steps + 1 times), the faces' clocks,
  // the part choice and the painting of changed parts.
  void Compose();
  void Draw() const;
  // The instance's texture list: one composite texture per registered pack. The list
  // belongs to the scene's texture lists, which the scene frees when it ends.
  int CreateTextures(uint32_t packs);
  // The images of pack k as numbered parts of composite texture k.
  int RegisterTextures(uint32_t k, const void* imagePack, size_t size);
  // Part number of an image name in pack k's texture, -1 when absent.
  int32_t FindPart(uint32_t k, const char* name) const;

  int32_t pack = -1;
  uint32_t inUse = 0;
  uint32_t textureList = 0;
  uint32_t hasTextures = 0;
  int32_t base = -1, expression = -1;
  int32_t baseImage = -1;
  int32_t box = -1;
  uint32_t reverse = 0;
  AvatarFaceBlock faces[kFaces];
  std::unique_ptr<VX_HashTable> partIndex[15];
  uint32_t transformSteps = 0;
  AdvTransform transform;
  uint32_t avatarFlags = 0;
  float depthOffset = 0.0f;

 private:
  const AvatarBase* Base() const;
  // The speaker of face f: the pack's main speaker for 0, its alternate f - 1 otherwise.
  int32_t FaceSpeaker(uint32_t face) const;
  bool ChooseParts(bool* dirty);
  void Paint(const bool* dirty);
};

class Adv_CAvatarInfo {
 public:
  static constexpr uint32_t kPacks = 15;
  static constexpr uint32_t kInstances = 4;
  static constexpr uint32_t kMaxAlternates = 3;

  static Adv_CAvatarInfo* GetInstance();
  virtual ~Adv_CAvatarInfo() = default;
  // Instances freed, every record back to "Non" with no speakers; no pack registered.
  void Reset();
  // Every record's layout and boxes, and the four instances.
  void FreeInstances();
  // Registers a pack (name cut to 31 characters) for a speaker code and 1 to 3 alternate
  // codes (another count registers none); 0 when all 15 records are taken.
  int AddPack(const char* name, const char* speaker, const char* const* alternates, uint32_t alternateCount);
  void CreateInstances();
  // Loads record k from its avatar pack (a packed archive of three packed archives: the
  // layout, the box files and the images). A malformed pack is reported once and leaves
  // the record without layout: its portraits stay empty. 1 when loaded.
  int LoadPack(uint32_t k, const void* pack, size_t size);
  int CreateAvatar(const char* speaker);
  int DeleteAvatar(const char* speaker);
  // The shown instance of a pack whose main speaker is the code (*alternate -1), or, when
  // alternate is given, whose alternate j is the code (*alternate j); null when none.
  AvatarInstance* FindAvatar(const char* speaker, int32_t* alternate = nullptr);
  void ComposeAll();
  void DrawAll() const;

  uint32_t packCount = 0;
  AvatarPackRecord packs[kPacks];
  std::unique_ptr<AvatarInstance[]> instances;
};
