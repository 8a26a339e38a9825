// The transform commands display entries and portraits share, as one list:
// X(verb, property suffix, transform property, shape, components, unit[, loop]). A
// handler's name is verb + the target's word ("Entry", "Avatar") + suffix; `rotation` is
// the component a target turns about and `colourShake` the unit of its colour shakes.
#pragma once

// Each user defines X, expands the list and undefines nothing here, so X has to accept six or
// seven arguments: only the changing and plain rotation rows pass the loop flag. The verb or the
// suffix may be empty: for the word "Avatar", the rows give SetAvatarPosX, AvatarPos and
// ShakeAvatar. Scale rows touch X and Y at most, alpha lives in X alone, and colours use XYZ. A
// new row adds a handler to every expansion, so the names it forms must be unique. Each line but
// the last needs its backslash, and a line comment between rows would swallow the rest.
#define STORY_TRANSFORM_COMMANDS(X, rotation, colourShake)                          \
  X(Set, PosX, kPosition, kSet, kX, 1.0f)                                           \
  X(Set, PosY, kPosition, kSet, kY, 1.0f)                                           \
  X(Set, PosZ, kPosition, kSet, kZ, 1.0f)                                           \
  X(Set, Pos, kPosition, kSet, kXYZ, 1.0f)                                          \
  X(Move, PosX, kPosition, kChange, kX, 1.0f)                                       \
  X(Move, PosY, kPosition, kChange, kY, 1.0f)                                       \
  X(Move, PosZ, kPosition, kChange, kZ, 1.0f)                                       \
  X(Move, Pos, kPosition, kChange, kXYZ, 1.0f)                                      \
  X(, PosX, kPosition, kValue, kX, 1.0f)                                            \
  X(, PosY, kPosition, kValue, kY, 1.0f)                                            \
  X(, PosZ, kPosition, kValue, kZ, 1.0f)                                            \
  X(, Pos, kPosition, kValue, kXYZ, 1.0f)                                           \
  X(Set, ScaleX, kScale, kSet, kX, kThousandths)                                    \
  X(Set, ScaleY, kScale, kSet, kY, kThousandths)                                    \
  X(Set, Scale, kScale, kSet, kXY, kThousandths)                                    \
  X(Change, ScaleX, kScale, kChange, kX, kThousandths)                              \
  X(Change, ScaleY, kScale, kChange, kY, kThousandths)                              \
  X(Change, Scale, kScale, kChange, kXY, kThousandths)                              \
  X(, Scale, kScale, kValue, kXY, kThousandths)                                     \
  X(Set, Rotation, kRotation, kSet, rotation, kRadiansPerDegree)                    \
  X(Change, Rotation, kRotation, kChange, rotation, kRadiansPerDegree, true)        \
  X(, Rotation, kRotation, kValue, rotation, kRadiansPerDegree, true)               \
  X(Set, Alpha, kAlpha, kSet, kX, kThousandths)                                     \
  X(Change, Alpha, kAlpha, kChange, kX, kThousandths)                               \
  X(, Alpha, kAlpha, kValue, kX, kThousandths)                                      \
  X(Set, Colour, kColour, kSet, kXYZ, kByteUnit)                                    \
  X(Change, Colour, kColour, kChange, kXYZ, kByteUnit)                              \
  X(, Colour, kColour, kValue, kXYZ, kByteUnit)                                     \
  X(Set, AddColour, kAddColour, kSet, kXYZ, kByteUnit)                              \
  X(Change, AddColour, kAddColour, kChange, kXYZ, kByteUnit)                        \
  X(, AddColour, kAddColour, kValue, kXYZ, kByteUnit)                               \
  X(Shake, , kPosition, kShake, kXYZ, 1.0f)                                         \
  X(Shake, Scale, kScale, kShake, kXY, kThousandths)                                \
  X(Shake, Rotation, kRotation, kShake, rotation, kRadiansPerDegree)                \
  X(Shake, Alpha, kAlpha, kShake, kX, kThousandths)                                 \
  X(Shake, Colour, kColour, kShake, kXYZ, colourShake)                              \
  X(Shake, AddColour, kAddColour, kShake, kXYZ, colourShake)
