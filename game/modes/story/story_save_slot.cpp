// Story save slots: the whole story state of a run copied into and out of a slot of the live
// save block, and the save point's dialog that picks the slot. A slot comes from the save
// file, so every word LoadSlot takes is checked against this story before anything changes.
#include "game/modes/story/story_save_slot.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/refusal_log.h"
#include "engine/core/timer.h"
#include "game/framework/game_work.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/story/speaker_codes.h"

namespace {

// The backlog goes in and out of a slot as raw bytes, so it must be trivially copyable and fill
// the reserved bytes exactly. A change to its size stops the build here instead of making old
// slots read as something else.
static_assert(sizeof(AdvBacklog) == StorySaveSlot::kBacklogBytes && std::is_trivially_copyable_v<AdvBacklog>);
static_assert(GAME_CEventScriptBase::kSavedBytes == StorySaveSlot::kEventBytes);
static_assert(sizeof(AdvPackNames) == sizeof(StorySaveSlot::packNames));

// A save runs kAsk, kAsking, kPick, then kOverwrite if the slot is used, kWriting and kDone.
// InitScene stores a plain 1, which is kPending, so renumbering these must be matched there.
// UpdateSavePoint leaves kPending and kDone as they are; the dialog begins when saveState becomes
// kAsk.
enum SaveState : uint32_t { kIdle = 0, kPending = 1, kAsk = 2, kAsking = 3, kPick = 4, kOverwrite = 5, kWriting = 6,
                            kDone = 7 };
constexpr uint32_t kSlotKeyUp = 7, kSlotKeyDown = 8, kSlotKeyCancel = 2;
constexpr uint32_t kSlotAnswerYes = 1;
constexpr uint32_t kWindowTypes = 5;
constexpr uint32_t kSlotKeyContextMenu = 0, kSlotKeyContextStory = 7;
constexpr uint32_t kSlotLayer = 104;
constexpr uint32_t kSlotFadeInFrames = 15;

GAME_CStoryScript& StoryEngine() { return GAME_CEventManager::GetInstance()->storyEngine; }

// Returns as soon as the question is open. The answer is read in a later call of UpdateSavePoint,
// from the same window 0 once it has closed.
void AskYesNo(const char* text) {
  GAME_CMessageBoxParam request;
  request.Init();
  MsgWindow_SetYesNo(&request);
  request.text.Assign(text);
  MsgWindow_Open(GetMessageWindow(0), request);
}

// Searches no further than the field itself, so a name that fills its field without a zero is
// reported rather than read past its end.
bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

bool SpeakerFits(int32_t speaker) { return speaker >= 0 && speaker < kSpeakerCodeCount; }

// Why the slot does not fit the running story, or null when it does.
const char* SlotFault(const StorySaveSlot& slot, const AdvBacklog& backlog, const GAME_CEventSlot* events,
                      uint32_t lines) {
  // The line count stands for the identity of the script. A slot with 0 here skips this test, but
  // its event lines are still held to the running script below.
  if (slot.scriptLines != 0 && slot.scriptLines != lines) return "was saved with another story script";
  if (slot.bgmPackCount > AdvPackNames::kBgmPacks) return "names more than 10 music packs";
  if (slot.avatarCount > StorySaveSlot::kAvatars) return "registers more than 15 portrait packs";
  if (slot.windowShown > 1 || slot.windowType > kWindowTypes) return "holds a message window that does not exist";
  for (const auto& name : slot.packNames)
    if (!Terminated(name, sizeof name)) return "holds a pack name without an end";
  // The name is tested in all 15 records because LoadSlot copies all 15. Speakers are tested only
  // in the registered ones, since the rest may hold anything.
  for (uint32_t i = 0; i < StorySaveSlot::kAvatars; ++i) {
    const StorySlotAvatar& a = slot.avatars[i];
    if (!Terminated(a.packName, sizeof a.packName)) return "holds a portrait pack name without an end";
    if (i >= slot.avatarCount) continue;
    if (!SpeakerFits(a.mainSpeaker) || a.altCount > Adv_CAvatarInfo::kMaxAlternates) return "holds a portrait of no speaker";
    // altCount has passed its limit just above, which keeps this walk inside the alternates.
    for (uint32_t k = 0; k < a.altCount; ++k)
      if (!SpeakerFits(a.altSpeakers[k])) return "holds a portrait of no speaker";
  }
  if (backlog.head >= AdvBacklog::kEntries || backlog.tail >= AdvBacklog::kEntries) return "holds a backlog outside its ring";
  // Every entry of the ring is tested, including those outside head and tail. A text or name of -1
  // is accepted, and the unsigned comparison also turns down a negative speaker.
  for (uint32_t i = 0; i < AdvBacklog::kEntries; ++i)
    if (backlog.text[i] < -1 || backlog.name[i] < -1 || backlog.layout[i].speaker >= uint32_t(kSpeakerCodeCount))
      return "holds a backlog entry of no text";
  for (int32_t s = 0; s < GAME_CEventScriptBase::kSlots; ++s) {
    const GAME_CEventSlot& e = events[s];
    if (!Terminated(e.name.text, sizeof e.name.text)) return "holds an event name without an end";
    // These counts are tested for inactive events too, because LoadSlots receives the whole array.
    if (e.depth > GAME_CEventSlot::kStack || e.childCount > GAME_CEventSlot::kChildren ||
        e.objectCount > GAME_CEventSlot::kObjects)
      return "holds an event deeper than its stack";
    for (int32_t child : e.children)
      if (child < -1 || child >= GAME_CEventScriptBase::kSlots) return "holds an event of a slot that does not exist";
    if (!e.active) continue;
    // Line numbers start at 0: with a script of 100 lines, 99 is accepted and 100 is refused.
    // Inactive events are let through with any line.
    if (e.line >= lines) return "holds an event past the script's end";
    // The depth was bounded above, so only the used part of the return stack is read.
    for (uint32_t d = 0; d < e.depth; ++d)
      if (e.returnStack[d] >= lines) return "holds an event past the script's end";
  }
  return nullptr;
}

// Each fault text is worded to complete the logged sentence after the slot number. This only
// reports: it changes no story state, and LoadSlot returns 0 after it.
void Refuse(uint32_t index, const char* why) {
  VX_LogRefusal(kSaveShownPath, "story slot %u %s; it is not loaded", index, why);
  GAME_CMessageBoxParam request;
  request.Init();
  MsgWindow_SetOK(&request);
  request.text.Assign("STRPOP_STORYSLOT_BROKEN");
  MsgWindow_Open(GetMessageWindow(0), request);
}

// The result points into the live block and is no copy, so writing through it changes what the
// next save stores. A slot takes 32796 words, or 131184 bytes, so slot 2 begins 262368 bytes after
// kSaveStorySlots.
StorySaveSlot* SlotInBlock(uint32_t index) {
  CSaveDataBlock* block = CSaveDataManager::GetSaveData();
  return reinterpret_cast<StorySaveSlot*>(block->At(StorySlotOffset(index), kSaveStorySlotSize));
}

// The slot is filled before the save is requested, so that the request finds the new state in the
// block. The request does not wait for the write; kWriting does that.
void WriteAndSave(GAME_CAdvModeInfo& story) {
  story.SaveSlot(story.saveSlot);
  CSaveSequence::GetInstance()->RequestSave();
}

}  // namespace

