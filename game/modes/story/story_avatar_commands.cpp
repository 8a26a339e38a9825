// Story commands that show portraits and steer them by speaker code: create and delete,
// base and expression, masks and overlay options of a face, mirroring, the transform (as
// for display entries, with the rotation in x and colour shakes in 1/255) and the flags.
// A command whose speaker shows no portrait does nothing.
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/story_stage_handlers.h"
#include "game/modes/story/story_stage_tweens.h"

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
  uint32_t bit = 0;
  AvatarInstance* instance = Shown(e, l);
  if (instance && ScriptFlagBit(l.Int(2), &bit)) instance->avatarFlags |= bit;
}
void DeleteAvatarFlag(E& e, S&, const L& l) {
  uint32_t bit = 0;
  AvatarInstance* instance = Shown(e, l);
  if (instance && ScriptFlagBit(l.Int(2), &bit)) instance->avatarFlags &= ~bit;
}
void SetAvatarPriority(E& e, S&, const L& l) {
  if (AvatarInstance* instance = Shown(e, l)) instance->depthOffset = float(l.Int(2));
}

#define AVATAR_TWEEN(name, property, ...) \
  void name(E& e, S&, const L& l) { AvatarTween(e, l, property, TweenCommand{__VA_ARGS__}); }
AVATAR_TWEEN(SetAvatarPosX, P::kPosition, Shape::kSet, kX, 1.0f)
AVATAR_TWEEN(SetAvatarPosY, P::kPosition, Shape::kSet, kY, 1.0f)
AVATAR_TWEEN(SetAvatarPosZ, P::kPosition, Shape::kSet, kZ, 1.0f)
AVATAR_TWEEN(SetAvatarPos, P::kPosition, Shape::kSet, kXYZ, 1.0f)
AVATAR_TWEEN(MoveAvatarPosX, P::kPosition, Shape::kChange, kX, 1.0f)
AVATAR_TWEEN(MoveAvatarPosY, P::kPosition, Shape::kChange, kY, 1.0f)
AVATAR_TWEEN(MoveAvatarPosZ, P::kPosition, Shape::kChange, kZ, 1.0f)
AVATAR_TWEEN(MoveAvatarPos, P::kPosition, Shape::kChange, kXYZ, 1.0f)
AVATAR_TWEEN(AvatarPosX, P::kPosition, Shape::kValue, kX, 1.0f)
AVATAR_TWEEN(AvatarPosY, P::kPosition, Shape::kValue, kY, 1.0f)
AVATAR_TWEEN(AvatarPosZ, P::kPosition, Shape::kValue, kZ, 1.0f)
AVATAR_TWEEN(AvatarPos, P::kPosition, Shape::kValue, kXYZ, 1.0f)
AVATAR_TWEEN(SetAvatarScaleX, P::kScale, Shape::kSet, kX, kThousandths)
AVATAR_TWEEN(SetAvatarScaleY, P::kScale, Shape::kSet, kY, kThousandths)
AVATAR_TWEEN(SetAvatarScale, P::kScale, Shape::kSet, kXY, kThousandths)
AVATAR_TWEEN(ChangeAvatarScaleX, P::kScale, Shape::kChange, kX, kThousandths)
AVATAR_TWEEN(ChangeAvatarScaleY, P::kScale, Shape::kChange, kY, kThousandths)
AVATAR_TWEEN(ChangeAvatarScale, P::kScale, Shape::kChange, kXY, kThousandths)
AVATAR_TWEEN(AvatarScale, P::kScale, Shape::kValue, kXY, kThousandths)
AVATAR_TWEEN(SetAvatarRotation, P::kRotation, Shape::kSet, kX, kRadiansPerDegree)
AVATAR_TWEEN(ChangeAvatarRotation, P::kRotation, Shape::kChange, kX, kRadiansPerDegree, true)
AVATAR_TWEEN(AvatarRotation, P::kRotation, Shape::kValue, kX, kRadiansPerDegree, true)
AVATAR_TWEEN(SetAvatarAlpha, P::kAlpha, Shape::kSet, kX, kThousandths)
AVATAR_TWEEN(ChangeAvatarAlpha, P::kAlpha, Shape::kChange, kX, kThousandths)
AVATAR_TWEEN(AvatarAlpha, P::kAlpha, Shape::kValue, kX, kThousandths)
AVATAR_TWEEN(SetAvatarColour, P::kColour, Shape::kSet, kXYZ, kByteUnit)
AVATAR_TWEEN(ChangeAvatarColour, P::kColour, Shape::kChange, kXYZ, kByteUnit)
AVATAR_TWEEN(AvatarColour, P::kColour, Shape::kValue, kXYZ, kByteUnit)
AVATAR_TWEEN(SetAvatarAddColour, P::kAddColour, Shape::kSet, kXYZ, kByteUnit)
AVATAR_TWEEN(ChangeAvatarAddColour, P::kAddColour, Shape::kChange, kXYZ, kByteUnit)
AVATAR_TWEEN(AvatarAddColour, P::kAddColour, Shape::kValue, kXYZ, kByteUnit)
AVATAR_TWEEN(ShakeAvatar, P::kPosition, Shape::kShake, kXYZ, 1.0f)
AVATAR_TWEEN(ShakeAvatarScale, P::kScale, Shape::kShake, kXY, kThousandths)
AVATAR_TWEEN(ShakeAvatarRotation, P::kRotation, Shape::kShake, kX, kRadiansPerDegree)
AVATAR_TWEEN(ShakeAvatarAlpha, P::kAlpha, Shape::kShake, kX, kThousandths)
AVATAR_TWEEN(ShakeAvatarColour, P::kColour, Shape::kShake, kXYZ, kByteUnit)
AVATAR_TWEEN(ShakeAvatarAddColour, P::kAddColour, Shape::kShake, kXYZ, kByteUnit)
#undef AVATAR_TWEEN

}  // namespace story_cmd
