// Story commands that stage the adventure scene: display entries created, deleted and
// steered by name, the camera and the screen filter. A command whose entry, image or free
// entry is missing does nothing.
#include <cstdio>

#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/adv_story_images.h"
#include "game/modes/story/story_stage_handlers.h"
#include "game/modes/story/story_stage_tweens.h"
#include "game/modes/story/story_transform_commands.h"

namespace story_cmd {
namespace {

using P = AdvTransform::Property;


// Null when argument k yields no string, so callers must test the result before using it.
AdvEntry* Named(E& e, const L& l, uint32_t k = 1) {
  const char* name = e.GetString(l.Word(k));
  return name ? Story().FindEntryByName(name) : nullptr;
}

// The image's index and second value, looked up as name + ".hip"; false when absent.
bool FindImage(E& e, const L& l, int32_t* texture, int32_t* second) {
  const char* image = e.GetString(l.Word(2));
  if (!image) return false;
  VX_String32 file;
  std::snprintf(file.text, sizeof file.text, "%s.hip", image);
  *second = -1;
  *texture = Story().FindIndexByName(file.text, second);
  return *texture != -1;
}

// Claims a free entry and gives it the name that later commands find it by. The flag word is
// replaced, not added to, so no flag from an earlier use of the entry survives.
AdvEntry* Create(E& e, const L& l, uint32_t flags) {
  AdvEntry* entry = Story().AllocEntry();
  if (!entry) return nullptr;
  entry->inUse = 1;
  entry->name.Assign(e.GetString(l.Word(1)));
  entry->flags = flags;
  return entry;
}

bool CreateImage(E& e, const L& l, uint32_t flags) {
  int32_t texture = 0, second = -1;
  // The image is looked up before an entry is taken, so a missing image doesn't leave a claimed
  // entry with no texture behind.
  if (!FindImage(e, l, &texture, &second)) return false;
  AdvEntry* entry = Create(e, l, flags);
  if (!entry) return false;
  entry->texture = texture;
  entry->textureSub = second;
  return true;
}

// The shade goes into all four components, so black and background boards start with w at 0 and
// white ones with w at 1. RunTween's own assignments cover x, y and z, not w.
void CreateBoard(E& e, const L& l, uint32_t flags, float shade) {
  if (AdvEntry* entry = Create(e, l, flags)) entry->move[P::kColour].current = {shade, shade, shade, shade};
}

void EntryTween(E& e, const L& l, P property, const TweenCommand& c) {
  if (AdvEntry* entry = Named(e, l)) RunTween(entry->move[property], entry->shake[property], l, 2, c);
}

// Arguments are packed: k advances for a named axis only, so kZ reads argument 1 into z, while
// kXYZ reads 1, 2 and 3. The move's duration is left as it is, unlike a kSet tween, which zeroes
// it.
void CameraSet(const L& l, uint32_t axes) {
  float values[3] = {};
  for (uint32_t i = 0, k = 1; i < 3; ++i)
    if (axes & (1u << i)) values[i] = float(l.Int(k++));
  VX_Vector4& current = Story().camera.move.current;
  if (axes & kX) current.x = values[0];
  if (axes & kY) current.y = values[1];
  if (axes & kZ) current.z = values[2];
}

}  // namespace

// The image is recorded as seen once its entry exists; a failed creation records nothing. The name
// is passed on without the .hip ending.
void CreateSprite(E& e, S&, const L& l) {
  if (CreateImage(e, l, 0)) MarkStoryImageSeen(e.GetString(l.Word(2)));
}
void Create3DSprite(E& e, S&, const L& l) { CreateImage(e, l, AdvEntry::kPlaced3D); }
void CreateBlackBoard(E& e, S&, const L& l) { CreateBoard(e, l, AdvEntry::kBlackBoard, 0.0f); }
void CreateWhiteBoard(E& e, S&, const L& l) { CreateBoard(e, l, AdvEntry::kWhiteBoard, 1.0f); }
void CreateBackgroundBoard(E& e, S&, const L& l) { CreateBoard(e, l, AdvEntry::kBackgroundBoard, 0.0f); }
void CreateParticle(E& e, S&, const L& l) {
  if (AdvEntry* entry = Create(e, l, 0)) entry->LinkParticle(e.GetString(l.Word(2)));
}
void CreateDummy(E& e, S&, const L& l) { Create(e, l, AdvEntry::kDummy); }
void DeleteEntry(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) entry->Release();
}
void DeleteAllEntries(E&, S&, const L&) { Story().ReleaseAllEntries(); }

void AddEntryFlag(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) ChangeScriptFlag(entry->flags, l.Int(2), true);
}
void DeleteEntryFlag(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) ChangeScriptFlag(entry->flags, l.Int(2), false);
}

namespace {

// The entry a change of image applies to, with the image's texture and second value set:
// none when the image or the entry is missing or the entry is hidden.
AdvEntry* ChangeImage(E& e, const L& l) {
  int32_t texture = 0, second = -1;
  if (!FindImage(e, l, &texture, &second)) return nullptr;
  AdvEntry* entry = Named(e, l);
  // A hidden entry keeps its old image. Every check comes before the first write, so a refused
  // change leaves the old texture and second value together.
  if (!entry || (entry->flags & AdvEntry::kHidden)) return nullptr;
  entry->texture = texture;
  entry->textureSub = second;
  return entry;
}

}  // namespace

