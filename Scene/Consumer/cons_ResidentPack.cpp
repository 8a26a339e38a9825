/*
 * Reads a graphic group's two archives in the background, registers their images as texture lists
 * and answers lookups by image name. Load starts the reads, CollectReads turns the ended requests
 * into loaded flags, and Setup unpacks the bytes, registers the images and sorts an index over
 * their names. FindResidentTexture then searches by bisection, behind a small cache shared by all
 * groups. That cache holds only while g_imageGeneration stands still, so code that changes a
 * group's images must call ForgetRecentImages. A resident group reads into two fixed buffers,
 * another group into file slots, and the two treat a missing file differently.
 */
#include "Scene/Consumer/cons_ResidentPack.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "engine/asset/texture_list.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/shared_services.h"
#include "host/app/page_memory.h"

namespace {

// The front end's assertions name its base unit and fixed lines.
constexpr char kSource[] = "Scene/Consumer/cons_Base";
constexpr int kCommonSizeLine = 3746;
constexpr int kLanguageSizeLine = 3750;
constexpr int kTextureCountLine = 3992;
constexpr char kFallbackImage[] = "training_carsol3.hip";
constexpr uint32_t kHipTexture = 0;
constexpr uint32_t kDdsTexture = 2;

// The sorts and the binary searches all go through this one order; a search under another order
// than the sort would miss names that are present.
int CompareNames(const VX_String64& a, const VX_String64& b) { return std::strcmp(a.text, b.text); }

// Recent hits of FindResidentTexture by group and name: menus ask for the same images by
// name every frame. Any change to any group's images forgets them all (a new generation).
struct RecentImage {
  const CResidentPack* group = nullptr;
  uint32_t generation = 0;
  uint32_t handle = kNoTextureHandle;
  VX_String64 name;
};
// Each name hashes to exactly one entry, so two names that share an entry simply replace each
// other.
constexpr uint32_t kRecentImages = 64;
RecentImage g_recentImages[kRecentImages];
// Starts at 1 while empty entries carry 0, so an unused entry does not match. It is
// constant-initialised, so group constructors in another source file can raise it whatever the
// order of static construction.
uint32_t g_imageGeneration = 1;

// Raising the number makes every stored entry stale at once, without touching the entries.
void ForgetRecentImages() { ++g_imageGeneration; }

// The slot of a name, or null for a name too long to be kept whole.
RecentImage* RecentSlot(const char* imageName) {
  // FNV-1a over the bytes of the name; the loop also measures the length as it goes.
  uint32_t hash = 2166136261u;
  size_t n = 0;
  for (; imageName[n]; ++n) {
    // Reaching the last byte of the text array with a character still to store means there is no
    // room for the terminator.
    if (n == sizeof(VX_String64::text) - 1) return nullptr;
    hash = (hash ^ uint8_t(imageName[n])) * 16777619u;
  }
  return &g_recentImages[hash % kRecentImages];
}

// The two buffers of the resident group, allocated by its first load and kept; sized for
// the largest archives, they hold in memory only the pages an archive fills.
uint8_t* SharedBuffer(int32_t archive) {
  // Indexed by kCommon and kLanguage. Later loads get the same memory back, so a new read
  // overwrites the bytes of the one before.
  static host::PageMemory buffers[2];
  if (!buffers[archive].Data())
    buffers[archive] =
        host::PageMemory(archive == CResidentPack::kCommon ? CResidentPack::kCommonBufferBytes : CResidentPack::kLanguageBufferBytes);
  return buffers[archive].Data();
}

// The archive in the bytes; an empty view, with nothing logged, where there are none (a pack
// that was not read was named when it was refused).
VX_PacArchive ArchiveIn(const uint8_t* data, uint32_t size) { return data ? VX_PacArchive(data, size) : VX_PacArchive(); }

VX_PacArchive Sub(const VX_PacArchive& archive, uint32_t entry) {
  return ArchiveIn(archive.GetData(entry), archive.GetSize(entry));
}

// A negative request stands for no read outstanding, either never started or already collected,
// and counts as done.
bool RequestDone(int32_t request) {
  return request < 0 || VX_FileRequest::IsDone(VX_FileRequestQueue::Get(), uint32_t(request));
}

}  // namespace

