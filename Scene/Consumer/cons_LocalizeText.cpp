/*
 * Loads a language's pack (font, glyph image and text table) and turns text IDs into UTF-16
 * strings. LoadPacks queues the read, IsLoaded polls it, and FinishLoad takes the pack apart,
 * tries other languages if that fails, and lays the language's append list over the main texts.
 * The texts stay in the pack and append buffers; the tables hold pointers into them and a sorted
 * index that Find searches, so a new load empties the tables before the buffer is written.
 * ResolveLocalizeText is the way from a draw record to its string.
 */
#include "Scene/Consumer/cons_LocalizeText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/shared_services.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "host/fs/file.h"

namespace {

constexpr char kLocalizeSource[] = "Scene/Consumer/cons_LocalizeText";
constexpr uint16_t kLineFeed = 0x0A;
constexpr uint16_t kReturn = 0x0D;
constexpr uint32_t kGlyphTextureKind = 0;
constexpr uint32_t kHookBytes = 1024;
constexpr int32_t kNoRequest = -1;
enum : uint32_t { kFontEntry = 1, kGlyphEntry = 2, kTextEntry = 3 };
constexpr int32_t kPackLanguages = 8;
constexpr int32_t kEnglishLanguage = 1;

// One buffer for every resolved literal, hook answer and missing key: the next such call
// overwrites the last one's text.
uint16_t g_resolved[kResolvedTextUnits];

bool IsLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Units of the line end at i: 1 for LF, 2 for CR LF, 0 for none.
uint32_t LineEnd(const uint16_t* text, uint32_t units, uint32_t i) {
  // A CR without an LF after it is not a line end, and a CR in the last unit is not looked past.
  if (text[i] == kLineFeed) return 1;
  return text[i] == kReturn && i + 1 < units && text[i + 1] == kLineFeed ? 2 : 0;
}

// Compares the full width, bytes after the terminator included, so both IDs must be padded with
// zeros.
int CompareIds(const char* a, const char* b) { return std::memcmp(a, b, LocalizeText::kIdBytes); }

constexpr const char* kNotFound = "it cannot be found";

std::string PackPath(int32_t language) {
  return std::string("data/") + "localize/" + GAME_GetLanguageCode(language < 0 ? kPackLanguages : language) + ".pac";
}

// Why the file cannot be read into the pack buffer (null when it can), with its size.
const char* SizeRefusal(const std::string& path, uint32_t* size) {
  *size = VXWin_CFileReader_Thread::Get()->GetFileSize(path.c_str(), 0);
  if (*size == VX_CFiler::kMissingFile) return kNotFound;
  if (*size == 0) return "it is empty";
  if (*size >= LocalizeText::kPackCapacity) return "Localize Pack size over";
  return nullptr;
}

void WarnTextOnce(bool* warned, const char* what, const char* id) {
  if (*warned) return;
  *warned = true;
  VX_Warning("Localize: %s (%s)", what, id);
}

}  // namespace

// Works out a glyph and its texture coordinates. Codes from kCachedCodes up share the single
// uncached_ glyph, so a reference to one of those holds only until the next such query.
const LocalizeGlyph& LocalizeFont::QueryFont(uint16_t code, bool* found) const {
  LocalizeGlyph& glyph = code < kCachedCodes ? cachedGlyphs_[code] : uncached_;
  VX_GlyphInfo& g = glyph.info;
  g.Init();
  const uint16_t unit[2] = {code, 0};
  GetGlyph(unit, &g, kTextWide);
  *found = !(g.pixelRect[1] == 0 && g.pixelRect[2] == 0);
  // A font without a texture has size 0; dividing by 1 instead keeps the coordinates finite.
  const float w = float(textureWidth ? textureWidth : 1), h = float(textureHeight ? textureHeight : 1);
  // Each edge moves by half a pixel: 10 to 20 across a 512 wide texture gives 9.5/512 to 20.5/512.
  // The vertical edges also change sign, so -40 and -30 become 40.5/h and 29.5/h.
  glyph.uv[0] = (float(g.pixelRect[0]) - 0.5f) / w;
  glyph.uv[1] = (float(g.pixelRect[1]) + 0.5f) / w;
  glyph.uv[2] = -(float(g.pixelRect[2]) - 0.5f) / h;
  glyph.uv[3] = -(float(g.pixelRect[3]) + 0.5f) / h;
  // A code the font lacks is marked as well, with its found flag 0, so a miss is remembered like a
  // hit.
  if (code < kCachedCodes) cached_[code] = 1, found_[code] = *found;
  return glyph;
}

