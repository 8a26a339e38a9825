// The sound page's players: each owns a pack record (a preloaded-file slot, the read under
// way and a sound bank filled from the pack) and plays one cue of its bank on its own
// channel. Load names the pack for the arguments (a pack already held is not read again),
// IsLoaded finishes the read and fills the bank, Play starts a cue. The common effects
// and common voices use the system banks and load nothing. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct GalleryPackRecord {
  static constexpr uint32_t kNoRequest = 0xFFFFFFFFu;

  // Queues the pack "data/" + directory + file into the slot unless it is held already or
  // a name is empty; a pack the data folder lacks leaves the slot empty and loaded.
  void Request(const std::string& directory, const std::string& file);

  uint32_t fileSlot = 0;
  uint32_t fileRequest = kNoRequest;
  std::string directory;
  std::string file;
  uint32_t pending = 0;
  uint32_t loaded = 0;
  uint32_t channel = 0;  // the player list
  uint32_t bank = 0;     // index in the sound bank table
};

class SoundPlayer {
 public:
  static constexpr uint32_t kNone = 0x7FFFFFFFu;
  // Kinds, also the player's index in the sound task.
  enum Kind : int32_t { kBGM, kCharaVoice, kCharaSE, kCommonSE, kCommonVoice, kSecretVoice, kKinds };

  static std::unique_ptr<SoundPlayer> Create(Kind kind, GalleryPackRecord* record);
  explicit SoundPlayer(GalleryPackRecord* owner) : record(owner) {}
  virtual ~SoundPlayer() = default;

  virtual void Update() {}
  // Up to three arguments, by kind: (track, repeat), (fighter, type, language), (fighter),
  // none, none, (interview).
  virtual void Load(int32_t, int32_t, int32_t) {}
  virtual void SetOption(int32_t) {}
  virtual bool IsLoaded();
  virtual void Unload();
  virtual void Play(int32_t cue);
  virtual int32_t GetCount() const { return 0; }
  virtual bool IsPlaying() const;
  virtual void Stop();

  uint32_t voice = kNone;  // the player of the channel that plays
  GalleryPackRecord* record;
  int32_t current = int32_t(kNone);

 protected:
  // Plays sound `cue` of the bank with the play flags; the voice is kept.
  void PlayFrom(uint32_t bank, int32_t cue, uint32_t flags);
};

class BGMPlayer : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;
  void Update() override;
  void Load(int32_t track, int32_t repeat, int32_t) override;
  void SetOption(int32_t value) override { repeat = value; }
  void Play(int32_t cue) override;
  int32_t GetCount() const override;
  bool IsPlaying() const override;
  void Stop() override;

  int32_t repeat = 0;  // 0 Off, 1 One
};

class CharaVoicePlayer : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;
  void Load(int32_t fighter, int32_t type, int32_t language) override;
};

class CharaSESoundPlayer : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;
  void Load(int32_t fighter, int32_t, int32_t) override;
};

class CommonSEPlayer : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;
  bool IsLoaded() override { return true; }
  void Unload() override {}
  void Play(int32_t cue) override;
  int32_t GetCount() const override;
};

class CommonVoicePlayer : public SoundPlayer {
 public:
  static constexpr int32_t kCapacity = 128;
  explicit CommonVoicePlayer(GalleryPackRecord* owner);
  bool IsLoaded() override { return true; }
  void Unload() override {}
  void Play(int32_t n) override;
  int32_t GetCount() const override { return count; }

  int32_t voices[kCapacity] = {};
  int32_t count = 0;
};

class SecretVoicePlayer : public SoundPlayer {
 public:
  using SoundPlayer::SoundPlayer;
  void Load(int32_t interview, int32_t, int32_t) override;
  void Play(int32_t) override { PlayFrom(record->bank, 0, 0); }
  int32_t GetCount() const override { return 14; }
};
