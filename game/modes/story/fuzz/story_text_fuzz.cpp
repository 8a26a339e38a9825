// Arbitrary UTF-16 as a story message: every position tried as a markup tag, then the
// text laid out and drawn with a small font, in a language, width and character limit
// the first bytes pick.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/asset/tool_font.h"
#include "engine/core/fatal_error.h"
#include "engine/core/text_table.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/text_queue.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/story_text_pack.h"

namespace {

// Built on the first call and reused by later inputs, as the font does not depend on the input.
const kit::Bytes& Font() {
  static const kit::Bytes font =
      kit::WriteToolFont(kit::StoryTextFont({{"F", u"abcXYZ<>/\"0123456789.,!?\u3001\u3002\n"}}, 16, 24).font);
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes are settings: language (byte 0 mod 8), scenario (byte 1 mod 44), width
  // (byte 2 times 8, so 0 to 2040) and character limit (byte 3, where 255 becomes -1).
  if (size < 4) return 0;
  VX_SetErrorLogWriting(0);
  // The static initialiser sets up the queue and the command buffer once per process, not once per
  // input.
  static const bool ready = [] {
    VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    return true;
  }();
  (void)ready;
  // An odd last byte is dropped: 9 input bytes leave 5 for the text, which make 2 units.
  std::u16string text((size - 4) / 2, u'\0');
  std::memcpy(text.data(), data + 4, text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    TextTag tag;
    ParseTextTag(text.data() + i, text.data() + text.size(), &tag);
  }

  CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, data[0] % 8);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->scenario = data[1] % 44;
  const kit::Bytes atf = kit::WriteAtf({{"T", text}});
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  // Goes back to an empty font list, so fonts do not pile up from one input to the next.
  VX_TextQueue::Get()->FreeFontsToMark(0);
  VX_CFontFactory_Tool factory(Font().data(), Font().size());
  uint32_t fontIndex = 0;
  VX_TextQueue::Get()->AddFont(&factory, &fontIndex);
  auto* table = new VX_CText_ATF;
  table->Open(atf.data(), atf.size());
  // The table carries the font's index and the message carries the table's id, so font and table
  // must both be registered before LayoutText runs.
  table->fontId = fontIndex;
  uint32_t id = 0;
  GAME_SceneTextTable::Get().AddObject(table, &id);
  story->message.textTable = id;
  TextLayoutInfo out{};
  story->message.LayoutText(0, 128, 550, float(data[2]) * 8.0f, 40, 1, data[3] == 255 ? -1 : data[3], &out);
  VX_RenderCommandBuffer::Get()->Reset();
  VX_TextQueue::Get()->Clear();
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  return 0;
}
