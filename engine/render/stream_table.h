// The render stream table: the renderer's vertex and strip buffers and the runs of
// vertices reserved in them. Runs appended before BeginFrame (a scene's lasting geometry)
// survive every frame; EndFrame drops the runs of the frame and rewinds each buffer to its
// mark. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/vertex_buffer.h"

struct VX_StreamRun {
  uint32_t stream;
  uint32_t first;
  uint32_t count;
};

class VX_StreamTable {
 public:
  static VX_StreamTable* Get();
  ~VX_StreamTable();

  int Create(uint32_t streams, uint32_t runs);
  void Destroy();
  int Add(VX_CVertexBufferFactory* factory, uint32_t size, uint32_t* index);
  int Append(const uint32_t* stream, uint32_t count, uint32_t* run);
  // Address of the run's first vertex in its stream's memory copy; null for a bad run.
  uint8_t* GetOffset(const uint32_t* run) const;
  const VX_StreamRun* GetRun(uint32_t run) const { return run < runCount_ ? &runs_[run] : nullptr; }
  VX_CVertexBuffer* GetStream(uint32_t index) const { return index < streams_.size() ? streams_[index].get() : nullptr; }
  int BeginFrame();
  int EndFrame();
  int Clear();
  int Lock();
  int UploadAll();
  int ReallocAll();

  uint32_t StreamCount() const { return uint32_t(streams_.size()); }
  uint32_t RunCount() const { return runCount_; }

 private:
  std::vector<std::unique_ptr<VX_CVertexBuffer>> streams_;
  uint32_t streamCapacity_ = 0;
  std::unique_ptr<VX_StreamRun[]> runs_;
  uint32_t runCapacity_ = 0;
  uint32_t runCount_ = 0;
  uint32_t runMark_ = 0;
};
