// Story commands that show portraits and steer them by speaker code: create and delete,
// base and expression, masks and overlay options of a face, mirroring, the transform (as
// for display entries, with the rotation in x and colour shakes in 1/255) and the flags.
// A command whose speaker shows no portrait does nothing.
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/story_stage_handlers.h"
#include "game/modes/story/story_stage_tweens.h"
#include "game/modes/story/story_transform_commands.h"

namespace story_cmd {
namespace {

using P = AdvTransform::Property;

Adv_CAvatarInfo& Avatars() { return *Adv_CAvatarInfo::GetInstance(); }

const char* Code(E& e, const L& l) {
  const char* code = e.GetString(l.Word(1));
  return code ? code : "";
}

// The portrait showing the speaker as its main or alternate speaker, and the face a mask
// or option names: the main speaker and the second and third alternates address face 0,
// the first alternate face 1.
AvatarInstance* ShownFace(E& e, const L& l, uint32_t* face) {
  int32_t alternate = -1;
  AvatarInstance* instance = Avatars().FindAvatar(Code(e, l), &alternate);
  *face = alternate <= 0 ? uint32_t(alternate + 1) : 0;
  return instance;
}

AvatarInstance* Shown(E& e, const L& l) {
  uint32_t face = 0;
  return ShownFace(e, l, &face);
}

// A 32-byte copy of a script string, as the portrait lookups take names.
VX_String32 Name(E& e, const L& l, uint32_t k) {
  VX_String32 name;
  name.Assign(e.GetString(l.Word(k)));
  return name;
}

void AvatarTween(E& e, const L& l, P property, const TweenCommand& c) {
  if (AvatarInstance* instance = Shown(e, l))
    RunTween(instance->transform.move[property], instance->transform.shake[property], l, 2, c);
}

}  // namespace

void CreateAvatar(E& e, S&, const L& l) { Avatars().CreateAvatar(Code(e, l)); }
void DeleteAvatar(E& e, S&, const L& l) { Avatars().DeleteAvatar(Code(e, l)); }

void SetAvatarBase(E& e, S&, const L& l) {
  if (AvatarInstance* instance = Shown(e, l)) instance->SetBase(Name(e, l, 2).text, Name(e, l, 3).text);
}
void SetAvatarMask(E& e, S&, const L& l) {
  uint32_t face = 0;
  if (AvatarInstance* instance = ShownFace(e, l, &face)) instance->SetMask(Name(e, l, 2).text, face);
}
void AddAvatarOption(E& e, S&, const L& l) {
  uint32_t face = 0;
  if (AvatarInstance* instance = ShownFace(e, l, &face)) instance->SetAddOption(Name(e, l, 2).text, face, 1);
}
void DeleteAvatarOption(E& e, S&, const L& l) {
  uint32_t face = 0;
  if (AvatarInstance* instance = ShownFace(e, l, &face)) instance->SetAddOption("NoName", face, 0);
}
void SetAvatarReverse(E& e, S&, const L& l) {
  if (AvatarInstance* instance = Shown(e, l)) instance->reverse = l.Int(2) != 0 ? 1 : 0;
}
void AddAvatarFlag(E& e, S&, const L& l) {
  if (AvatarInstance* instance = Shown(e, l)) ChangeScriptFlag(instance->avatarFlags, l.Int(2), true);
}
void DeleteAvatarFlag(E& e, S&, const L& l) {
  if (AvatarInstance* instance = Shown(e, l)) ChangeScriptFlag(instance->avatarFlags, l.Int(2), false);
}
void SetAvatarPriority(E& e, S&, const L& l) {
  if (AvatarInstance* instance = Shown(e, l)) instance->depthOffset = float(l.Int(2));
}

#define AVATAR_TWEEN(verb, suffix, property, shape, ...)                  \
  void verb##Avatar##suffix(E& e, S&, const L& l) {                        \
    AvatarTween(e, l, P::property, TweenCommand{Shape::shape, __VA_ARGS__}); \
  }
STORY_TRANSFORM_COMMANDS(AVATAR_TWEEN, kX, kByteUnit)
#undef AVATAR_TWEEN

}  // namespace story_cmd