// With update set, an equal name has its value replaced even when the dictionary is full, because
// that search comes before the capacity test. With update clear, equal names are added side by
// side.
int NameDictionary::Set(const char* name, int32_t value) {
  if (update) {
    for (int32_t i = 0; i < count; ++i)
      if (std::strcmp(names[i].text, name) == 0) {
        values[i] = value;
        return 1;
      }
  }
  if (count >= kCapacity) return 0;
  names[count].Assign(name);
  values[count] = value;
  // The new entry goes at the end of the index whatever its name, so Sort must run before the next
  // Find.
  sortedIndex[count] = count;
  ++count;
  return 1;
}

// Only the index moves; names and values stay where they were added. Names "b", "a" give the index
// 1, 0. The stable sort keeps equal names in the order they were added, so Find answers the
// earliest.
void NameDictionary::Sort() {
  for (int32_t i = 0; i < count; ++i) sortedIndex[i] = i;
  std::stable_sort(sortedIndex, sortedIndex + count,
                   [this](int32_t a, int32_t b) { return CompareNames(names[a], names[b]) < 0; });
}

int NameDictionary::Find(const char* name, int32_t* index) const {
  VX_String64 key;
  key.Assign(name);
  const int32_t* end = sortedIndex + count;
  const int32_t* at = std::lower_bound(sortedIndex, end, key,
                                       [this](int32_t i, const VX_String64& k) { return CompareNames(names[i], k) < 0; });
  // lower_bound gives the first name that is not less than the key, which may be a different name,
  // so equality is tested separately. On a miss the caller's index is left untouched.
  if (at == end || CompareNames(names[*at], key) != 0) return 0;
  if (index) *index = *at;
  return 1;
}

CResidentPack::CResidentPack(const char* groupName, int32_t common, int32_t languageArchive, int32_t isResident,
                             int32_t localize)
    : withLocalize(localize), commonSlot(common), languageSlot(languageArchive), resident(isResident) {
  name.Assign(groupName);
  ForgetRecentImages();
}

// Answers 0 when the file is refused and 1 otherwise, even if the read could not be queued. In
// that case the request stays -1 and the loaded flag 0, which OpenArchive takes as not read.
int CResidentPack::LoadArchive(int32_t archive, const char* path) {
  uint8_t*& data = archive == kCommon ? commonData : languageData;
  uint32_t& size = archive == kCommon ? commonSize : languageSize;
  int32_t& request = archive == kCommon ? commonRequest : languageRequest;
  // Cleared before anything can fail, so the outcome of an earlier load is not taken for this one.
  request = -1;
  (archive == kCommon ? commonLoaded : languageLoaded) = 0;
  const uint32_t fileSize = GetPackedFileSize(path, 0);
  if (resident) {
    data = SharedBuffer(archive);
    size = archive == kCommon ? kCommonBufferBytes : kLanguageBufferBytes;
    // A missing file counts as the largest size. The stop names the file, so the person
    // knows which one to put right.
    if (fileSize == 0 || fileSize >= size) {
      if (fileSize == 0) VX_LogRefusal(path, "cannot be found or is empty; the resident images cannot be held");
      else VX_LogRefusal(path, "is %u bytes, more than the %u its buffer holds", fileSize, size);
      KS_Assert(kSource, archive == kCommon ? kCommonSizeLine : kLanguageSizeLine, "Johchu file size over");
      // The data pointer still names the buffer here; the zero size is what makes OpenArchive
      // report the archive as broken.
      size = 0;
      return 0;
    }
  } else {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    const int32_t slot = archive == kCommon ? commonSlot : languageSlot;
    // The slot must have room for the whole file before the read is queued, since the read writes
    // straight into the slot's buffer.
    if (fileSize == 0 || !slots->Store(uint32_t(slot), fileSize)) {
      VX_LogRefusal(path, "graphic group %s cannot read it (%s)", name.text,
                    fileSize ? "no room for it" : "missing or empty");
      // Null data marks the archive as absent. For a group that is not resident OpenArchive
      // accepts that, and the group sets up with the images of its other archive.
      data = nullptr;
      size = 0;
      return 0;
    }
    data = slots->GetBuffer(uint32_t(slot));
    size = fileSize;
  }
  uint32_t index = 0;
  if (LoadPackedFileAsync(data, path, 0, fileSize, 0, &index)) request = int32_t(index);
  return 1;
}