// Overwrites the slot in place without asking; the question about a used slot belongs to
// UpdateSavePoint. Returns 0 when there is no such slot, otherwise 1.
int GAME_CAdvModeInfo::SaveSlot(uint32_t index) {
  StorySaveSlot* slot = index < kSaveSlots ? SlotInBlock(index) : nullptr;
  if (!slot) return 0;
  VX_DateTime now;
  GAME_GetNow(&now);
  slot->used = 1;
  // SlotFault compares this with the running script's line count when the slot is loaded.
  slot->scriptLines = StoryEngine().LineCount();
  slot->time = uint64_t(now.time);
  slot->year = uint32_t(now.year), slot->month = uint32_t(now.month), slot->day = uint32_t(now.day);
  slot->hour = uint32_t(now.hour), slot->minute = uint32_t(now.minute), slot->second = uint32_t(now.second);
  // Clearing first and copying one byte less than the field leaves a zero at the end whatever the
  // clock text holds.
  std::memset(slot->timeText, 0, sizeof slot->timeText);
  std::memcpy(slot->timeText, now.text.text, sizeof slot->timeText - 1);
  slot->scenario = scenario;
  std::memcpy(slot->title, saveTitle.text, sizeof slot->title);
  std::memcpy(slot->localFlags, localFlags.data, sizeof slot->localFlags);
  slot->bgmPackCount = bgmPackCount;
  std::memcpy(slot->packNames, &packNames, sizeof slot->packNames);
  const Adv_CAvatarInfo& avatars = *Adv_CAvatarInfo::GetInstance();
  slot->avatarCount = avatars.packCount;
  // Copies all 15 records, registered or not; avatarCount tells which ones count.
  for (uint32_t i = 0; i < StorySaveSlot::kAvatars; ++i) {
    const AvatarPackRecord& from = avatars.packs[i];
    StorySlotAvatar& to = slot->avatars[i];
    std::memcpy(to.packName, from.packName.text, sizeof to.packName);
    to.mainSpeaker = from.mainSpeaker;
    std::memcpy(to.altSpeakers, from.altSpeakers, sizeof to.altSpeakers);
    to.altCount = from.altCount;
  }
  slot->windowShown = message.windowShown;
  slot->windowType = message.windowType;
  std::memcpy(slot->backlog, &message.backlog, sizeof slot->backlog);
  StoryEngine().SaveSlots(slot->events);
  return 1;
}