// Only the marks are cleared; the glyphs are overwritten when next queried. The raised generation
// tells data copied from the earlier glyphs apart from current data.
void LocalizeFont::ClearGlyphCache() const {
  for (uint8_t& c : cached_) c = 0;
  ++generation_;
}

LocalizeText::LocalizeText() {
  std::memset(ids_, 0, sizeof ids_);
  std::memset(texts_, 0, sizeof texts_);
  std::memset(missing_, 0, sizeof missing_);
  for (int32_t& r : requests_) r = kNoRequest;
  for (uint32_t i = 0; i < kMaxIds; ++i) sorted_[i] = int32_t(i);
}

LocalizeText::~LocalizeText() = default;

LocalizeText* GetLocalizeText() {
  static LocalizeText text;
  return &text;
}

// Allocates each buffer once; later calls keep them, so pointers into them stay good.
void LocalizeText::InitBuffers() {
  if (!pack_.Data()) pack_ = host::PageMemory(kPackCapacity);
  if (!append_.Data()) append_ = host::PageMemory(kAppendCapacity);
  font_.packBuffer = pack_.Data();
  font_.packCapacity = kPackCapacity;
}

// Empties the tables, so no half-parsed text can be found, and answers 0 for the caller to pass
// on. While FinishLoad is trying packs the message is only noted in refusal_, as a copy because
// some callers pass a temporary; at other times it asserts.
int LocalizeText::Fail(int line, const char* message) {
  count_ = sortedCount_ = 0;
  if (takingPack_) {
    refusal_ = message;
    return 0;
  }
  KS_Assert(kLocalizeSource, line, "%s", message);
  return 0;
}

// The answer is 0 whether or not the read was queued; the outcome lies in refusal_ and packRead_,
// which FinishLoad and OpenPack look at.
int LocalizeText::LoadPacks() {
  InitBuffers();
  loading_ = 1;
  // The pack is read again into the buffer the tables point into: until it is parsed no
  // text is found (IDs show as themselves) rather than read while the reader writes it.
  // A new load starts its own requests; those of a load the queue dropped are forgotten.
  count_ = sortedCount_ = 0;
  for (int32_t& r : requests_) r = kNoRequest;
  requestCount_ = 0;
  languageIndex = int32_t(CSaveDataManager::GetInstance()->GetField96());
  packRead_ = 0;
  refusal_.clear();
  const std::string path = PackPath(languageIndex);
  std::snprintf(packPath_, sizeof packPath_, "%s", path.c_str());
  uint32_t size = 0;
  // A pack that cannot be read is refused when the load finishes, where another takes its place.
  if (const char* refusal = SizeRefusal(path, &size)) {
    // loading_ stays set and no request is queued, so IsLoaded answers 1 at once and FinishLoad
    // goes on to the other languages.
    refusal_ = refusal;
    return 0;
  }
  font_.packLoaded = size;
  uint32_t index = 0;
  // If the queue does not take the read, packRead_ stays 0 and OpenPack refuses the pack as
  // unreadable.
  if (requestCount_ < int32_t(kMaxRequests) && LoadPackedFileAsync(pack_.Data(), path.c_str(), 0, size, 0, &index)) {
    requests_[requestCount_++] = int32_t(index);
    packRead_ = 1;
  }
  return 0;
}

// Nothing is released until every request is done. The call that finds them done also folds their
// results into packRead_, where one failure is enough to clear it; later calls have no requests
// left and just answer 1.
int LocalizeText::IsLoaded() {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  for (int32_t i = 0; i < requestCount_; ++i)
    if (!VX_FileRequest::IsDone(queue, uint32_t(requests_[i]))) return 0;
  for (int32_t i = 0; i < requestCount_; ++i) {
    packRead_ = packRead_ && VX_FileRequest::IsLoaded(queue, uint32_t(requests_[i]));
    VX_FileRequest::Release(queue, uint32_t(requests_[i]));
    requests_[i] = kNoRequest;
  }
  requestCount_ = 0;
  return 1;
}

