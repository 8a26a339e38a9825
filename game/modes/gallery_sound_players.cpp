/*
 * Plays the sound page's tracks, effects and voices through one player class per kind. For kinds
 * with their own pack, Load clears the bank and asks the shared record for a file, IsLoaded is
 * polled until the read is done and fills the bank, and Play then starts a cue by index. The
 * common effects and voices use banks that are already routed and need no read. The number of the
 * started voice is kept so that IsPlaying and Stop can find it again.
 */
#include "game/modes/gallery_sound_players.h"

#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_request.h"
#include "game/framework/music_table.h"
#include "game/framework/sound_routing.h"
#include "game/modes/gallery_sound_tables.h"
#include "game/modes/gallery_task_base.h"
#include "game/ui/match_screen_files.h"

namespace {

// The music's routing: kind 0 of the system owner, the scene's music bank on entry 4.
constexpr uint32_t kPlayerMusicKind = 0;
constexpr uint32_t kPlayerSceneMusicBank = 4;
constexpr uint32_t kPlayerCommonEffectBank = 0, kPlayerCommonVoiceBank = 1;

// Gives both the bank and, through index, its number, which PlayFrom needs. Null means the entry
// is not routed or has no bank.
VX_CSoundList* GalleryRoutedBank(uint32_t entry, uint32_t* index) {
  return GetSoundRoutingEntry(GetSoundRouting(), index, entry) ? VX_SoundBankTable::Get().Get(*index) : nullptr;
}

}  // namespace

void GalleryPackRecord::Request(const std::string& folder, const std::string& name) {
  // Asking again for the pack already in the record reads nothing; the next IsLoaded refills the
  // bank from the slot.
  if (folder.empty() || name.empty() || (folder == directory && name == file)) return;
  GAME_GetFileSlotTable()->Free(fileSlot);
  const int32_t request = match_files::LoadIntoSlot(fileSlot, ("data/" + folder + name).c_str());
  directory = folder;
  file = name;
  // A missing pack has been logged; its empty slot plays nothing.
  pending = request != match_files::kNoRequest;
  loaded = !pending;
  fileRequest = pending ? uint32_t(request) : kNoRequest;
}

std::unique_ptr<SoundPlayer> SoundPlayer::Create(Kind kind, GalleryPackRecord* record) {
  switch (kind) {
    case kBGM:
      return std::make_unique<BGMPlayer>(record);
    case kCharaVoice:
      return std::make_unique<CharaVoicePlayer>(record);
    case kCharaSE:
      return std::make_unique<CharaSESoundPlayer>(record);
    case kCommonSE:
      return std::make_unique<CommonSEPlayer>(record);
    case kCommonVoice:
      return std::make_unique<CommonVoicePlayer>(record);
    case kSecretVoice:
      return std::make_unique<SecretVoicePlayer>(record);
    default:
      return nullptr;
  }
}

// More than a query: it finishes the pending read, then fills the bank. The filling is not tied to
// the read, because Load empties the bank even when Request keeps the pack already in the slot.
bool SoundPlayer::IsLoaded() {
  GalleryPackRecord& r = *record;
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  if (r.pending) {
    // A failed read has raised the file error; the page waits for the mode controller.
    if (!VX_FileRequest::IsDone(queue, r.fileRequest) || VX_FileRequest::IsFailed(queue, r.fileRequest)) return false;
    VX_FileRequest::Release(queue, r.fileRequest);
    // Cleared so that the request is released and the slot unpacked once per read, however often
    // the page polls.
    r.pending = 0;
    r.loaded = 1;
    r.fileRequest = GalleryPackRecord::kNoRequest;
    match_files::UnpackSlot(r.fileSlot);
  }
  VX_CSoundList* bank = VX_SoundBankTable::Get().Get(r.bank);
  // Without a bank there is nothing to fill, and answering true keeps the page from waiting
  // forever.
  if (!bank) return true;
  const VX_PacArchive pack = match_files::SlotArchive(r.fileSlot);
  bank->Reserve(pack.GetCount());
  VX_CSoundFactory factory;
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    uint32_t at = 0;
    bank->AddSound(&factory, pack.GetName(i), &at);
    if (VX_CSound* sound = bank->GetSound(at)) {
      sound->data = pack.GetData(i);
      sound->size = pack.GetSize(i);
    }
  }
  return true;
}

// The bank's sounds take their data from the pack in the slot, so the Load methods call this
// before Request frees that slot.
void SoundPlayer::Unload() {
  if (VX_CSoundList* bank = VX_SoundBankTable::Get().Get(record->bank)) bank->Clear();
}

void SoundPlayer::Play(int32_t cue) { PlayFrom(record->bank, cue, 0); }

void SoundPlayer::PlayFrom(uint32_t bank, int32_t cue, uint32_t flags) {
  uint32_t player = 0;
  // The sign is tested before the cast, which would turn -1 into index 4294967295. A cue that does
  // not start leaves voice at kNone.
  const bool started = cue >= 0 && VX_Sound::PlayByIndex(bank, uint32_t(cue), &record->channel, &player, 1, flags);
  voice = started ? player : kNone;
}

