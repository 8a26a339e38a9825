// Story commands that fade the screen, play and fade sounds, music and voices, start and
// stop story movies with their subtitles and unlock gallery items and awards. Sounds that
// cannot be routed or played are skipped.
#include <cstdio>
#include <cstring>

#include "engine/platform/sound_request.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/speaker_codes.h"
#include "game/modes/story/story_stage_handlers.h"

namespace story_cmd {
namespace {

constexpr int32_t kDefaultFadeFrames = 30;
constexpr uint32_t kSystemSounds = 2, kMusicKind = 0, kCommonKind = 2, kBackgroundKind = 8, kEffectKind = 10;
constexpr uint32_t kBackgroundBank = 11, kBackgroundList = 22;
constexpr uint32_t kSpecialPictures = 206;
constexpr int32_t kAvatarAwardFlags = 350, kAvatarAwardScenarios = 14;
constexpr uint32_t kAllPortraitsAward = 3, kPortraitAward = 2;


// Mode 1 gives flag 2, mode 2 gives flag 4, and any other mode gives none.
uint32_t PlayFlags(int32_t mode) { return mode == 1 ? 2 : mode == 2 ? 4 : 0; }

// The script's name with an extension, at most 31 characters in all.
VX_String32 WithExtension(E& e, uint32_t id, const char* extension) {
  VX_String32 name;
  const char* stem = e.GetString(id);
  // A missing string counts as empty. A stem too long for the buffer loses its end, and the
  // extension is the first to go.
  std::snprintf(name.text, sizeof name.text, "%s%s", stem ? stem : "", extension);
  return name;
}

// A started wait counts down; the command ends when it runs out.
void CountDown(S& s) {
  // The lower bound keeps the decrement from overflowing. A wait of 30 ends on the 30th run after
  // the one that started it.
  if (s.waitCounter > INT32_MIN) --s.waitCounter;
  if (s.waitCounter < 1) s.waiting = 0;
}

// The gallery item a story movie unlocks, -1 for other names.
int32_t MovieGalleryItem(const char* name) {
  struct Series {
    const char* prefix;
    int32_t first, count;
  };
  // Each series covers a run of gallery items: "ks15story00" to "ks15story12" are 364 to 376, and
  // "ksvlstory00" to "ksvlstory04" are 377 to 381.
  static constexpr Series kSeries[] = {{"ks15story", 364, 13}, {"ksvlstory", 377, 5}};
  for (const Series& series : kSeries) {
    const size_t n = std::strlen(series.prefix);
    if (std::strncmp(name, series.prefix, n) != 0) continue;
    const char* digits = name + n;
    // Requires exactly two digits and then the end of the name. The tests stop at the first
    // mismatch, so a short name is not read past its zero.
    if (digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9' || digits[2]) continue;
    const int32_t number = (digits[0] - '0') * 10 + (digits[1] - '0');
    if (number < series.count) return series.first + number;
  }
  return -1;
}

}  // namespace

// The first run starts the fade and waits as many frames as it lasts. It also puts the length back
// to 30 and the type to 0, so what SetFadeFrames and SetFadeType set holds until the next fade in.
void FadeIn(E&, S& s, const L&) {
  if (s.waiting) return CountDown(s);
  GAME_CAdvModeInfo& story = Story();
  const int32_t f = story.fadeFrames;
  GAME_FadeBackAll(f < 1 ? kDefaultFadeFrames : f);
  story.fadeFrames = kDefaultFadeFrames;
  story.fadeType = 0;
  s.waitCounter = f > 0 ? f : kDefaultFadeFrames;
  s.waiting = 1;
}

// Leaves the fade length and type as they are, so a following fade in uses the same length. A
// length below 1 counts as 30.
void FadeOut(E&, S& s, const L&) {
  if (s.waiting) return CountDown(s);
  const GAME_CAdvModeInfo& story = Story();
  const int32_t f = story.fadeFrames > 0 ? story.fadeFrames : kDefaultFadeFrames;
  if (story.fadeType == 1)
    GAME_FadeOutLayer1(f);
  else
    GAME_FadeOut(f);
  s.waitCounter = f;
  s.waiting = 1;
}

void SetFadeFrames(E&, S&, const L& l) { Story().fadeFrames = l.Int(1); }
void SetFadeType(E&, S&, const L& l) { Story().fadeType = l.Int(1); }

void CommonSound(E& e, S&, const L& l) {
  PlaySoundCue(kSystemSounds, kCommonKind, WithExtension(e, l.Word(1), ".wav").text, nullptr, nullptr,
               PlayFlags(l.Int(2)));
}
void SoundEffect(E& e, S&, const L& l) {
  PlaySoundCue(kSystemSounds, kEffectKind, WithExtension(e, l.Word(1), ".wav").text, nullptr, nullptr,
               PlayFlags(l.Int(2)));
}
void BackgroundSound(E& e, S&, const L& l) {
  uint32_t bank = 0, list = 0;
  GAME_CSoundRouting* routing = GetSoundRouting();
  // Playing needs both the bank and the list; if either lookup fails, the sound is skipped.
  if (!GetSoundRoutingEntry(routing, &bank, kBackgroundBank) || !GetSoundRoutingEntry(routing, &list, kBackgroundList))
    return;
  VX_Sound::Play(bank, WithExtension(e, l.Word(1), ".wav"), &list, nullptr, 1, PlayFlags(l.Int(2)));
}
void Music(E& e, S&, const L& l) {
  PlaySoundBank4(WithExtension(e, l.Word(1), ".ogg"), nullptr, nullptr, PlayFlags(l.Int(2)));
}

void Voice(E& e, S&, const L& l) {
  const int32_t channel = l.Int(2), speaker = l.Int(3);
  // Tested before anything changes, so a bad channel or a speaker whose voice is off leaves the
  // channel's current voice and lip data alone.
  if (channel < 0 || channel >= int32_t(GAME_CAdvModeInfo::kVoiceChannels) || !IsSpeakerVoiceOn(speaker)) return;
  GAME_CAdvModeInfo& story = Story();
  story.PlayVoiceFile(WithExtension(e, l.Word(1), ".wav").text, uint32_t(channel));
  story.voiceSpeaker[channel] = speaker;
  // The lip data is looked up by the voice's own name with another extension, and kept per channel
  // beside the speaker.
  story.voiceLip[channel] = story.FindLipIndex(WithExtension(e, l.Word(1), ".lip").text);
}

void StopCommonSounds(E&, S&, const L&) { StopSoundCue(kSystemSounds, kCommonKind); }
void StopBackgroundSounds(E&, S&, const L&) { StopSoundCue(kSystemSounds, kBackgroundKind); }
void StopMusic(E&, S&, const L&) { StopSoundEntry12(); }
void StopVoices(E&, S&, const L&) { Story().StopVoices(); }
void FadeVoice(E&, S&, const L& l) { Story().FadeVoice(l.Word(1), l.Word(2), l.Word(3)); }
void FadeCommonSounds(E&, S&, const L& l) { FadeSoundCue(kSystemSounds, kCommonKind, l.Word(1), l.Word(2)); }
void FadeBackgroundSounds(E&, S&, const L& l) { FadeSoundCue(kSystemSounds, kBackgroundKind, l.Word(1), l.Word(2)); }
void FadeMusic(E&, S&, const L& l) { FadeSoundCue(kSystemSounds, kMusicKind, l.Word(1), l.Word(2)); }

// The first run sets up the movie and asks for a new scene; later runs wait until that scene opens
// the keys. An argument below 1 does nothing and does not wait.
void MovieStart(E& e, S& s, const L& l) {
  if (l.Int(1) < 1) return;
  GAME_CAdvModeInfo& story = Story();
  if (s.waiting) {
    if (story.inputEnabled) s.waiting = 0;
    return;
  }
  story.movieName.Assign(e.GetString(l.Word(1)));
  // Each movie starts with the subtitles back at this place, so SetMovieTextPosition has to follow
  // the start of the movie it is meant for.
  story.movieTextPos = {640.0f, 384.0f};
  story.moviePending = 1;
  // The same request as kRequestScene of the scene commands. moviePending is set before it, so the
  // next scene can tell that a movie is due.
  story.sceneRequest = 17;
  story.inputEnabled = 0;
  s.waiting = 1;
  // Reached on the first run only, so the gallery item is marked when the movie is requested, not
  // when it ends.
  const int32_t item = MovieGalleryItem(story.movieName.text);
  if (item >= 0) CSaveDataManager::GetInstance()->MarkSeen(item);
}

// Goes through the same scene change as MovieStart, but with moviePending cleared.
void MovieStop(E&, S& s, const L&) {
  GAME_CAdvModeInfo& story = Story();
  if (s.waiting) {
    if (story.inputEnabled) s.waiting = 0;
    return;
  }
  story.moviePending = 0;
  story.sceneRequest = 17;
  story.inputEnabled = 0;
  s.waiting = 1;
}

// The first run only starts the wait, so the command takes at least two runs even when no movie is
// pending.
void WaitMovieFinish(E&, S& s, const L&) {
  const GAME_CAdvModeInfo& story = Story();
  if (!s.waiting) {
    s.waiting = 1;
    return;
  }
  if (story.inputEnabled && !story.moviePending) s.waiting = 0;
}

void SetMovieText(E& e, S& s, const L& l) {
  GAME_CAdvModeInfo& story = Story();
  // A text id of 0 or less hides the subtitle and keeps the last key.
  if (l.Int(1) <= 0) {
    story.movieText = 0;
    return;
  }
  story.movieTextKey.Assign(e.GetString(l.Word(1)));
  story.movieText = 1;
  story.message.ShowMessage(story.movieTextKey.text, 0, s.line, 0);
}

void SetMovieTextPosition(E&, S&, const L& l) { Story().movieTextPos = {float(l.Int(1)), float(l.Int(2))}; }

void OpenSpecialPicture(E&, S&, const L& l) {
  // Picture numbers are offset into the gallery items: picture 3 marks item 209.
  CSaveDataManager::GetInstance()->MarkSeen(l.Int(1) + int32_t(kSpecialPictures));
}

void OpenAvatarAwards(E&, S&, const L& l) {
  GAME_CAdvModeInfo& story = Story();
  AchievementManager* awards = GetAchievementManager();
  switch (l.Int(1)) {
    case 0: awards->AddScriptUnlock(kPortraitAward); return;
    case 1: {
      // Scenarios 0 to 13 use flags 350 to 363. A scenario outside that range sets no flag but
      // still goes on to the check below.
      if (story.scenario >= 0 && story.scenario < kAvatarAwardScenarios)
        story.commonFlags.data[kAvatarAwardFlags + story.scenario] = 1;
      // The award is given only when all 14 flags are set; the first one missing ends the command.
      for (int32_t k = 0; k < kAvatarAwardScenarios; ++k)
        if (!story.commonFlags.data[kAvatarAwardFlags + k]) return;
      awards->AddScriptUnlock(kAllPortraitsAward);
      return;
    }
    default: return;
  }
}

}  // namespace story_cmd