// Finds the font, glyph image and text inside the loaded buffer without copying them, so they last
// only until the buffer is next written.
int LocalizeText::OpenPack() {
  // A read still under way (a caller that did not wait) counts as failed.
  if (!IsLoaded()) packRead_ = 0;
  if (!packRead_) return Fail(__LINE__, "it could not be read");
  if (const char* refusal = VX_PacArchive::Check(pack_.Data(), font_.packLoaded))
    return Fail(__LINE__, (std::string("Localize Pack is damaged: not a packed archive: ") + refusal).c_str());
  VX_PacArchive pack(pack_.Data(), font_.packLoaded);
  if (pack.GetCount() <= kTextEntry) return Fail(__LINE__, "Localize Pack is damaged: it holds fewer than four entries");
  // AttachFont has already noted its own reason through Fail.
  if (!AttachFont(pack.GetData(kFontEntry), pack.GetSize(kFontEntry), pack.GetData(kGlyphEntry), pack.GetSize(kGlyphEntry)))
    return 0;
  // UTF-16 text lies on an even offset; the pack's own alignment is checked, not assumed.
  const uint8_t* text = pack.GetData(kTextEntry);
  if ((text - pack_.Data()) % 2 != 0) return Fail(__LINE__, "Localize Pack is damaged (text)");
  // The archive hands out const data; the pointer is rebuilt from the pack buffer because EndLines
  // later writes terminators into the text.
  textData_ = reinterpret_cast<uint16_t*>(pack_.Data() + (text - pack_.Data()));
  textSize_ = pack.GetSize(kTextEntry);
  return 1;
}

int LocalizeText::ReadPackNow(int32_t language) {
  const std::string path = PackPath(language);
  uint32_t size = 0;
  if (const char* refusal = SizeRefusal(path, &size)) {
    refusal_ = refusal;
    return 0;
  }
  std::vector<uint8_t> bytes;
  // The size is compared again, so a file that came out shorter or longer than the size checked
  // against the buffer is not copied.
  if (!host::fs::ReadWholeFile(path, &bytes) || bytes.size() != size) {
    refusal_ = "it could not be read";
    return 0;
  }
  std::memcpy(pack_.Data(), bytes.data(), bytes.size());
  font_.packLoaded = size;
  packRead_ = 1;
  return 1;
}

int LocalizeText::TakePack() { return OpenPack() && ParseMainText(textData_, textSize_); }

// Answers the path of the pack that was taken, or an empty string when none was. The language that
// was asked for is passed over because it has just failed.
std::string LocalizeText::TakeAnotherPack(int32_t asked) {
  // English first, then the table's order: another shipped language is better than IDs.
  const int32_t order[kPackLanguages] = {kEnglishLanguage, 0, 2, 3, 4, 5, 6, 7};
  for (int32_t language : order) {
    if (language == asked) continue;
    // Whichever step fails writes refusal_ anew, so the reason logged below belongs to this
    // language.
    if (ReadPackNow(language) && TakePack()) {
      languageIndex = language;
      std::snprintf(packPath_, sizeof packPath_, "%s", PackPath(language).c_str());
      return PackPath(language);
    }
    // A language that is not shipped is passed over; one that is and cannot be taken is named.
    if (refusal_ != kNotFound) VX_LogRefusal(PackPath(language).c_str(), "%s", refusal_.c_str());
  }
  return "";
}

// Without a pack the font must not keep pointing into the buffer of one that was refused.
void LocalizeText::DropFont() {
  font_.Clear();
  font_.ClearGlyphCache();
  font_.fontData = font_.glyphImage = nullptr;
  font_.fontSize = font_.glyphImageSize = 0;
  font_.hasTexture = 0;
  font_.digitCellWidth = LocalizeFont::kDefaultDigitCell;
}

