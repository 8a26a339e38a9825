/*
 * Copies a binary portrait layout into AvatarLayout, checking offsets and counts before reading
 * through them. ParseAvatarLayout runs Reader::Header, which finds the tables, then
 * Reader::Layout, which walks from the bases down to their expressions, faces, masks and options.
 * Rows refer to child rows by first index and count, and to names by pool offset. Header must
 * succeed before Layout, because it sets the table offsets and checks the base rows. The first
 * failure records its reason and returns false up through every level.
 */
#include "game/modes/story/adv_avatar_layout.h"

#include <cstring>

#include "engine/core/byte_view.h"

namespace {

// Row sizes in the file, in bytes. A face row, for example, is two pattern offsets (8), ten floats
// (40), then the first mask and the mask count (8), 56 in all.
constexpr uint32_t kBaseRow = 28, kExpressionRow = 16, kFacePartRow = 20, kFaceRow = 56, kMaskRow = 16,
                   kOptionRow = 12;
constexpr uint32_t kNameBytes = 16, kPatternBytes = 64;

class Reader {
 public:
  Reader(const void* data, size_t size) : file_(data, size) {}

  bool Header() {
    // The last header field read is the pool offset at 88, four bytes long, hence 92.
    if (!file_.Has(0, 92)) return Fail("shorter than its header");
    // The header holds the offset of the base count, not the count itself, so that offset needs
    // its own check.
    const uint32_t countAt = file_.U32(32);
    if (!file_.Has(countAt, 4)) return Fail("base count outside the file");
    bases_ = file_.U32(countAt);
    baseTable_ = file_.U32(40);
    expressionTable_ = file_.U32(48);
    facePartTable_ = file_.U32(56);
    faceTable_ = file_.U32(64);
    maskTable_ = file_.U32(72);
    optionTable_ = file_.U32(80);
    pool_ = file_.U32(88);
    return Rows(baseTable_, 0, bases_, kBaseRow);
  }

  bool Layout(AvatarLayout* out) {
    out->bases.resize(bases_);
    for (uint32_t b = 0; b < bases_; ++b)
      if (!Base(baseTable_ + uint64_t(b) * kBaseRow, &out->bases[b])) return false;
    return true;
  }

  const char* why = nullptr;

 private:
  bool Fail(const char* reason) {
    why = reason;
    return false;
  }

  // Rows first..first+count of a table lie inside the file. Rows may be shared, so the
  // bytes copied in all are held to a few times the file's size.
  bool Rows(uint64_t table, uint64_t first, int64_t count, uint32_t rowBytes) {
    // Tested before the casts below, which would turn a negative count into a huge unsigned one.
    // Callers run this check before they resize a vector, so a bad count cannot ask for memory the
    // file does not back.
    if (count < 0) return Fail("a negative row count");
    if (!file_.Has(table + first * rowBytes, uint64_t(count) * rowBytes)) return Fail("a table runs past the file");
    copied_ += uint64_t(count) * rowBytes;
    // The total runs over the whole parse: a 1,000-byte file may yield at most 8,000 bytes of
    // rows, however often its tables are shared.
    if (copied_ > kCopyFactor * uint64_t(file_.Size())) return Fail("rows repeat past any real layout");
    return true;
  }

  // A zero-terminated string of the pool cut to capacity - 1 characters.
  bool Text(uint32_t poolOffset, uint32_t fieldBytes, char* dest, uint32_t capacity) {
    const uint64_t at = uint64_t(pool_) + poolOffset;
    // The Has test also keeps the subtraction from wrapping when the offset lies beyond the end.
    const size_t available = file_.Has(at, 1) ? file_.Size() - size_t(at) : 0;
    if (available == 0) return Fail("a name outside the file");
    const size_t span = available < fieldBytes ? available : fieldBytes;
    const uint8_t* s = file_.At(at, span);
    // Stops at the field's end, the file's end, a zero or capacity - 1. A 16-byte name with no
    // zero gives 15 characters; with 5 bytes left in the file it gives at most 5. The cleared
    // buffer supplies the terminator.
    size_t n = 0;
    while (n < span && n + 1 < capacity && s[n]) ++n;
    std::memset(dest, 0, capacity);
    std::memcpy(dest, s, n);
    return true;
  }
  bool Name(uint32_t poolOffset, AvatarName* name) { return Text(poolOffset, kNameBytes, name->text, kNameBytes); }

