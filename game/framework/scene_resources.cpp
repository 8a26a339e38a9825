/*
 * Brackets the life of a scene's resources and builds the image lists and texts it draws with.
 * MarkResourceTables records how full the tables are, and ReleaseSceneResources later frees what
 * was added above those marks, so entries present before the marks survive from scene to scene.
 * The builders add to the same tables: a scene text is an image list, a font in the text queue
 * that draws from it, and a text table that names the font by index. The default font is an index
 * kept in file state, looked up again at each use.
 */
#include "game/framework/scene_resources.h"

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/event.h"
#include "engine/asset/font.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/texture_list.h"
#include "engine/asset/tool_font.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/handle_pool.h"
#include "engine/core/pac_archive.h"
#include "engine/platform/sound_bank.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer.h"
#include "engine/render/stream_table.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/event_manager.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kFirstRoutedChannel = 12;
constexpr uint32_t kRoutingEntries = 29;

}  // namespace

// Creates the slots on the first call, recognised by a capacity of zero, so callers need no
// separate set-up step.
GAME_SceneTextTable& GAME_SceneTextTable::Get() {
  static GAME_SceneTextTable table;
  if (table.Capacity() == 0) table.Create(kCapacity);
  return table;
}

// Turns the reader's missing-file value into 0, so a caller sizing a buffer never takes that value
// for a length. The second argument is ignored.
uint32_t GetPackedFileSize(const char* name, int) {
  uint32_t size = VXWin_CFileReader_Thread::Get()->GetFileSize(name, 0);
  return size == VX_CFiler::kMissingFile ? 0 : size;
}

int LoadPackedFileAsync(void* buffer, const char* name, uint32_t offset, uint32_t size, uint32_t chunk,
                        uint32_t* index) {
  return VX_FileRequest::Request(VX_FileRequestQueue::Get(), buffer, name, offset, size, chunk, index);
}

// Call this once the resources that must outlive scenes are loaded and before a scene loads its
// own; whatever is added afterwards goes at the next release to mark 0.
void MarkResourceTables() {
  VX_MotionTable::Get().SetMark(0);
  VX_TextureListTable::Get()->SetMark(0);
  VX_ModelTable::Get().SetMark(0);
  VX_ModelObjTable::Get().SetMark(0);
  VX_SoundBankTable::Get().SetMark(0);
  VX_FontTable::Get().SetMark(0);
  VX_TextQueue::Get()->SetFontMark(0);
  GAME_SceneTextTable::Get().SetMark(0);
}

// The order runs from users to what they use: sounds, event engines, battle objects and
// backgrounds are stopped or cleared before the motion, texture, model and sound-bank tables are
// freed. Freeing a table first would leave those users holding entries that are gone.
void ReleaseSceneResources() {
  // Covers entries 12 to 28; entries 0 to 11 are not stopped here.
  for (uint32_t entry = kFirstRoutedChannel; entry < kRoutingEntries; ++entry) StopSoundEntry(entry);
  GAME_CEventManager::GetInstance()->arcadeEngine.StopAll();
  GAME_CEventManager::GetInstance()->lessonEngine.StopAll();
  VX_TextQueue::Get()->FreeFontsToMark(0);
  VX_FontTable::Get().FreeToMark(0);
  GAME_SceneTextTable::Get().FreeToMark(0);
  BATTLE_CObjectManager::GetInstance()->Clear();
  BATTLE_CBGManager::GetInstance()->Clear();
  GAME_CETCManager::GetInstance()->ClearSceneLayer();
  BATTLE_CCamera::GetInstance()->ResetForScene();
  BATTLE_CCamera::GetInstance()->ClearPlayerObjects();
  GAME_GetHandleListManager()->ClearNames();
  VX_MotionTable::Get().FreeToMark(0);
  VX_MotionFileTable::Get().FreeToMark(0);
  VX_TextureListTable::Get()->FreeToMark(0);
  VX_ModelTable::Get().FreeToMark(0);
  VX_ModelObjTable::Get().FreeToMark(0);
  VX_EventTable::Get().FreeToMark(0);
  VX_RenderCommandBuffer::Get()->Reset();
  VX_StreamTable::Get()->Clear();
  // Has to come before the banks are freed on the next line, while the scene banks still exist.
  InvalidateSceneBanks();
  VX_SoundBankTable::Get().FreeToMark(0);
  VX_ParticleManager::Get().KillAll();
}

// The buffers go last because a list made by GAME_CreateImageListDrawnLater may still refer to its
// image in them until the list itself is freed.
int ReleaseSceneFiles() {
  ReleaseSceneResources();
  GAME_GetFileSlotTable()->FreeSceneSlots();
  return 1;
}

// Mark 1 is separate from the scene's mark 0, so a screen can drop the lists added since
// SetTextureListMark1 and keep the scene's earlier ones.
void FreeTextureListsToMark1() { VX_TextureListTable::Get()->FreeToMark(1); }
void SetTextureListMark1() { VX_TextureListTable::Get()->SetMark(1); }

void ReleaseSidePictureTargets() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  // The renderer test sits in the loop condition, so without a class generator or renderer nothing
  // is done. A target without a list, or whose list is gone from the table, is skipped.
  for (uint32_t target = 1; target <= 2 && renderer; ++target)
    if (const uint32_t* list = renderer->GetPostEffectTarget(target))
      if (VX_CTextureList* pixels = VX_TextureListTable::Get()->Get(*list)) pixels->DropPixels();
}