// The mask clears the top bit of the saved language, so the number passed on is not negative. The
// common archive of gr_abyss gives "data/gr/gr_abyss_cmn.pac".
std::string CResidentPack::ArchivePath(int32_t archive) const {
  const char* code = archive == kCommon
                         ? "cmn"
                         : GAME_GetLanguageCode(int32_t(CSaveDataManager::GetInstance()->GetField96()) & 0x7FFFFFFF);
  return std::string("data/") + "gr/" + name.text + "_" + code + ".pac";
}

// The results of both reads are ignored here, as Setup judges them later. While loading is 1,
// FindResidentTexture does not search the group.
int CResidentPack::Load() {
  loading = 1;
  LoadArchive(kCommon, ArchivePath(kCommon).c_str());
  LoadArchive(kLanguage, ArchivePath(kLanguage).c_str());
  if (withLocalize) GetLocalizeText()->LoadPacks();
  return 0;
}

bool CResidentPack::CollectReads() {
  // Both reads must have ended before either is collected, so the two loaded flags are settled in
  // the same call.
  if (!RequestDone(commonRequest) || !RequestDone(languageRequest)) return false;
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  for (int32_t archive = kCommon; archive <= kLanguage; ++archive) {
    int32_t& request = archive == kCommon ? commonRequest : languageRequest;
    if (request < 0) continue;
    (archive == kCommon ? commonLoaded : languageLoaded) = VX_FileRequest::IsLoaded(queue, uint32_t(request));
    VX_FileRequest::Release(queue, uint32_t(request));
    request = -1;
  }
  return true;
}

int CResidentPack::IsReady() {
  // A group with no load under way answers 1, whether it was set up or never loaded.
  if (!loading) return 1;
  if (!CollectReads()) return 0;
  return !withLocalize || GetLocalizeText()->IsLoaded();
}

bool CResidentPack::OpenArchive(int32_t archive) {
  uint8_t*& data = archive == kCommon ? commonData : languageData;
  uint32_t& size = archive == kCommon ? commonSize : languageSize;
  const bool read = archive == kCommon ? commonLoaded : languageLoaded;
  // Absent bytes are an empty archive for an ordinary group but a failure for a resident one.
  if (!data || !size) return !resident;
  if (resident) {
    if (read && GAME_IsPacked(data, size)) GAME_UnpackPacked(data, size);
    // For a resident archive that was not packed, size is still the capacity of the buffer and not
    // the length of the file.
    if (read && VX_PacArchive(data, size).IsOpen()) return true;
    VX_LogRefusal(ArchivePath(archive).c_str(), "%s; the resident images cannot be held",
                  read ? "is not an image archive" : "cannot be read");
    KS_Assert(kSource, __LINE__, "Johchu file is damaged");
    size = 0;
    return false;
  }
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // The slot is looked up again from its buffer, since the table may have given the slot up since
  // Load. An archive without a slot, or not read whole, becomes empty and does not stop the other
  // one.
  const uint32_t slot = slots->FindByBuffer(data);
  if (!read || slot == GAME_CFileSlotTable::kNoSlot) {
    size = 0;
    return true;
  }
  GAME_UnpackFileSlot(slot);
  // Unpacking changes what the slot holds, so the pointer and size from before it are no longer
  // used.
  data = slots->GetBuffer(slot);
  size = slots->GetSize(slot);
  return true;
}