void SetSpriteImage(E& e, S&, const L& l) {
  AdvEntry* entry = ChangeImage(e, l);
  if (!entry) return;
  entry->flags &= ~AdvEntry::kAnimated;
  // Argument 3 is lowered by 36 before it is recorded: 40 marks number 4. Zero records nothing,
  // and neither does a change of image that was refused above.
  if (l.Int(3) != 0) CSaveDataManager::GetInstance()->MarkSeen(l.Int(3) - 36);
}

void SetAnimatedImage(E& e, S&, const L& l) {
  AdvEntry* entry = ChangeImage(e, l);
  if (!entry) return;
  entry->flags |= AdvEntry::kAnimated;
  // The clock restarts even if the entry was already animated, so the new image doesn't inherit
  // the old count.
  entry->animClock = 0;
  entry->animFramesPerCell = l.Int(3);
  entry->animCells = l.Int(4);
  entry->animCellHeight = l.Int(5);
}

void LinkEntry(E& e, S&, const L& l) {
  AdvEntry* entry = Named(e, l);
  AdvEntry* target = Named(e, l, 2);
  // The link keeps the target's slot number, not its name, so the target must already exist when
  // the command runs.
  if (entry && target) entry->linkTarget = int32_t(target->slot);
}

void SetTestOffset(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) entry->testOffset = l.Int(2);
}
void SetEntryCentre(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) entry->pivot = {float(l.Int(2)), float(l.Int(3))};
}
void SetEntryBlend(E& e, S&, const L& l) {
  const int32_t mode = l.Int(2);
  // Script modes 1, 2 and 3 become 0, 2 and 5; any other number, 0 and negatives included, becomes
  // 1.
  if (AdvEntry* entry = Named(e, l)) entry->blendMode = mode == 1 ? 0 : mode == 2 ? 2 : mode == 3 ? 5 : 1;
}
void SetEntryPriority(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) entry->priority = float(l.Int(2));
}

#define ENTRY_TWEEN(verb, suffix, property, shape, ...)                  \
  void verb##Entry##suffix(E& e, S&, const L& l) {                        \
    EntryTween(e, l, P::property, TweenCommand{Shape::shape, __VA_ARGS__}); \
  }
STORY_TRANSFORM_COMMANDS(ENTRY_TWEEN, kZ, kThousandths)
#undef ENTRY_TWEEN

void SetCameraPosX(E&, S&, const L& l) { CameraSet(l, kX); }
void SetCameraPosY(E&, S&, const L& l) { CameraSet(l, kY); }
void SetCameraPosZ(E&, S&, const L& l) { CameraSet(l, kZ); }
void SetCameraPos(E&, S&, const L& l) { CameraSet(l, kXYZ); }

// Arguments run frames, values, ease: a single axis takes its value from 2 and the ease from 3,
// while all three take values from 2 to 4 and the ease from 5.
#define CAMERA_TWEEN(name, axes)                                                                     \
  void name(E&, S&, const L& l) {                                                                   \
    AdvCamera& camera = Story().camera;                                                             \
    RunTween(camera.move, camera.shake, l, 1, TweenCommand{Shape::kChange, axes, 1.0f});            \
  }
CAMERA_TWEEN(MoveCameraPosX, kX)
CAMERA_TWEEN(MoveCameraPosY, kY)
CAMERA_TWEEN(MoveCameraPosZ, kZ)
CAMERA_TWEEN(MoveCameraPos, kXYZ)
#undef CAMERA_TWEEN

// The camera keeps the negated angle.
void SetCameraRotation(E&, S&, const L& l) { Story().camera.turn.current.x = -float(l.Int(1)) * kRadiansPerDegree; }
void MoveCameraRotation(E&, S&, const L& l) {
  // A script angle of 90 becomes about -1.571 radians. The sign must match SetCameraRotation, or a
  // move would end at the mirrored angle.
  const float angle = -float(l.Int(2)) * kRadiansPerDegree;
  ChangeTo(Story().camera.turn, l.Int(1), kX, &angle, l.Word(3));
}
void ShakeCamera(E&, S&, const L& l) {
  AdvCamera& camera = Story().camera;
  RunTween(camera.move, camera.shake, l, 1, TweenCommand{Shape::kShake, kXYZ, 1.0f});
}

void SetScreenFilter(E&, S&, const L& l) {
  GAME_CAdvModeInfo& story = Story();
  // The old filter must be saved before it is overwritten. Timer and length start equal, and a
  // further change takes the filter last set as its previous one, even if the timer is still
  // running.
  story.prevFilter = story.filter;
  story.filter = l.Word(1);
  story.filterTimer = story.filterFrames = l.Word(2);
}

void LinkParticle(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) entry->LinkParticle(e.GetString(l.Word(2)));
}
void ReleaseParticle(E& e, S&, const L& l) {
  if (AdvEntry* entry = Named(e, l)) entry->KillParticle();
}

}  // namespace story_cmd
