// The sound and language menu of the option hub: the music, voice and effect volumes
// (heard at once; a voice step also plays a short sample, at most once per 120 frames),
// the voice language and the text language. Leaving with a text language other than the
// one the resident texts were loaded in rebuilds the main menu, which reloads them.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CSoundLanguageOptionManager : public CMenuItemManager {
 public:
  enum : int32_t {
    kMusicVolume,
    kVoiceVolume,
    kEffectVolume,
    kVoiceLanguage,
    kTextLanguage,
    kOkButton,
    kDefault,
    kExit,
    kItems,
  };
  static constexpr int32_t kPriority = 3000;
  static constexpr int32_t kSampleCooldown = 120;
  static constexpr const char* kVoiceSample = "ns042.wav";

  CSoundLanguageOptionManager();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t Decide() override;
  int32_t OnValueChanged(int32_t itemIndex) override;
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  int32_t sampleCooldown = 0;

 private:
  void BuildRows();
  void ReadValues();
};

CSoundLanguageOptionManager* GetSoundLanguageOptionManager();