void CResidentPack::RegisterArchive(int32_t archive, const NameDictionary* languageNames) {
  const VX_PacArchive pack =
      ArchiveIn(archive == kCommon ? commonData : languageData, archive == kCommon ? commonSize : languageSize);
  for (int32_t sub = kHipImages; sub <= kDdsImages; ++sub) {
    const VX_PacArchive images = Sub(pack, uint32_t(sub));
    for (uint32_t i = 0; i < images.GetCount(); ++i) {
      const char* imageName = images.GetName(i);
      if (!imageName) continue;
      // The language version of an image wins: the common one is never registered.
      if (archive == kCommon && languageNames[sub].Find(imageName, nullptr)) continue;
      // AddTexture answers 0 only when the archive's table is full, which ends the whole walk; an
      // unreadable image answers 1 and the walk goes on.
      if (!AddTexture(images.GetData(i), images.GetSize(i), imageName, sub, archive)) return;
    }
  }
}

// Call it once IsReady answers 1: CollectReads fills the loaded flags only when both reads have
// ended, and an archive whose flag is 0 counts as not read.
int CResidentPack::Setup() {
  // Static because two tables of 530 names are large for the stack. They keep the previous group's
  // names, hence the Clear below.
  static NameDictionary languageNames[2];
  if (withLocalize) GetLocalizeText()->FinishLoad();
  CollectReads();
  const bool commonOpened = OpenArchive(kCommon);
  // OpenArchive stands on the left of the && so that the language archive is opened, and any fault
  // in it logged, even when the common one failed.
  const bool opened = OpenArchive(kLanguage) && commonOpened;
  textureCount[kCommon] = textureCount[kLanguage] = 0;
  if (opened) {
    const VX_PacArchive pack = ArchiveIn(languageData, languageSize);
    for (int32_t sub = kHipImages; sub <= kDdsImages; ++sub) {
      NameDictionary& names = languageNames[sub];
      names.Clear();
      const VX_PacArchive images = Sub(pack, uint32_t(sub));
      for (uint32_t i = 0; i < images.GetCount(); ++i)
        if (images.GetName(i) && !names.Set(images.GetName(i), int32_t(i))) break;
      // RegisterArchive searches these names by bisection, so they must be sorted before it runs.
      names.Sort();
    }
    RegisterArchive(kCommon, languageNames);
    RegisterArchive(kLanguage, languageNames);
  }
  SortTextureNames();
  language = int32_t(CSaveDataManager::GetInstance()->GetField96());
  // Set even when the archives did not open: the counts are then 0, each search misses, and
  // lookups go on to the fallback image.
  ready = 1;
  setUp = 1;
  loading = 0;
  return 0;
}

// Sorts indices and leaves names and handles in place. HIP images are registered before DDS ones
// and the sort is stable, so when an archive has both under one name, the HIP image is found.
void CResidentPack::SortTextureNames() {
  ForgetRecentImages();
  for (int32_t archive = kCommon; archive <= kLanguage; ++archive) {
    int32_t* order = sortedIndex[archive];
    for (int32_t i = 0; i < textureCount[archive]; ++i) order[i] = i;
    std::stable_sort(order, order + textureCount[archive], [this, archive](int32_t a, int32_t b) {
      return CompareNames(textureNames[archive][a], textureNames[archive][b]) < 0;
    });
  }
}

// Only drops the group's view of its data: no file slot, texture list or outstanding request is
// released here, and the resident buffers stay allocated.
int CResidentPack::Reset() {
  ForgetRecentImages();
  language = kNotLoaded;
  loading = 0;
  commonData = languageData = nullptr;
  commonSize = languageSize = 0;
  textureCount[kCommon] = textureCount[kLanguage] = 0;
  ready = 0;
  return 0;
}