int LocalizeText::AttachFont(const uint8_t* fontData, uint32_t fontSize, const uint8_t* glyphImage,
                             uint32_t glyphImageSize) {
  // The kept glyphs belong to the font being replaced, and must go before the digits are measured
  // below.
  font_.ClearGlyphCache();
  font_.fontData = fontData;
  font_.fontSize = fontSize;
  font_.glyphImage = glyphImage;
  font_.glyphImageSize = glyphImageSize;
  uint32_t list = 0;
  font_.hasTexture = GAME_CreateImageListOfKind(kGlyphTextureKind, glyphImage, glyphImageSize, &list);
  // A missing image refuses the pack only when there is a class generator; without one the font
  // data is still taken, with no texture.
  if (!font_.hasTexture && GAME_GetClassGenerator()) return Fail(__LINE__, "Localize Pack is damaged (glyph image)");
  if (font_.hasTexture) {
    VX_CTexture* image = VX_TextureListTable::Get()->Get(list)->GetTexture(0);
    font_.textureList = list;
    font_.textureWidth = image->GetWidth();
    font_.textureHeight = image->GetHeight();
    font_.SetTextureList(0, list);
  }
  if (!VX_CFont_Tool::Accepts(fontData, fontSize) || !font_.SetData(fontData, fontSize))
    return Fail(__LINE__, "Localize Pack is damaged (font)");
  font_.SetTextureSize(float(font_.textureWidth), float(font_.textureHeight));
  // The cell takes the widest digit, so a number keeps its width while its digits change: widths
  // of 9, 7 and 11 give 11.
  font_.digitCellWidth = 0;
  for (uint16_t digit = '0'; digit <= '9'; ++digit) {
    bool found = false;
    font_.digitCellWidth = std::max(font_.digitCellWidth, font_.Glyph(digit, &found).info.width);
  }
  return 1;
}

// Does its work once for each LoadPacks and answers 0 in every case. Call it after IsLoaded has
// answered 1, as a read still under way counts as failed.
int LocalizeText::FinishLoad() {
  if (!loading_) return 0;
  loading_ = 0;
  // A pack that cannot be taken is named once, and another language's pack stands in;
  // without one the texts show as their IDs. Nothing of it ends the program.
  const int32_t asked = languageIndex;
  takingPack_ = true;
  // A refusal from LoadPacks means nothing was read, so the pack is not tried at all.
  const bool taken = refusal_.empty() && TakePack();
  std::string other;
  if (!taken) {
    // Copied first, because each further attempt overwrites refusal_.
    const std::string refusal = refusal_;
    other = TakeAnotherPack(asked);
    VX_LogRefusal(PackPath(asked).c_str(), "%s; %s", refusal.c_str(),
                  other.empty() ? "no other language's pack can be taken, so texts show as their IDs"
                                : ("the texts come from " + other).c_str());
    if (other.empty()) DropFont();
  }
  // Switched off before the append list is applied: from here on a failure asserts instead of
  // being noted.
  takingPack_ = false;
  refusal_.clear();
  if (!taken && other.empty()) return 0;
  const GAME_CEnvPac* table = GAME_GetTextTable();
  if (!table || !table->IsLoaded()) return 0;
  // A pack standing in for the language brings that language's own append list.
  const std::string name = std::string(taken ? GAME_GetLanguageCodeCurrent() : GAME_GetLanguageCode(languageIndex)) +
                           "_appendidlist.txt";
  uint32_t size = 0;
  if (const uint8_t* list = table->Find(name.c_str(), &size)) ApplyAppendList(list, size);
  return 0;
}

// Replaces the main texts. The order is fixed: Parse needs the line ends to tell IDs from texts,
// and EndLines then turns them into the zeros that end each text in place. Clearing missingCount_
// lets a key be reported again for the new pack.
int LocalizeText::ParseMainText(uint16_t* text, uint32_t bytes) {
  if (bytes >= kTextLimit) return Fail(__LINE__, "Localize text size is too large.");
  textData_ = text;
  textSize_ = bytes;
  count_ = sortedCount_ = 0;
  missingCount_ = 0;
  if (!Parse(text, bytes / 2, kAdd, mainTail_)) return 0;
  Sort();
  EndLines(text, bytes / 2);
  return 1;
}

int LocalizeText::ApplyAppendList(const void* list, uint32_t bytes) {
  if (bytes >= kAppendCapacity) return Fail(__LINE__, "Localize #append# text size is too large.");
  InitBuffers();
  // Copied because the table's data is const, while EndLines writes into the text and the entries
  // go on pointing at it.
  std::memcpy(append_.Data(), list, bytes);
  appendSize_ = bytes;
  uint16_t* text = reinterpret_cast<uint16_t*>(append_.Data());
  if (!Parse(text, bytes / 2, kAppend, appendTail_)) return 0;
  Sort();
  EndLines(text, bytes / 2);
  return 1;
}