void StopBattleSounds(int alsoSystem) {
  // Each pair is the two arguments of StopSoundCue. Cue 0 of the third group is left out here and
  // stopped only when alsoSystem is set.
  static const uint32_t kCues[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5}, {1, 5},
                                      {0, 9}, {1, 9}, {0, 2}, {1, 2}, {2, 2}, {2, 8}};
  for (const auto& cue : kCues) StopSoundCue(cue[0], cue[1]);
  for (uint32_t entry = 25; entry <= 28; ++entry) StopSoundEntry(entry);
  if (alsoSystem) StopSoundCue(2, 0);
}

int GAME_CreateImageList(const void* image, uint32_t size, uint32_t* listIndex) {
  return GAME_CreateImageListOfKind(0, image, size, listIndex);
}

namespace {

// Shared body of the image-list builders, which differ only in texture kind and in when the upload
// happens. *listIndex is written only after every step has succeeded, so the caller's value is
// untouched on a 0 answer.
int CreateImageList(uint32_t textureKind, const void* image, uint32_t size, bool drawnLater, uint32_t* listIndex) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureFactory* factory = generator ? generator->GetTextureFactory(textureKind) : nullptr;
  if (!factory || !image) return 0;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  uint32_t index = 0;
  if (!lists->Add(generator->GetTextureListFactory(0), &index)) return 0;
  VX_CTextureList* list = lists->Get(index);
  list->Reset(1);
  uint32_t texture = 0;
  if (!list->AddTexture(image, size, factory, &texture)) return 0;
  VX_CTexture* loaded = list->GetTexture(texture);
  // A zero width or height marks an image the texture could not read; it is refused before the
  // list is set up to that size.
  if (!loaded->GetWidth() || !loaded->GetHeight()) return 0;
  if (!list->Setup(loaded->GetWidth(), loaded->GetHeight(), 32, 1)) return 0;
  if (drawnLater ? !list->UploadWhenDrawn(texture, 0, nullptr, 0) : !list->Upload(texture, 0)) return 0;
  *listIndex = index;
  return 1;
}

}  // namespace

int GAME_CreateImageListOfKind(uint32_t textureKind, const void* image, uint32_t size, uint32_t* listIndex) {
  return CreateImageList(textureKind, image, size, false, listIndex);
}

int GAME_CreateImageListDrawnLater(uint32_t textureKind, const void* image, uint32_t size, uint32_t* listIndex) {
  return CreateImageList(textureKind, image, size, true, listIndex);
}

namespace {

// Kept in 64 bits so that -1 lies outside the range of a uint32_t font index and every index, 0
// included, can be the default.
constexpr int64_t kNoDefaultFont = -1;
int64_t g_defaultSceneFont = kNoDefaultFont;

// The text table of the pack's third entry, drawn with the font of that index.
int AddSceneTextTable(const VX_PacArchive& archive, uint32_t fontIndex, uint32_t* textId) {
  VX_CText_ATFFactory textFactory;
  uint32_t text = 0;
  if (!GAME_SceneTextTable::Get().Add(&textFactory, &text)) return 0;
  // The cast holds because the entry was just made by the ATF factory above.
  auto* table = static_cast<VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
  table->Open(archive.GetData(2), archive.GetSize(2));
  table->fontId = fontIndex;
  // A caller that does not need the index may pass null.
  if (textId) *textId = text;
  return 1;
}

}  // namespace

int CreateSceneText(const void* pack, uint32_t size, uint32_t* textId) {
  VX_PacArchive archive(pack, size);
  uint32_t listIndex = 0;
  // The count is tested first, since entries 0 to 2 are all read further on.
  if (archive.GetCount() < 3 || !GAME_CreateImageList(archive.GetData(0), archive.GetSize(0), &listIndex)) return 0;
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(listIndex);

  uint32_t fontIndex = 0;
  VX_CFontFactory_Tool fontFactory(archive.GetData(1), archive.GetSize(1));
  if (!VX_TextQueue::Get()->AddFont(&fontFactory, &fontIndex)) return 0;
  auto* font = static_cast<VX_CFont_Tool*>(VX_TextQueue::Get()->GetFont(fontIndex));
  font->SetTextureList(0, listIndex);
  // The font takes the size of its image list, so the list has to be set up before this point.
  font->SetTextureSize(static_cast<float>(list->GetWidth()), static_cast<float>(list->GetHeight()));
  return AddSceneTextTable(archive, fontIndex, textId);
}

void SetDefaultSceneFont(uint32_t fontIndex) { g_defaultSceneFont = fontIndex; }
void ClearDefaultSceneFont() { g_defaultSceneFont = kNoDefaultFont; }

int CreateSceneTextDefault(const void* pack, uint32_t size, uint32_t* textId) {
  const VX_PacArchive archive(pack, size);
  // The named font may have been freed from the text queue since it was set, so the index alone is
  // not enough; if the lookup fails, the pack's own font is built instead.
  const bool hasDefault = g_defaultSceneFont != kNoDefaultFont &&
                          VX_TextQueue::Get()->GetFont(uint32_t(g_defaultSceneFont)) != nullptr;
  if (!hasDefault) return CreateSceneText(pack, size, textId);
  if (archive.GetCount() < 3) return 0;
  // Only the third entry is used on this path: the pack's font image and glyph table are neither
  // uploaded nor added to the text queue.
  return AddSceneTextTable(archive, uint32_t(g_defaultSceneFont), textId);
}

int CreateSceneTextForLanguage(const void* pack, uint32_t size, uint32_t* textId) {
  return GAME_GetLanguageIndex() == 1 ? CreateSceneTextDefault(pack, size, textId) : CreateSceneText(pack, size, textId);
}