// The new image is not in the sorted index yet, so SortTextureNames must run before FindTexture is
// used again.
int CResidentPack::AddTexture(const void* data, uint32_t size, const char* imageName, int32_t subArchive,
                              int32_t archive) {
  int32_t& count = textureCount[archive];
  if (count >= kMaxTextures) {
    KS_Assert(kSource, kTextureCountLine, "Texture Oh Su Gi");
    return 0;
  }
  uint32_t list = 0;
  // A resident group's buffers outlive its lists, so its images decode when first drawn;
  // another group's slots may be freed before its lists are.
  const uint32_t kind = subArchive == kHipImages ? kHipTexture : kDdsTexture;
  if (!(resident ? GAME_CreateImageListDrawnLater(kind, data, size, &list)
                 : GAME_CreateImageListOfKind(kind, data, size, &list))) {
    VX_LogError("graphic group %s: the image %s cannot be read", name.text, imageName);
    return 1;
  }
  textureNames[archive][count].Assign(imageName);
  // List 0 becomes handle 1, keeping 0 free for no list.
  textureHandles[archive][count] = list + 1;
  ++count;
  ForgetRecentImages();
  return 1;
}

uint32_t CResidentPack::FindTexture(int32_t archive, const char* imageName, int32_t* found) const {
  *found = 0;
  if (archive != kCommon && archive != kLanguage) return kNoTextureHandle;
  const int32_t count = textureCount[archive];
  // Returns before the last line, which would otherwise hand out a handle left from before a
  // Reset.
  if (count == 0) return kNoTextureHandle;
  VX_String64 key;
  key.Assign(imageName);
  const int32_t* order = sortedIndex[archive];
  const int32_t* at = std::lower_bound(order, order + count, key, [this, archive](int32_t i, const VX_String64& k) {
    return CompareNames(textureNames[archive][i], k) < 0;
  });
  if (at != order + count && CompareNames(textureNames[archive][*at], key) == 0) {
    *found = 1;
    return textureHandles[archive][*at];
  }
  // This is the image registered first, not the first by name.
  return textureHandles[archive][0];
}

uint32_t FindResidentTexture(const CResidentPack* group, uint32_t* outHandle, const char* imageName, uint32_t* found) {
  *outHandle = kNoTextureHandle;
  if (found) *found = 0;
  const CResidentPack* johchu = GetResidentGroup_Johchu();
  if (!group) group = johchu;
  if (group->ready && !group->loading && imageName) {
    RecentImage* recent = RecentSlot(imageName);
    // The generation is compared as well as the name, because a handle kept from before a change
    // may name another list.
    if (recent && recent->group == group && recent->generation == g_imageGeneration &&
        std::strcmp(recent->name.text, imageName) == 0) {
      *outHandle = recent->handle;
      if (found) *found = 1;
      return *outHandle;
    }
    // The language archive is searched first, so its image wins even where the common archive
    // registered the same name. Only hits are remembered; a missing name is searched again on each
    // call.
    for (int32_t archive : {CResidentPack::kLanguage, CResidentPack::kCommon}) {
      int32_t hit = 0;
      const uint32_t handle = group->FindTexture(archive, imageName, &hit);
      if (!hit) continue;
      if (recent) {
        recent->group = group;
        recent->generation = g_imageGeneration;
        recent->handle = handle;
        recent->name.Assign(imageName);
      }
      *outHandle = handle;
      if (found) *found = 1;
      return *outHandle;
    }
  }
  if (johchu->ready && !johchu->loading) {
    // The hit is not looked at: without the fallback image, the first common image of the resident
    // group is the answer, and found stays 0 either way.
    int32_t hit = 0;
    *outHandle = johchu->FindTexture(CResidentPack::kCommon, kFallbackImage, &hit);
  }
  return *outHandle;
}

VX_TextureListTable* GetTextureListTable() { return VX_TextureListTable::Get(); }

// Handle 5 gives list 4. Without the test, handle 0 would wrap round to the largest 32-bit number.
uint32_t TextureListOfHandle(uint32_t handle) { return handle == kNoTextureHandle ? VX_TextureListTable::kCapacity : handle - 1; }

VX_CTexture* GetTextureFromHandle(uint32_t handle, uint32_t index) {
  const VX_CTextureList* list = GetTextureListTable()->Get(TextureListOfHandle(handle));
  return list ? list->GetTexture(index) : nullptr;
}