int LocalizeText::AddEntry(const char* id, uint16_t* text, Mode mode) {
  // Only the entries sorted before the list are searched: those it adds are not yet.
  if (mode == kAppend) {
    // An ID the main text already has keeps its entry and gets the new text; the position found is
    // one in sorted_, hence the double index. If the list names such an ID twice, the later text
    // stays.
    int32_t at = -1;
    Find(id, &at);
    if (at >= 0) {
      texts_[sorted_[at]] = text;
      return 1;
    }
  }
  if (count_ >= int32_t(kMaxIds)) return Fail(__LINE__, "Localize ID overflow");
  std::memcpy(ids_[count_], id, kIdBytes);
  texts_[count_++] = text;
  return 1;
}

// Reads pairs of lines, an ID and then its text, starting at unit 1. From "MENU_OK", CR LF, "Yes",
// CR LF it takes the ID MENU_OK and a pointer to the Y; kTextLine then walks past the text, and
// the next line is an ID again. The text is not ended yet: it runs on until EndLines has passed.
// An ID in the last line with no line end after it is dropped.
int LocalizeText::Parse(uint16_t* text, uint32_t units, Mode mode, uint16_t* tail) {
  enum State { kId, kTextLine, kSkipLine } state = kId;
  char id[kIdBytes] = {};
  uint32_t length = 0;
  tail[0] = 0;
  for (uint32_t i = 1; i < units;) {
    const uint32_t end = LineEnd(text, units, i);
    if (state != kId) {
      i += end ? end : 1;
      if (end) state = kId;
      continue;
    }
    // An ID can only begin with a letter; a line that opens with a digit or a sign, for example,
    // is passed over.
    if (length == 0 && !IsLetter(text[i])) {
      ++i;
      state = kSkipLine;
      continue;
    }
    if (!end) {
      // The last byte stays zero, so the longest ID has kIdBytes - 1 characters.
      if (length + 1 >= kIdBytes) {
        char message[kIdBytes + 32];
        std::snprintf(message, sizeof message, "Localize ID is too long /%.63s...", id);
        return Fail(__LINE__, message);
      }
      // Only the low byte is kept, so IDs must be plain 8-bit characters for Find to match them.
      id[length++] = char(text[i] & 0xFF);
      ++i;
      continue;
    }
    i += end;
    uint16_t* line = text + i;
    // A last line without a line end would run past the data: it is kept as a copy.
    uint32_t n = 0;
    while (i + n < units && !LineEnd(text, units, i + n)) ++n;
    // Also reached when the data ends right after an ID's line end: n is then 0 and the ID gets an
    // empty text. The main and append lists pass separate tails, since both copies can be in use
    // at once.
    if (i + n >= units) {
      const uint32_t kept = std::min(n, kTailUnits);
      std::memcpy(tail, line, kept * sizeof(uint16_t));
      tail[kept] = 0;
      line = tail;
      if (kept < n) VX_Warning("Localize: the last text of %s is cut to %u characters", id, kTailUnits);
    }
    if (!AddEntry(id, line, mode)) return 0;
    // The whole width is cleared, or the end of a longer ID would remain after a shorter one and
    // spoil the comparison.
    std::memset(id, 0, sizeof id);
    length = 0;
    state = kTextLine;
  }
  return 1;
}

// Sorts entry numbers and leaves ids_ and texts_ where they are. Being stable, it keeps entries
// with the same ID in the order they were added, and Find takes the first. Only after this can
// entries just added be found.
void LocalizeText::Sort() {
  for (int32_t i = 0; i < count_; ++i) sorted_[i] = i;
  std::stable_sort(sorted_, sorted_ + count_, [this](int32_t a, int32_t b) { return CompareIds(ids_[a], ids_[b]) < 0; });
  sortedCount_ = count_;
}

// Must come after Parse, which would see no line ends once they are zeros.
void LocalizeText::EndLines(uint16_t* text, uint32_t units) {
  for (uint32_t i = 1; i < units; ++i)
    if (text[i] == kLineFeed || text[i] == kReturn) text[i] = 0;
}