// Takes neither scenario, title nor time from the slot, so the script the slot belongs to must
// already be attached: its line count is what the saved lines are checked against. Returns 1 once
// the state is replaced, 0 after a refusal.
int GAME_CAdvModeInfo::LoadSlot(uint32_t index) {
  const StorySaveSlot* slot = index < kSaveSlots ? SlotInBlock(index) : nullptr;
  if (!slot) {
    Refuse(index, "does not exist");
    return 0;
  }
  // Checked in copies: a refused slot leaves the running story as it was.
  AdvBacklog backlog;
  // The slot holds the backlog and events as byte arrays; copying them into typed objects lets
  // SlotFault read them as what they are.
  std::memcpy(&backlog, slot->backlog, sizeof backlog);
  GAME_CEventSlot events[GAME_CEventScriptBase::kSlots];
  std::memcpy(static_cast<void*>(events), slot->events, sizeof events);
  // This is the last point of refusal. Nothing of the story has been written before it, and
  // nothing after it turns back halfway.
  if (const char* fault = SlotFault(*slot, backlog, events, StoryEngine().LineCount())) {
    Refuse(index, fault);
    return 0;
  }
  std::memcpy(localFlags.data, slot->localFlags, sizeof slot->localFlags);
  bgmPackCount = slot->bgmPackCount;
  std::memcpy(static_cast<void*>(&packNames), slot->packNames, sizeof slot->packNames);
  Adv_CAvatarInfo& avatars = *Adv_CAvatarInfo::GetInstance();
  avatars.packCount = slot->avatarCount;
  for (uint32_t i = 0; i < StorySaveSlot::kAvatars; ++i) {
    const StorySlotAvatar& from = slot->avatars[i];
    AvatarPackRecord& to = avatars.packs[i];
    to.packName.Assign(from.packName);
    to.mainSpeaker = from.mainSpeaker;
    std::memcpy(to.altSpeakers, from.altSpeakers, sizeof to.altSpeakers);
    to.altCount = from.altCount;
  }
  message.windowShown = slot->windowShown;
  message.windowType = slot->windowType;
  message.backlog = backlog;
  // Whether the backlog was open is not part of a slot, so it starts closed.
  message.backlogOpen = message.backlogView = 0;
  // The engine gets the checked copy, not the bytes in the block.
  StoryEngine().LoadSlots(events);
  return 1;
}

