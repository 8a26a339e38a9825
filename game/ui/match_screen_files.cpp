/*
 * Carries a match screen's packs from disk to the scene layer. A pack is queued into a file slot,
 * polled until its request finishes, unpacked in place and then viewed as an archive, from which
 * images, the layout script and the stage are made. The steps share the file slot table and the
 * ETC manager and must run in that order. A failed load or unpack frees the slot, so later steps
 * see an empty archive instead of an error.
 */
#include "game/ui/match_screen_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Scene/Battle/bg_manager.h"
#include "engine/core/file_request.h"
#include "engine/core/name_buffer.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "engine/core/text_table.h"
#include "game/framework/roster.h"
#include "game/framework/scene_resources.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"

namespace match_files {

// The checks run in order and stop at the first failure: the size must be known before the slot
// can be stored, and the slot must exist before the read can target its buffer. The read finishes
// later, so the slot has to stay in place until IsLoaded answers 1.
int32_t LoadIntoSlot(uint32_t slot, const char* path) {
  const uint32_t size = GetPackedFileSize(path, 0);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t index = 0;
  if (!size || !slots->Store(slot, size) || !LoadPackedFileAsync(slots->GetBuffer(slot), path, 0, size, 0, &index)) {
    VX_LogRefusal(path, "cannot be found; the screen goes on without it");
    slots->Free(slot);
    return kNoRequest;
  }
  return int32_t(index);
}

// The negative test comes first because kNoRequest cast to unsigned would be a huge request index.
int IsLoaded(int32_t request) {
  return request < 0 || VX_FileRequest::IsDone(VX_FileRequestQueue::Get(), uint32_t(request));
}

void UnpackSlot(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // A plain archive is used as it is.
  if (!GAME_IsPacked(slots->GetBuffer(slot), slots->GetSize(slot)) || GAME_UnpackFileSlot(slot)) return;
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  // The file error the refused pack raised is answered here, or the next load would end for it.
  if (queue->ErrorCode && std::strcmp(queue->ErrorFile.c_str(), slots->NameOf(slots->GetBuffer(slot))) == 0)
    queue->ClearError();
  // Freeing the slot drops the packed bytes, which would otherwise be opened as an archive.
  slots->Free(slot);
}

VX_PacArchive SlotArchive(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (!slots->GetSize(slot)) return VX_PacArchive();
  return VX_PacArchive(slots->GetBuffer(slot), slots->GetSize(slot));
}

VX_PacArchive SubArchive(const VX_PacArchive& pack, uint32_t index) {
  return VX_PacArchive(pack.GetData(index), pack.GetSize(index));
}

void RegisterEntry(const VX_PacArchive& pack, uint32_t index, const char* name) {
  uint32_t list = 0;
  const int32_t noPalette = -1;
  // The index is tested before the entry is read, and an image that cannot be made leaves the name
  // unregistered.
  if (index < pack.GetCount() && GAME_CreateImageList(pack.GetData(index), pack.GetSize(index), &list))
    GAME_CETCManager::GetInstance()->RegisterTexture(name, &list, 0, &noPalette, 0);
}

void RegisterAll(const VX_PacArchive& pack) {
  for (uint32_t i = 0; i < pack.GetCount(); ++i)
    if (const char* name = pack.GetName(i)) RegisterEntry(pack, i, name);
}

void ReplaceAll(const VX_PacArchive& pack) {
  const int32_t noPalette = -1;
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    uint32_t list = 0;
    const char* name = pack.GetName(i);
    if (name && GAME_CreateImageList(pack.GetData(i), pack.GetSize(i), &list))
      GAME_CETCManager::GetInstance()->SetTextureInfo(name, &list, 0, &noPalette, 0);
  }
}

// Both names pass through the same 32-byte buffer type, so they are compared in the same form; an
// entry without a name counts as an empty one. With entries A, B, A, looking for A answers 0, or 2
// when last is set.
uint32_t FindEntry(const VX_PacArchive& pack, const char* name, uint32_t fallback, bool last) {
  VX_String32 wanted;
  wanted.Assign(name);
  uint32_t found = fallback;
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    VX_String32 entry;
    entry.Assign(pack.GetName(i) ? pack.GetName(i) : "");
    if (!(entry == wanted)) continue;
    found = i;
    if (!last) break;
  }
  return found;
}

void FighterCode(int32_t fighter, char code[3], bool upper) {
  const char* roster = fighter >= 0 && fighter < kRosterSize ? kRosterCodes[fighter] : kRosterCodes[0];
  for (int i = 0; i < 2; ++i) {
    const auto c = static_cast<unsigned char>(roster[i]);
    // The character goes through unsigned char because toupper and tolower are undefined for
    // negative values other than EOF.
    code[i] = char(upper ? std::toupper(c) : std::tolower(c));
  }
  code[2] = 0;
}

// The old stage is cleared before the new one is added, so a failure never brings the previous
// stage back. When the model pack is empty or refused, the second Clear removes the task already
// added.
BG_CBase* AddScreenStage(int32_t stageClass, uint32_t modelSlot, uint32_t imageSlot) {
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  stages->Clear();
  BG_CIndividualFactory factory(stageClass);
  auto* stage = static_cast<BG_CBase*>(stages->AddTask(&factory, 0));
  const VX_PacArchive model = SlotArchive(modelSlot), images = SlotArchive(imageSlot);
  if (stage && model.GetCount() && stage->LoadModel(&model, &images)) {
    stage->animateWhileBusy = 1;
    return stage;
  }
  stages->Clear();
  return nullptr;
}

// The old script is detached first, whatever the new pack holds. An empty pack answers 0 without a
// log line, since a failed load was already logged; with 3 parts wanted, a pack of 2 is logged and
// answers 0.
int OpenLayout(const VX_PacArchive& layout, uint32_t parts, const char* path) {
  GAME_CETCManager::GetInstance()->GetScriptFile(GAME_CETCManager::kSceneLayer)->Attach(nullptr, 0);
  if (layout.GetCount() < parts && layout.GetCount())
    VX_LogRefusal(path, "holds %u of its %u parts; the screen shows no objects", layout.GetCount(), parts);
  return layout.GetCount() >= parts;
}

// Meant to follow an OpenLayout that answered 1, since both part numbers are used here without a
// check against the pack's count.
void AttachLayout(const VX_PacArchive& layout, uint32_t animations, uint32_t script, const char* path) {
  if (!GAME_AttachLayoutScript(SubArchive(layout, animations), layout.GetData(script), layout.GetSize(script),
                               GAME_CETCManager::kSceneLayer))
    VX_LogRefusal(path, "its script is refused; the screen shows no objects");
}

const VX_CText_ATF* CopySceneText(GAME_CETCObjParam& object, uint32_t text, int32_t entry) {
  const auto* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
  uint32_t length = 0;
  const char16_t* units = table ? table->GetTextByIndex(uint32_t(entry), &length) : nullptr;
  if (!units) return nullptr;
  // The buffer holds 511 units and the closing zero; a longer text is cut.
  length = std::min(length, GAME_CETCObjParam::kTextBytes / 2 - 1);
  auto* out = reinterpret_cast<char16_t*>(object.text);
  std::copy(units, units + length, out);
  // The copied length leaves out the terminator, so it is written here; a text of 600 units ends
  // with its zero at index 511.
  out[length] = 0;
  return table;
}

}  // namespace match_files