// Binary search over the sorted entries. The position it gives is a place in sorted_, not an entry
// number, and is -1 when nothing is found.
const uint16_t* LocalizeText::Find(const char* id, int32_t* position) const {
  if (position) *position = -1;
  if (!id) return nullptr;
  char key[kIdBytes] = {};
  for (uint32_t n = 0; n < kIdBytes; ++n) {
    if (!id[n]) break;
    // Refused rather than cut, as a cut name could match a different ID that shares its beginning.
    if (n == kIdBytes - 1) return nullptr;  // longer than any ID
    key[n] = id[n];
  }
  const int32_t* end = sorted_ + sortedCount_;
  const int32_t* at =
      std::lower_bound(sorted_, end, key, [this](int32_t entry, const char* k) { return CompareIds(ids_[entry], k) < 0; });
  if (at == end || CompareIds(ids_[*at], key) != 0) return nullptr;
  if (position) *position = int32_t(at - sorted_);
  return texts_[*at];
}

// Takes an entry number, not the position Find gives.
const char* LocalizeText::GetId(int32_t entry) const { return entry >= 0 && entry < count_ ? ids_[entry] : nullptr; }

// Logs each key once and falls silent when the kept list is full, so a text drawn every frame does
// not flood the log. With no table loaded every key would be missing, so none is reported.
void LocalizeText::ReportMissing(const char* id) {
  if (sortedCount_ == 0 || !id[0]) return;
  char key[kIdBytes] = {};
  std::snprintf(key, sizeof key, "%s", id);
  for (uint32_t i = 0; i < missingCount_; ++i)
    if (CompareIds(missing_[i], key) == 0) return;
  if (missingCount_ == kMissingKept) return;
  std::memcpy(missing_[missingCount_++], key, kIdBytes);
  const char* pack = packPath_[0] ? packPath_ : "the text tables";
  VX_LogRefusal("", "%s: has no text for the key \"%s\"; the key is shown instead", pack, key);
}

// Tries the text tables first (not for a literal), then the group's hook, and last shows the
// record's own string. Only an ID that both miss sets the status kKeyMissing. The answer points
// into the tables, good until the next load, or into g_resolved, good until the next call that
// fills it.
const uint16_t* ResolveLocalizeText(KS_SpriteDrawParam* record) {
  static bool cutWarned = false;
  const char* id = record->text ? record->text : "";
  char name[LocalizeText::kIdBytes + 1] = {};
  std::strncpy(name, id, LocalizeText::kIdBytes);
  if (!record->literal)
    if (const uint16_t* text = GetLocalizeText()->Find(name)) return text;
  const char* source = id;
  // Cleared only for a hook to fill: numbers drawn as literal texts pass here every frame.
  char hooked[kHookBytes];
  const CResidentPack* group = record->textGroup;
  bool fromHook = false;
  if (group && group->textHook) {
    std::memset(hooked, 0, sizeof hooked);
    fromHook = group->textHook(hooked, name);
  }
  if (fromHook) {
    // Forces an end on whatever the hook wrote, since the copy below stops only at a zero or at
    // the size limit.
    hooked[kHookBytes - 1] = 0;
    source = hooked;
  } else if (!record->literal) {
    record->status = KS_SpriteDrawParam::kKeyMissing;
    GetLocalizeText()->ReportMissing(name);
  }
  uint32_t n = 0;
  while (source[n] && n + 1 < kResolvedTextUnits) {
    // Each byte becomes one unit, so the source is read as Latin-1 and not as UTF-8. The cast
    // keeps a byte like 0xE9 at 0x00E9 where a signed char would give 0xFFE9.
    g_resolved[n] = uint8_t(source[n]);
    ++n;
  }
  if (source[n]) WarnTextOnce(&cutWarned, "a text is cut to 511 characters", name);
  g_resolved[n] = 0;
  return g_resolved;
}

// The name sits in a static buffer that every call rewrites, so a caller that keeps it must copy
// it. Without a signed-on networker the answer is NoName.
const char* GetLocalPlayerName() {
  static char name[64];
  std::snprintf(name, sizeof name, "NoName");
  const VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  if (!networker || networker->SignOnTest() != 0) return name;
  std::snprintf(name, sizeof name, "%s", networker->GetPlayerName().c_str());
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  // Used when the networker gives an empty name. The precision stops the read at the end of the
  // profile field even if no zero ends it.
  if (!name[0] && self) std::snprintf(name, sizeof name, "%.*s", int(sizeof self->profile.name), self->profile.name);
  if (!name[0]) std::snprintf(name, sizeof name, "NoName");
  return name;
}
