// The handlers of the story commands that stage the adventure scene: display entries and
// the camera (story_stage_commands.cpp), portraits (story_avatar_commands.cpp), and fades,
// sounds, voices, movies and unlocks (story_sound_commands.cpp).
#pragma once
#include "game/modes/story/event_script_base.h"
#include "game/modes/story/story_transform_commands.h"

namespace story_cmd {

using E = GAME_CEventScriptBase;
using S = GAME_CEventSlot;
using L = GAME_EventLine;

// The transform commands of entries and portraits (story_transform_commands.h).
#define STORY_DECLARE_TRANSFORM(verb, suffix, ...)   \
  void verb##Entry##suffix(E& e, S& s, const L& l); \
  void verb##Avatar##suffix(E& e, S& s, const L& l);
// Each row of the list becomes two declarations, one for entries and one for portraits. The list's
// last two arguments are blank here because the macro drops whatever follows the suffix.
STORY_TRANSFORM_COMMANDS(STORY_DECLARE_TRANSFORM, , )
#undef STORY_DECLARE_TRANSFORM

void CreateSprite(E& e, S& s, const L& l);
// Takes the same name and image arguments as CreateSprite, but flags the entry kPlaced3D and
// doesn't record the image as seen.
void Create3DSprite(E& e, S& s, const L& l);
// The three board commands read just a name; the shade and the board flag follow from the command
// chosen.
void CreateBlackBoard(E& e, S& s, const L& l);
void CreateWhiteBoard(E& e, S& s, const L& l);
void CreateBackgroundBoard(E& e, S& s, const L& l);
// Argument 2 names the particle linked to the new entry; LinkParticle makes the same link for an
// entry that already exists.
void CreateParticle(E& e, S& s, const L& l);
void CreateDummy(E& e, S& s, const L& l);
void DeleteEntry(E& e, S& s, const L& l);
void DeleteAllEntries(E& e, S& s, const L& l);
// Argument 2 is a flag number, not a mask: 3 sets the bit of value 4, and numbers outside 1 to 32
// change nothing.
void AddEntryFlag(E& e, S& s, const L& l);
void DeleteEntryFlag(E& e, S& s, const L& l);
void SetSpriteImage(E& e, S& s, const L& l);
// After the entry and the image, arguments 3 to 5 give frames per cell, cell count and cell
// height, stored as given.
void SetAnimatedImage(E& e, S& s, const L& l);
void LinkEntry(E& e, S& s, const L& l);
void SetTestOffset(E& e, S& s, const L& l);
void SetEntryCentre(E& e, S& s, const L& l);
void SetEntryBlend(E& e, S& s, const L& l);
void SetEntryPriority(E& e, S& s, const L& l);
void SetCameraPosX(E& e, S& s, const L& l);
void SetCameraPosY(E& e, S& s, const L& l);
void SetCameraPosZ(E& e, S& s, const L& l);
void SetCameraPos(E& e, S& s, const L& l);
// The angle is in whole degrees and applies at once; MoveCameraRotation takes the frames first,
// then the angle and the ease.
void SetCameraRotation(E& e, S& s, const L& l);
void MoveCameraRotation(E& e, S& s, const L& l);
// Arguments 1 to 3 are the x, y and z amplitudes, unscaled; 4 to 6 are handed to StartShake after
// them.
void ShakeCamera(E& e, S& s, const L& l);
void SetScreenFilter(E& e, S& s, const L& l);
void LinkParticle(E& e, S& s, const L& l);
// Kills the particle but keeps the entry, where DeleteEntry releases the entry itself.
void ReleaseParticle(E& e, S& s, const L& l);
void MoveCameraPosX(E& e, S& s, const L& l);
void MoveCameraPosY(E& e, S& s, const L& l);
void MoveCameraPosZ(E& e, S& s, const L& l);
void MoveCameraPos(E& e, S& s, const L& l);
void CreateAvatar(E& e, S& s, const L& l);
void DeleteAvatar(E& e, S& s, const L& l);
void SetAvatarBase(E& e, S& s, const L& l);
void SetAvatarMask(E& e, S& s, const L& l);
void AddAvatarOption(E& e, S& s, const L& l);
void DeleteAvatarOption(E& e, S& s, const L& l);
void SetAvatarReverse(E& e, S& s, const L& l);
void AddAvatarFlag(E& e, S& s, const L& l);
void DeleteAvatarFlag(E& e, S& s, const L& l);
void SetAvatarPriority(E& e, S& s, const L& l);
void FadeIn(E& e, S& s, const L& l);
void FadeOut(E& e, S& s, const L& l);
void SetFadeFrames(E& e, S& s, const L& l);
void SetFadeType(E& e, S& s, const L& l);
void CommonSound(E& e, S& s, const L& l);
void SoundEffect(E& e, S& s, const L& l);
void BackgroundSound(E& e, S& s, const L& l);
void Music(E& e, S& s, const L& l);
void Voice(E& e, S& s, const L& l);
void StopCommonSounds(E& e, S& s, const L& l);
void StopBackgroundSounds(E& e, S& s, const L& l);
void StopMusic(E& e, S& s, const L& l);
void StopVoices(E& e, S& s, const L& l);
void FadeVoice(E& e, S& s, const L& l);
void FadeCommonSounds(E& e, S& s, const L& l);
void FadeBackgroundSounds(E& e, S& s, const L& l);
void FadeMusic(E& e, S& s, const L& l);
void MovieStart(E& e, S& s, const L& l);
void MovieStop(E& e, S& s, const L& l);
void WaitMovieFinish(E& e, S& s, const L& l);
void SetMovieText(E& e, S& s, const L& l);
void SetMovieTextPosition(E& e, S& s, const L& l);
void OpenSpecialPicture(E& e, S& s, const L& l);
void OpenAvatarAwards(E& e, S& s, const L& l);

}  // namespace story_cmd
