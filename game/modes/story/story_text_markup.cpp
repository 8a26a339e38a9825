// Markup tags of story texts, glyph advances, the characters that may hang past a line and
// the languages that wrap by words.
#include "game/modes/story/adv_message_info.h"

namespace {

constexpr uint32_t kWordLimit = 64;
constexpr uint32_t kWords = 4;
constexpr uint32_t kDigitLimit = 16;

const char16_t* const kTagNames[TextTag::kCount] = {u"click",   u"color", u"/color", u"size", u"/size", u"italic",
                                                    u"/italic", u"ruby",  u"/ruby",  u"LT",   u"GT",    u"DQ"};

struct Word {
  const char16_t* at = nullptr;
  uint32_t length = 0;
};

// The word has no terminator, so its length is checked before each character is read. Both must
// also end together: "colors" against "color" matches five characters, then fails on the length.
bool Equals(const Word& w, const char16_t* name) {
  uint32_t n = 0;
  for (; name[n]; ++n)
    if (n >= w.length || w.at[n] != name[n]) return false;
  return n == w.length;
}

// ASCII digits only and fewer than 16 of them; anything else reads 0.
uint32_t Decimal(const Word& w) {
  // The length limit keeps the sum below 10^15, so the 64-bit value cannot overflow before it is
  // cut to 32 bits at the end.
  if (w.length == 0 || w.length >= kDigitLimit) return 0;
  uint64_t v = 0;
  for (uint32_t i = 0; i < w.length; ++i) {
    if (w.at[i] < u'0' || w.at[i] > u'9') return 0;
    v = v * 10 + uint64_t(w.at[i] - u'0');
  }
  return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(v);
}

}  // namespace

// Splits the text between < and > at single spaces and matches the first word against the tag
// names. "<color 255 0 10>" gives four words and args 255, 0, 10. Returns the position after the
// tag, or null when it is no valid tag, and then `out` is left untouched.
const char16_t* ParseTextTag(const char16_t* text, const char16_t* end, TextTag* out) {
  if (!text || !out || end - text < 2 || text[0] != u'<' || text[1] == 0 || text[1] == u'>') return nullptr;
  Word words[kWords];
  uint32_t count = 0;
  bool tooMany = false;
  const char16_t* p = text + 1;
  Word current{p, 0};
  // Words past the fourth are counted but not stored. Two spaces in a row make an empty word, so
  // "<size  20>" counts three words and is refused below.
  auto close = [&](const char16_t* next) {
    if (count < kWords)
      words[count] = current;
    else
      tooMany = true;
    ++count;
    current = Word{next, 0};
  };
  for (; p < end && *p != 0 && *p != u'>'; ++p) {
    if (*p == u' ') {
      close(p + 1);
      continue;
    }
    // Words stop at 64 characters: a longer word is no tag name or number.
    if (current.length++ >= kWordLimit) return nullptr;
  }
  close(p);
  // A tag cut off by the end or a zero character still counts; the result then stays on that spot
  // instead of stepping over it.
  const char16_t* after = (p < end && *p == u'>') ? p + 1 : p;
  int32_t tag = TextTag::kNone;
  // The index in kTagNames is the tag's value, so the table must keep the order of the TextTag
  // constants. The match is case-sensitive.
  for (int32_t t = 0; t < TextTag::kCount; ++t)
    if (Equals(words[0], kTagNames[t])) tag = t;
  if (tag == TextTag::kNone) return nullptr;
  TextTag result;
  result.tag = tag;
  if (tag == TextTag::kColor) {
    // Three further words are read as numbers, one further word as a speaker code of at most 15
    // ASCII characters. Any other count is refused.
    if (count == 4 && !tooMany) {
      for (uint32_t i = 0; i < 3; ++i) result.args[i] = Decimal(words[i + 1]);
    } else if (count == 2) {
      if (words[1].length >= kDigitLimit) return nullptr;
      result.speakerCode = true;
      for (uint32_t i = 0; i < words[1].length; ++i) {
        const char16_t c = words[1].at[i];
        if (c >= 0x80) return nullptr;
        result.code[i] = char(c);
      }
    } else {
      return nullptr;
    }
  } else if (tag == TextTag::kSize) {
    if (count != 2) return nullptr;
    result.args[0] = Decimal(words[1]);
  }
  *out = result;
  return after;
}

// A glyph that fits its cell advances by the whole cell, without spacing. With bearing 2, width
// 22, cell 20 and spacing 1 it does not fit: English advances 24 + 1 + 2 = 27, the others 20 + 1 +
// 2 = 23.
int32_t GetGlyphAdvance(int32_t bearing, int32_t width, int32_t cell, int32_t spacing, bool english) {
  const int32_t inked = bearing + width;
  if (cell == 1) return inked + spacing + (inked > 1 ? bearing : 0);
  if (inked <= cell) return cell;
  return english ? inked + spacing + bearing : cell + spacing + bearing;
}

bool IsNoLineStartChar(char16_t c, int32_t scenario) {
  if (c == u' ' || c == u'.' || c == u',' || c == u'?' || c == u'!') return true;
  // Space and ASCII punctuation count in every scenario; the full-width marks below count only in
  // these two ranges.
  const bool wideRules = (scenario >= 14 && scenario <= 17) || (scenario >= 21 && scenario <= 23);
  if (!wideRules) return false;
  return c == 0x3001 || c == 0x3002 || c == 0x300D || c == 0x300E || c == 0xFF09 || c == 0xFF3D;
}

bool IsWordWrapLanguage(int32_t language) { return language == 1 || (language >= 4 && language <= 7); }
