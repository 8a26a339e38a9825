// Localisation text files from the fuzzer: the input's first two bytes split it into a
// main text and an append list (UTF-16 with its byte-order mark). Both are parsed into the
// tables, then every ID found is resolved and laid out with the kit's letter font, as the
// front end draws texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "tools/kit/localize_pack.h"

namespace {

constexpr uint32_t kMaxLaidOut = 64;

void AttachLetterFont() {
  static const kit::LetterFont font = kit::MakeLetterFont(kit::LetterCharacters());
  static const kit::Bytes data = kit::WriteToolFont(font.font);
  static const kit::Bytes sheet = kit::WriteHip(font.sheet);
  static const bool attached = GetLocalizeText()->AttachFont(data.data(), uint32_t(data.size()), sheet.data(), uint32_t(sheet.size())) != 0;
  (void)attached;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  AttachLetterFont();
  LocalizeText* tables = GetLocalizeText();
  const size_t split = 2 + (size_t(data[0] | data[1] << 8) % (size - 1));
  // The main text is parsed in place and must outlive the lookups: it lives until the next input.
  static std::vector<uint16_t> main;
  main.assign((split - 2 + 1) / 2 + 1, 0);
  std::memcpy(main.data(), data + 2, split - 2);
  tables->languageIndex = data[0] % 9;
  if (!tables->ParseMainText(main.data(), uint32_t(split - 2))) return 0;
  tables->ApplyAppendList(data + split, uint32_t(size - split));
  for (int32_t i = 0; i < tables->GetCount() && uint32_t(i) < kMaxLaidOut; ++i) {
    KS_SpriteDrawParam p;
    p.text = tables->GetId(i);
    p.flags = KS_SpriteDrawParam::kWrap;
    p.maxWidth = 200;
    MeasureLocalizeText(&p);
    DrawLocalizeText(&p);
  }
  return 0;
}
