/*
 * Prepares a front end without archives on disk: images, font and texts are built in memory by the
 * kit and handed to the resident group and the text tables. The buffers go into kept, because the
 * tables and textures are given raw pointers into them. Tests then draw and read the recorded
 * commands back through TakePolygons or Commands, each of which takes the recording.
 */
#include "Scene/Consumer/test/front_end_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "tools/kit/hip.h"

void FrontEndTest::SetUp() {
  RenderRecording::SetUp();
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  GAME_SetClassGenerator(&frontEndGenerator);
  VX_ResetErrorLog();
}

// The group is reset while the list table still holds its lists; the table is emptied last.
void FrontEndTest::TearDown() {
  GetUIInputState()->ResetUIState();
  GetResidentGroup_Johchu()->Reset();
  host::SetMessageBoxHook(nullptr);
  RenderRecording::TearDown();
  VX_TextureListTable::Get()->Empty();
}

// Each buffer has its own heap block, so the pointers stay good when kept grows. The text is
// parsed in place and must outlive the lookups. Null letters means the kit's own set.
void AttachLetterFontAndTexts(std::vector<std::unique_ptr<kit::Bytes>>* kept, const kit::LocalizeEntries& texts,
                              const kit::LetterFont* letters) {
  const kit::LetterFont font = letters ? *letters : kit::MakeLetterFont(kit::LetterCharacters());
  kept->push_back(std::make_unique<kit::Bytes>(kit::WriteToolFont(font.font)));
  const kit::Bytes* fontData = kept->back().get();
  kept->push_back(std::make_unique<kit::Bytes>(kit::WriteHip(font.sheet)));
  const kit::Bytes* image = kept->back().get();
  kept->push_back(std::make_unique<kit::Bytes>(kit::WriteLocalizeText(texts)));
  kit::Bytes* text = kept->back().get();
  LocalizeText* tables = GetLocalizeText();
  ASSERT_EQ(tables->AttachFont(fontData->data(), uint32_t(fontData->size()), image->data(), uint32_t(image->size())), 1);
  ASSERT_EQ(tables->ParseMainText(reinterpret_cast<uint16_t*>(text->data()), uint32_t(text->size())), 1);
}

void FrontEndTest::Localize(const kit::LocalizeEntries& texts, int32_t language, const kit::LetterFont* letters) {
  GetLocalizeText()->languageIndex = language;
  AttachLetterFontAndTexts(&kept, texts, letters);
}

// Replaces the group's images. No archive is loaded, so ready is set by hand once the names are
// sorted.
void FrontEndTest::Johchu(const kit::NamedHips& images) {
  CResidentPack* johchu = GetResidentGroup_Johchu();
  johchu->Reset();
  for (const auto& [name, image] : images) {
    kept.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
    ASSERT_EQ(johchu->AddTexture(kept.back()->data(), uint32_t(kept.back()->size()), name.c_str(),
                                 CResidentPack::kHipImages, CResidentPack::kCommon), 1);
  }
  johchu->SortTextureNames();
  johchu->ready = 1;
}

// Joins the vertices of all polygons in draw order; each head's vertexCount tells where the next
// one's begin.
FrontEndTest::Polygons FrontEndTest::TakePolygons() {
  recorded = Take();
  Polygons out;
  for (const RecordedCommand& c : recorded) {
    if (c.opcode != kCmdPolygon) continue;
    const VX_PolygonPayload& head = c.As<VX_PolygonPayload>();
    out.heads.push_back(head);
    const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof(VX_PolygonPayload));
    out.vertices.insert(out.vertices.end(), v, v + head.vertexCount);
  }
  return out;
}

// Commands of other opcodes are dropped, not left for a later call.
std::vector<RecordedCommand> FrontEndTest::Commands(uint32_t opcode) {
  std::vector<RecordedCommand> out;
  for (const RecordedCommand& c : Take())
    if (c.opcode == opcode) out.push_back(c);
  return out;
}
