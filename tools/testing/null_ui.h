// The UI and HUD on the null device, for fuzz targets and benchmarks: NullUi::Get() sets
// up the renderer, its streams, the command buffer, the text queue, two random generators
// and kLists one-texture lists once and holds them for the process (with room for kSpareLists
// more that a reader builds). Reset() empties the UI-object manager (objects, scene layer,
// fonts) and deletes the lists added after the first kLists between inputs; Frame() runs
// one update and draw of a layer and empties what the draw filled.
#pragma once
#include <cstdint>

#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"

namespace ks_testing {

class NullUi {
 public:
  static constexpr uint32_t kLists = 8;
  static constexpr uint32_t kSpareLists = 128;

  static NullUi& Get();

  // Releases every object, the scene layer's textures and animations, the text queue's
  // fonts and the texture lists added since, and takes the posted messages: all is as
  // Get() left it.
  void Reset();
  // Takes all but `free` records of the UI-object pool out of use for the rest of the
  // process (call it with no object live): a script that fills the pool then fills it
  // after `free` objects, not 512, and runs the same paths at a fraction of the cost.
  // The held records are in no layer, so nothing finds, runs or releases them.
  void HoldPool(uint32_t free);
  // Names every image of the pack on the scene layer, image i on list i mod kLists.
  void RegisterImages(const VX_PacArchive& images);
  // One update and draw of the layer; answers the command bytes the draw wrote and, when
  // asked, the texts it queued.
  uint32_t Frame(uint32_t layer, uint32_t* texts = nullptr);
  // Frames of the layer while it has objects, at most `frames` of them and until the live
  // objects summed over the frames run reach `objectFrames`: a frame costs about its live
  // objects, so an input that fills the pool runs a few frames, a small one all of them.
  // A frame that reported a fatal error is the last, as the program quits after it.
  // Answers the frames run; each frame first calls before(frame).
  template <typename Before>
  uint32_t Frames(uint32_t layer, uint32_t frames, uint32_t objectFrames, Before before);

 private:
  NullUi();
  uint32_t LiveObjects() const;
  static bool HasObjects(uint32_t layer);
};

template <typename Before>
uint32_t NullUi::Frames(uint32_t layer, uint32_t frames, uint32_t objectFrames, Before before) {
  uint32_t frame = 0;
  const uint32_t fatal = VX_FatalReportCount();
  for (uint32_t spent = 0; frame < frames && spent < objectFrames && HasObjects(layer); ++frame) {
    if (VX_FatalReportCount() != fatal) break;
    before(frame);
    Frame(layer);
    spent += LiveObjects();
  }
  return frame;
}

}  // namespace ks_testing