// A voice number stays set after its sound has run out, so the player's state decides.
bool SoundPlayer::IsPlaying() const {
  const VX_CSoundPlayerList* list = VX_SoundPlayerTable::Get().GetList(record->channel);
  VX_CSoundPlayer* player = list && voice != kNone ? list->GetSound(voice) : nullptr;
  return player && player->GetState() != VX_CSoundPlayer::kIdle;
}

void SoundPlayer::Stop() {
  const VX_CSoundPlayerList* list = VX_SoundPlayerTable::Get().GetList(record->channel);
  if (VX_CSoundPlayer* player = list && voice != kNone ? list->GetSound(voice) : nullptr) player->Stop();
  voice = kNone;
}

// Acts only once a started track has run out: repeat 1 starts cue 0 again, anything else forgets
// the voice so later frames return at once. Nothing restarts while the music is suspended.
void BGMPlayer::Update() {
  if (voice == kNone || Gallery::IsBgmSuspended() || SoundPlayer::IsPlaying()) return;
  if (repeat == 1)
    Play(0);
  else
    voice = kNone;
}

void BGMPlayer::Load(int32_t track, int32_t repeatSetting, int32_t) {
  StopSoundCue(kSoundOwnerSystem, kPlayerMusicKind);
  Unload();
  // With the old voice kept, Update would find it silent and, on repeat, start cue 0 before the
  // new pack is in the bank.
  voice = kNone;
  current = track;
  repeat = repeatSetting;
  const char* file = GAME_MusicTable(track);
  record->Request("sound/bgm/", file ? file : "");
}

// Music plays once; Update starts it again when the repeat setting asks.
void BGMPlayer::Play(int32_t cue) { PlayFrom(record->bank, cue, kSoundPlayNoLoop); }

int32_t BGMPlayer::GetCount() const {
  uint32_t index = 0;
  const VX_CSoundList* bank = GalleryRoutedBank(kPlayerSceneMusicBank, &index);
  return bank ? int32_t(bank->GetCount()) : 0;
}

// Answers false for a track that plays only once, even while it sounds. Update therefore asks
// SoundPlayer::IsPlaying instead.
bool BGMPlayer::IsPlaying() const { return repeat == 1 && !Gallery::IsBgmSuspended() && SoundPlayer::IsPlaying(); }

// Clears repeat as well, so a later Play runs once unless repeat is set again.
void BGMPlayer::Stop() {
  SoundPlayer::Stop();
  repeat = 0;
}

// Language 1 takes the pack from voice_eng, every other value from voice.
void CharaVoicePlayer::Load(int32_t fighter, int32_t type, int32_t language) {
  Unload();
  record->Request(language == 1 ? "sound/voice_eng/" : "sound/voice/", GalleryVoicePack(fighter, type));
}

void CharaSESoundPlayer::Load(int32_t fighter, int32_t, int32_t) {
  Unload();
  char code[3];
  match_files::FighterCode(fighter, code);
  // A fighter code of "ab" gives the file data/sound/se/seab.pac.
  record->Request("sound/se/", std::string("se") + code + ".pac");
}

// The sound comes from the shared routed bank; the record supplies only the channel.
void CommonSEPlayer::Play(int32_t cue) {
  uint32_t bank = 0;
  if (GalleryRoutedBank(kPlayerCommonEffectBank, &bank)) PlayFrom(bank, cue, 0);
}

int32_t CommonSEPlayer::GetCount() const {
  uint32_t index = 0;
  const VX_CSoundList* bank = GalleryRoutedBank(kPlayerCommonEffectBank, &index);
  return bank ? int32_t(bank->GetCount()) : 0;
}

// The list is built once, from the bank's size at construction; sounds added to the bank later do
// not appear in it.
CommonVoicePlayer::CommonVoicePlayer(GalleryPackRecord* owner) : SoundPlayer(owner) {
  uint32_t index = 0;
  const VX_CSoundList* bank = GalleryRoutedBank(kPlayerCommonVoiceBank, &index);
  count = ListGalleryCommonVoices(bank ? bank->GetCount() : 0, voices, kCapacity);
}

// Here n is a place in the list, not a cue: if voices[2] holds 7, Play(2) starts cue 7.
void CommonVoicePlayer::Play(int32_t n) {
  uint32_t bank = 0;
  if (n >= 0 && n < count && GalleryRoutedBank(kPlayerCommonVoiceBank, &bank)) PlayFrom(bank, voices[n], 0);
}

void SecretVoicePlayer::Load(int32_t interview, int32_t, int32_t) {
  Unload();
  // The old voice belonged to the bank just cleared, so IsPlaying must not look it up again.
  voice = kNone;
  current = interview;
  record->Request("sound/interview/", GalleryInterviewPack(interview));
}