// Takes at most one step of the dialog per call, so it has to be called again each frame while a
// save point is running. Menu keys are switched on for kPick and handed back to the story on the
// way out of it, except while the overwrite question is up.
void GAME_CAdvModeInfo::UpdateSavePoint() {
  const MsgWindow* window = GetMessageWindow(0);
  switch (saveState) {
    case kAsk:
      AskYesNo("STRPOP_SAVECHECK");
      std::memset(tmpValueWords_, 0, sizeof tmpValueWords_);
      saveState = kAsking;
      break;
    case kAsking:
      if (MsgWindow_IsOpen(window)) break;
      // Any answer other than yes ends the save point without saving.
      if (uint32_t(MsgWindow_GetResult(window)) != kSlotAnswerYes) {
        saveState = kDone;
        break;
      }
      saveFrames = 0;
      saveState = kPick;
      GAME_SetMenuKeyContext(kSlotKeyContextMenu);
      break;
    case kPick:
      ++saveFrames;
      // The choice stops at the first and last slot instead of wrapping. The chain handles one key
      // per call, with up before down, cancel and decide.
      if (IsButtonPressed(kSlotKeyUp, 0) && saveSlot > 0) {
        --saveSlot;
        PlayMenuSE_02();
      } else if (IsButtonPressed(kSlotKeyDown, 0) && saveSlot + 1 < kSaveSlots) {
        ++saveSlot;
        PlayMenuSE_02();
      } else if (IsButtonPressed(kSlotKeyCancel, 0)) {
        PlayMenuSE_06();
        // Cancel does not leave the save point; it goes back to the first question, where a no
        // ends it.
        saveState = kAsk;
        GAME_SetMenuKeyContext(kSlotKeyContextStory);
      } else if (IsDecidePressed(0)) {
        PlayMenuSE_00();
        const StorySaveSlot* slot = SlotInBlock(saveSlot);
        // A used slot is written only after a second yes; otherwise the write starts at once.
        if (slot && slot->used) {
          AskYesNo("STRPOP_SAVEWRITECHECK");
          saveState = kOverwrite;
        } else {
          WriteAndSave(*this);
          saveState = kWriting;
          GAME_SetMenuKeyContext(kSlotKeyContextStory);
        }
      }
      break;
    case kOverwrite:
      if (MsgWindow_IsOpen(window)) break;
      if (uint32_t(MsgWindow_GetResult(window)) == kSlotAnswerYes) {
        WriteAndSave(*this);
        saveState = kWriting;
        GAME_SetMenuKeyContext(kSlotKeyContextStory);
      } else {
        // The chosen slot and saveFrames are kept, so the list comes back without fading in again.
        saveState = kPick;
        GAME_SetMenuKeyContext(kSlotKeyContextMenu);
      }
      break;
    case kWriting:
      if (!CSaveSequence::GetInstance()->IsBusy()) saveState = kDone;
      break;
    default:
      break;
  }
}

void GAME_CAdvModeInfo::DrawSaveSlots() {
  if (saveState != kPick) return;
  // Runs from 0 to 1 over 15 frames and drives both the opacity and the opening of the frame. At
  // saveFrames 3 it is 0.2, which gives a height of 170.4 from y 234.8; the middle stays at 320
  // while the height grows from 142 to 284.
  const float t = saveFrames < kSlotFadeInFrames ? float(saveFrames) / float(kSlotFadeInFrames) : 1.0f;
  const uint32_t white = WithAlpha(0xFFFFFFFFu, t);
  DrawFrameWindow(kFrameWindowGeneral, 160.0f, 320.0f - 142.0f * (t + 1.0f) / 2.0f, 960.0f, 284.0f * (t + 1.0f) / 2.0f,
                  0.5f, int32_t(kSlotLayer), white, -1, 0, 0);
  // Rows are 64 apart: for slot 2 the cursor is at y 288 and the title at 272.
  DrawMenuImage(nullptr, "select_carsol.hip", 190.0f, 160.0f + 64.0f * float(saveSlot), 900.0f * 0.9f, 64.0f * 0.9f,
                0.5f, int32_t(kSlotLayer), white, 1, 0, nullptr);
  for (uint32_t s = 0; s < kSaveSlots; ++s) {
    const StorySaveSlot* slot = SlotInBlock(s);
    // The title comes from the save file, so it is drawn only if it ends inside its field. A slot
    // that fails any of these tests shows the text for no data.
    const bool shown = slot && slot->used && slot->scenario >= 0 && Terminated(slot->title, sizeof slot->title);
    KS_SpriteDrawParam text;
    text.text = shown ? slot->title : "SVID_NoSaveData";
    text.x = 200.0f;
    text.y = 160.0f + 64.0f * float(s) - 16.0f;
    text.renderLayer = kSlotLayer;
    text.colour = white;
    DrawLocalizeText(&text);
  }
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, "STRSAVESLOT_C", VX_String32{}, 0, 0);
  UIText_SetIfOwner(GetHelpLine(), nullptr, "STRSAVESLOT", VX_String32{}, 0, 0);
}
