// Front-end tests on the null device: the commands a draw appends are read back, textures
// come through a class generator that makes HIP and DDS lists, and the localisation
// tables hold the kit's letter font (glyphs 18 pixels wide, 30 high) with texts parsed
// from a text file written by the kit.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "game/framework/test/render_recording.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/localize_pack.h"

// The kit's letter font (or the one given) and these texts in the localisation tables; the
// files stay in `kept`, which must outlive the tables' use of them.
void AttachLetterFontAndTexts(std::vector<std::unique_ptr<kit::Bytes>>* kept, const kit::LocalizeEntries& texts,
                              const kit::LetterFont* letters = nullptr);

class FrontEndGenerator : public RecordingClassGenerator {
 public:
  VX_CTextureFactory* GetTextureFactory(uint32_t kind) override {
    return kind == 0 ? static_cast<VX_CTextureFactory*>(&hip_) : kind == 2 ? &dds_ : nullptr;
  }

 private:
  VX_CTextureFactory_HIP hip_;
  VX_CTextureFactory_DDS dds_;
};

class FrontEndTest : public RenderRecording {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The letter font (or the one given) and the texts in the tables, for the language given.
  void Localize(const kit::LocalizeEntries& texts, int32_t language = 1, const kit::LetterFont* letters = nullptr);
  // Images in "gr_johchu"'s common archive (the sample's when none are given), ready.
  void Johchu(const kit::NamedHips& images = kit::SampleJohchuImages());
  // The vertices of every polygon command appended since the last Take.
  struct Polygons {
    std::vector<VX_PolygonPayload> heads;
    std::vector<VX_PolygonVertex> vertices;
    uint32_t Quads() const { return uint32_t(vertices.size() / 4); }
  };
  Polygons TakePolygons();
  std::vector<RecordedCommand> Commands(uint32_t opcode);

  FrontEndGenerator frontEndGenerator;
  std::vector<std::unique_ptr<kit::Bytes>> kept;
  std::vector<RecordedCommand> recorded;
};
