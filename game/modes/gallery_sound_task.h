// The gallery's sound page: a menu of ten rows (the tenth, interviews, hidden until its
// flag is set) picking a music track and its repeat, a fighter's battle voice or sound
// effect, a common effect or voice, and playing it through the six players. Decide on a
// row loads the player's pack (a wait screen covers a read under way; the page cannot be
// left then) and plays the cue; decide on the music that repeats, or on the interview
// that plays, stops it instead. Created by the gallery scene, inactive until it switches
// to the page.
#pragma once
#include <cstdint>
#include <memory>

#include "game/modes/gallery_sound_players.h"
#include "game/modes/gallery_task_base.h"

class SoundTask : public Gallery::TaskBase {
 public:
  enum : int32_t { kEnter = 0, kRun = 1, kLeave = 2 };
  enum Row : int32_t {
    kTrack, kRepeat, kFighter, kLanguage, kVoiceType, kVoice, kFighterEffect, kCommonEffect, kCommonVoice,
    kInterview, kRows
  };
  static constexpr int32_t kTrail = 8;
  static constexpr uint32_t kFirstSlot = 271;

  ~SoundTask() override;
  // Banks, records and players; answers 1.
  bool Init();

  void Update() override;
  void Draw() override;
  void Release() override;
  uint32_t GetShown() const override { return shown; }
  void SetShown(uint32_t value) override { shown = value; }
  // Not while a pack is being read.
  bool CanLeave() const override;
  void Activate() override;
  void Deactivate() override { state = kLeave; }
  bool IsActive() const override { return state != kLeave; }

  // Steps the row's value by delta (clamped to -1..1) to the next acceptable value.
  void StepValue(int32_t row, int32_t delta);
  // Rows shown: 9, or 10 with the interview row.
  int32_t RowCount() const { return secretRow ? kRows : kRows - 1; }
  // The text of the row's value as drawn ("%02d", a text key, "-").
  void ValueText(int32_t row, char* text, uint32_t size) const;

  float menuAlpha = 0.0f;
  float waitAlpha = 0.0f;
  int32_t row = 0;
  int32_t values[kRows] = {};
  float leftFlash[kRows] = {};
  float rightFlash[kRows] = {};
  uint32_t secretRow = 0;
  float trailY[kTrail] = {};
  float trailAlpha[kTrail] = {};
  int32_t pulse = 0;
  std::unique_ptr<SoundPlayer> players[SoundPlayer::kKinds];
  GalleryPackRecord records[SoundPlayer::kKinds];
  int32_t pendingPlayer = 0;
  int32_t pendingCue = 0;
  int32_t loadState = 0;  // 0 taking input, 1 waiting for a pack
  int32_t waitFrames = 0;

 private:
  void Enter();
  void Run();
  void Leave();
  void Input();
  void Decide();
  // Plays the pending cue once its player has its pack.
  void LoadStep();
  void MoveCursor();
  void SetTips() const;
  int32_t ValueCount(int32_t row) const;
  bool Acceptable(int32_t row, int32_t value) const;
  // The row's music track or interview is what its player holds and it plays.
  bool SelectedTrackPlays() const;
  bool SelectedInterviewPlays() const;
};

// A new sound page, or null when it cannot be set up.
SoundTask* CreateSoundTask();
