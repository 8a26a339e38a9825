// The headless harness of the UI-object tests: a recording renderer (render commands and
// queued texts are read back, nothing is drawn), the UI-object manager emptied, and
// helpers that load a kit-made script, layouts and images into the scene layer and run
// frames of it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/asset/texture_list.h"
#include "engine/core/pac_archive.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/test/render_recording.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/hip.h"
#include "tools/kit/ui_layout.h"

class EtcTest : public RenderRecording {
 protected:
  void SetUp() override {
    RenderRecording::SetUp();
    VX_TextureListTable::Get()->Create(64);
    VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.SceneId = 0;
    work.GameMode = 0;
    work.CurrentSide = 0;
    manager->ReleaseAllObjects();
    manager->ClearSceneLayer();
    for (uint32_t layer = 0; layer < GAME_CETCManager::kLayers; ++layer) manager->GetScriptFile(layer)->Attach(nullptr, 0);
    manager->stateBits = 0;
    manager->warningCount = 0;
    manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakStarted;
  }
  void TearDown() override {
    manager->ReleaseAllObjects();
    manager->ClearSceneLayer();
    VX_TextQueue::Get()->Clear();
    VX_TextureListTable::Get()->Clear();
    RenderRecording::TearDown();
  }

  // A solid image of the size, for an image pack.
  static kit::Bytes Image(uint32_t width, uint32_t height, uint32_t colour = 0xFF808080) {
    kit::HipImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, colour);
    return kit::WriteHip(image);
  }

  // Registers the images, adds the layouts as animations 0, 1, ... and attaches the script
  // on the layer.
  void Load(const kit::UiScript& script, const std::vector<kit::UiLayout>& layouts = {},
            const std::vector<kit::PacEntry>& images = {}, uint32_t layer = 0) {
    files_.push_back(std::make_unique<kit::Bytes>(kit::WritePac(images)));
    GAME_RegisterLayoutImages(VX_PacArchive(files_.back()->data(), files_.back()->size()), layer);
    std::vector<kit::PacEntry> animations;
    for (size_t i = 0; i < layouts.size(); ++i) animations.push_back({"layout" + std::to_string(i), kit::WriteUiLayout(layouts[i])});
    files_.push_back(std::make_unique<kit::Bytes>(kit::WritePac(animations)));
    const kit::Bytes* pack = files_.back().get();
    files_.push_back(std::make_unique<kit::Bytes>(kit::WriteUiScript(script)));
    ASSERT_EQ(GAME_AttachLayoutScript(VX_PacArchive(pack->data(), pack->size()), files_.back()->data(),
                                      files_.back()->size(), layer),
              1);
  }

  GAME_CETCObjParam* Create(const char* name, uint32_t layer = 0) { return manager->CreateObjectByName(name, 0, layer); }

  // One frame of the layer: update, then draw; answers the commands drawn.
  std::vector<RecordedCommand> Frame(uint32_t layer = 0) {
    NewFrame();
    VX_TextQueue::Get()->Clear();
    manager->Update(layer);
    manager->DrawObject(layer);
    return Take();
  }
  void Run(uint32_t frames, uint32_t layer = 0) {
    for (uint32_t i = 0; i < frames; ++i) Frame(layer);
  }
  // The number of live records of the layer.
  uint32_t Count(uint32_t layer = 0) const {
    uint32_t n = 0;
    for (GAME_CETCObjParam* r = manager->First(layer); r; r = GAME_CETCManager::Next(r)) ++n;
    return n;
  }

  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();

 private:
  std::vector<std::unique_ptr<kit::Bytes>> files_;
};

using kit::Ui;
