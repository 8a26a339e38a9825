/*
 * Hands out numbered vertex buffers and, inside them, numbered runs of reserved vertices; a run
 * number leads to memory through its stream's stride. Create must come first, because it sets both
 * capacities and they start at zero. BeginFrame marks the run count and the buffers together, so
 * that EndFrame can take both back to the same point.
 */
#include "engine/render/stream_table.h"

VX_StreamTable* VX_StreamTable::Get() {
  static VX_StreamTable instance;
  return &instance;
}

VX_StreamTable::~VX_StreamTable() { Destroy(); }

int VX_StreamTable::Create(uint32_t streams, uint32_t runs) {
  Destroy();
  streams_.reserve(streams);
  streamCapacity_ = streams;
  runs_.reset(new VX_StreamRun[runs]());
  runCapacity_ = runs;
  return 1;
}

void VX_StreamTable::Destroy() {
  streams_.clear();
  streamCapacity_ = 0;
  runs_.reset();
  runCapacity_ = runCount_ = runMark_ = 0;
}

int VX_StreamTable::Add(VX_CVertexBufferFactory* factory, uint32_t size, uint32_t* index) {
  if (!factory || size == 0 || !index || streams_.size() >= streamCapacity_) return 0;
  VX_CVertexBuffer* buffer = factory->Create(size);
  if (!buffer) return 0;
  *index = uint32_t(streams_.size());
  streams_.emplace_back(buffer);
  return 1;
}

int VX_StreamTable::Append(const uint32_t* stream, uint32_t count, uint32_t* run) {
  // The run table is checked before the buffer reserves, so a full table uses up no vertices.
  if (!stream || !run || runCount_ >= runCapacity_) return 0;
  VX_CVertexBuffer* buffer = GetStream(*stream);
  uint32_t first = 0;
  if (!buffer || !buffer->Reserve(count, &first)) return 0;
  runs_[runCount_] = {*stream, first, count};
  *run = runCount_++;
  return 1;
}

uint8_t* VX_StreamTable::GetOffset(const uint32_t* run) const {
  const VX_StreamRun* r = run ? GetRun(*run) : nullptr;
  VX_CVertexBuffer* buffer = r ? GetStream(r->stream) : nullptr;
  if (!buffer || !buffer->Memory()) return nullptr;
  // The run's start counts vertices, not bytes: first 4 at a stride of 48 lies 192 bytes in.
  return buffer->Memory() + size_t(buffer->Stride()) * r->first;
}

int VX_StreamTable::BeginFrame() {
  runMark_ = runCount_;
  for (auto& s : streams_) s->SetMark();
  return 1;
}

int VX_StreamTable::EndFrame() {
  // Run numbers from the mark upwards stop resolving here and are handed out again by later
  // appends.
  runCount_ = runMark_;
  for (auto& s : streams_) s->Rewind();
  return 1;
}

int VX_StreamTable::Clear() {
  runCount_ = runMark_ = 0;
  for (auto& s : streams_) s->Clear();
  return 1;
}

int VX_StreamTable::Lock() {
  for (auto& s : streams_)
    if (!s->UploadAll()) return 0;
  return 1;
}

int VX_StreamTable::UploadAll() {
  for (auto& s : streams_)
    if (!s->UploadNew()) return 0;
  return 1;
}

int VX_StreamTable::ReallocAll() {
  for (auto& s : streams_)
    if (!s->ReallocMemory()) return 0;
  return 1;
}
