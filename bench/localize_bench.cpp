// The localisation tables and the text drawer on the null device: 100 texts of 40 glyphs
// with an icon each, laid out and emitted as the front end draws a screen of them (target:
// under 0.5 ms), and a pack text of 8,200 IDs parsed and indexed (target: under 20 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "engine/render/render_command_buffer.h"
#include "tools/kit/localize_pack.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr int kTexts = 100;
constexpr uint32_t kIds = 8200;

kit::LocalizeEntries Texts(uint32_t count) {
  kit::LocalizeEntries texts;
  for (uint32_t i = 0; i < count; ++i)
    texts.push_back({"TEXT_" + std::to_string(i * 7919 % 100000), u"Press ^mOK; to go on, ^mNG; to go back a step"});
  return texts;
}

void AttachFont() {
  static const kit::LetterFont font = kit::MakeLetterFont(kit::LetterCharacters());
  static const kit::Bytes data = kit::WriteToolFont(font.font);
  static const kit::Bytes sheet = kit::WriteHip(font.sheet);
  GetLocalizeText()->AttachFont(data.data(), uint32_t(data.size()), sheet.data(), uint32_t(sheet.size()));
}

void BM_DrawTexts(benchmark::State& state) {
  ks_testing::NullUi::Get();
  AttachFont();
  kit::Bytes file = kit::WriteLocalizeText(Texts(kTexts));
  GetLocalizeText()->ParseMainText(reinterpret_cast<uint16_t*>(file.data()), uint32_t(file.size()));
  std::vector<std::string> ids;
  for (int i = 0; i < kTexts; ++i) ids.push_back(GetLocalizeText()->GetId(i));
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) {
      KS_SpriteDrawParam p;
      p.text = ids[size_t(i)].c_str();
      p.y = float(i * 7);
      DrawLocalizeText(&p);
    }
    VX_RenderCommandBuffer::Get()->Reset();
  }
}
BENCHMARK(BM_DrawTexts)->Unit(benchmark::kMicrosecond);

void BM_ParsePack(benchmark::State& state) {
  const kit::Bytes file = kit::WriteLocalizeText(Texts(kIds));
  kit::Bytes work;
  for (auto _ : state) {
    state.PauseTiming();
    work = file;
    state.ResumeTiming();
    GetLocalizeText()->ParseMainText(reinterpret_cast<uint16_t*>(work.data()), uint32_t(work.size()));
    benchmark::DoNotOptimize(GetLocalizeText()->GetCount());
  }
}
BENCHMARK(BM_ParsePack)->Unit(benchmark::kMillisecond);

}  // namespace