  bool Base(uint64_t row, AvatarBase* base) {
    if (!Name(file_.U32(row), &base->name)) return false;
    // After the name at 0, the row holds pairs of first row and count: expressions at 4 and 8,
    // faces at 12 and 16, options at 20 and 24.
    const uint32_t firstExpression = file_.U32(row + 4), firstFace = file_.U32(row + 12),
                   firstOption = file_.U32(row + 20);
    const int32_t expressions = file_.I32(row + 8), faces = file_.I32(row + 16), options = file_.I32(row + 24);
    if (!Rows(expressionTable_, firstExpression, expressions, kExpressionRow)) return false;
    if (!Rows(faceTable_, firstFace, faces, kFaceRow)) return false;
    base->expressions.resize(uint32_t(expressions));
    for (int32_t e = 0; e < expressions; ++e)
      if (!Expression(expressionTable_ + (uint64_t(firstExpression) + uint32_t(e)) * kExpressionRow,
                      &base->expressions[e]))
        return false;
    base->faces.resize(uint32_t(faces));
    for (int32_t f = 0; f < faces; ++f)
      if (!Face(faceTable_ + (uint64_t(firstFace) + uint32_t(f)) * kFaceRow, &base->faces[f])) return false;
    // Any negative count is stored as -1 and is valid here, unlike in the other tables, so it must
    // return before Rows would refuse it.
    base->optionCount = options < 0 ? -1 : options;
    if (options < 0) return true;
    if (!Rows(optionTable_, firstOption, options, kOptionRow)) return false;
    base->options.resize(uint32_t(options));
    for (int32_t o = 0; o < options; ++o) {
      const uint64_t at = optionTable_ + (uint64_t(firstOption) + uint32_t(o)) * kOptionRow;
      AvatarOption& option = base->options[o];
      if (!Name(file_.U32(at), &option.name)) return false;
      option.x = file_.F32(at + 4);
      option.y = file_.F32(at + 8);
    }
    return true;
  }

  bool Expression(uint64_t row, AvatarExpression* expression) {
    if (!Name(file_.U32(row), &expression->name) || !Name(file_.U32(row + 4), &expression->baseImage)) return false;
    const uint32_t first = file_.U32(row + 8);
    const int32_t count = file_.I32(row + 12);
    if (!Rows(facePartTable_, first, count, kFacePartRow)) return false;
    expression->faceParts.resize(uint32_t(count));
    for (int32_t k = 0; k < count; ++k) {
      const uint64_t at = facePartTable_ + (uint64_t(first) + uint32_t(k)) * kFacePartRow;
      for (uint32_t n = 0; n < AvatarFaceParts::kParts; ++n)
        if (!Name(file_.U32(at + 4 * n), &expression->faceParts[k].names[n])) return false;
    }
    return true;
  }

  bool Face(uint64_t row, AvatarFace* face) {
    if (!Text(file_.U32(row), kPatternBytes, face->blink, kPatternBytes) ||
        !Text(file_.U32(row + 4), kPatternBytes, face->lip, kPatternBytes))
      return false;
    for (uint32_t k = 0; k < 10; ++k) face->positions[k] = file_.F32(row + 8 + 4 * k);
    const uint32_t first = file_.U32(row + 48);
    const int32_t count = file_.I32(row + 52);
    if (!Rows(maskTable_, first, count, kMaskRow)) return false;
    face->masks.resize(uint32_t(count));
    for (int32_t m = 0; m < count; ++m) {
      const uint64_t at = maskTable_ + (uint64_t(first) + uint32_t(m)) * kMaskRow;
      AvatarMask& mask = face->masks[m];
      if (!Text(file_.U32(at), kNameBytes, mask.name, kNameBytes)) return false;
      mask.eyeSet = file_.I32(at + 4);
      mask.thirdSet = file_.I32(at + 8);
      mask.mouthSet = file_.I32(at + 12);
    }
    return true;
  }

  static constexpr uint64_t kCopyFactor = 8;
  VX_ByteView file_;
  uint64_t copied_ = 0;
  uint32_t bases_ = 0;
  uint32_t baseTable_ = 0, expressionTable_ = 0, facePartTable_ = 0, faceTable_ = 0, maskTable_ = 0,
           optionTable_ = 0, pool_ = 0;
};

}  // namespace

int ParseAvatarLayout(const void* file, size_t size, AvatarLayout* out, const char** why) {
  if (!file || !out) return 0;
  out->bases.clear();
  Reader reader(file, size);
  if (reader.Header() && reader.Layout(out)) return 1;
  // A failure deep in the tables leaves earlier bases filled in, so they are dropped here.
  out->bases.clear();
  if (why) *why = reader.why;
  return 0;
}
