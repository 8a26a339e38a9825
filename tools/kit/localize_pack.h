// Writers of the localisation formats: the UTF-16 text of alternating ID and text lines
// (a byte-order mark first, CR LF or LF line ends), which is also the append list's
// format, a letter font (a tagged font-tool font with a glyph image drawn from dot
// glyphs: printable ASCII and a few kana), and the localisation pack of entries 0 (not
// read), 1 font, 2 glyph image (HIP), 3 text.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/hip.h"
#include "tools/kit/tool_font.h"

namespace kit {

using LocalizeEntries = std::vector<std::pair<std::string, std::u16string>>;

// The text file: every ID and text line ends with CR LF (LF with crlf false).
Bytes WriteLocalizeText(const LocalizeEntries& entries, bool crlf = true);
// Raw UTF-16 lines as given (after the byte-order mark), for hand-made cases.
Bytes WriteUtf16(const std::u16string& units);

// The letter font: 20 x 30 cells, glyphs 18 pixels wide standing on a 30-pixel line.
constexpr uint32_t kLetterCellWidth = 20;
constexpr uint32_t kLetterHeight = 30;
constexpr uint32_t kLetterWidth = 18;
struct LetterFont {
  ToolFontData font;
  HipImage sheet;
};
LetterFont MakeLetterFont(const std::u16string& characters);
// Every character the letter font can draw.
std::u16string LetterCharacters();

Bytes WriteLocalizePack(const LocalizeEntries& entries, bool crlf = true);

}  // namespace kit
