// Event files ("EVT0"): a timeline of 32-byte commands plus five named record tables and
// a label index. The file is read in place and must outlive the event; Load checks the
// header, the tables and every record name against the file's size and refuses a file
// that does not fit. Instances that run the timeline live in event_instance.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/byte_view.h"
#include "engine/core/ptr_table.h"

class VX_CScript {
 public:
  virtual ~VX_CScript() = default;
  // 1 when the image is accepted.
  virtual int Load(const void* image, size_t size) = 0;

 protected:
  VX_ByteView file_;
};

// A script whose named tables the owner binds to handles of its own.
class VX_CModelScript : public VX_CScript {
 public:
  static constexpr uint32_t kTables = 5;

  // Replaces the five binding arrays; those of tables 0, 1 and 3 start zeroed.
  int AllocBindings(const uint32_t counts[kTables]);
  // The binding slot i of a table, null out of range.
  uint32_t* GetBinding(uint32_t table, uint32_t i);

 private:
  std::unique_ptr<uint32_t[]> bindings_[kTables];
  uint32_t bindingCounts_[kTables] = {};
};

// One command of the timeline: the opcode and arguments 1 to 7.
struct KS_EventCommand {
  uint32_t op = 0xFFFFFFFF;
  uint32_t arg[8] = {};  // arg[1] .. arg[7]; arg[0] unused
};

class KS_CEvent : public VX_CModelScript {
 public:
  static constexpr uint32_t kEndOp = 0xFFFFFFFF;

  // 0 for null, a wrong magic or a file that does not fit its tables (error logged).
  int Load(const void* image, size_t size) override;
  int IsLoaded() const { return file_.Size() != 0; }

  // Record tables 0 to 4: count (-1 without a file), record address (null when out of
  // range), and the index of the first record with that name (-1 when none).
  int32_t GetCount(uint32_t table) const;
  const uint8_t* GetRecord(uint32_t table, uint32_t i) const;
  int32_t FindRecord(uint32_t table, const char* name) const;

  // Command n of the block; past the end it reads as the end command.
  KS_EventCommand GetCommand(uint32_t n) const;
  uint32_t GetCommandCount() const { return commandCount_; }
  uint32_t GetLabelCount() const { return tableCount_[5]; }
  // The command number at position i of the label index (0xFFFFFFFF out of range).
  uint32_t GetLabelCommand(uint32_t i) const;

 private:
  uint64_t tableOffset_[6] = {};
  uint32_t tableCount_[6] = {};
  uint32_t recordSize_ = 0;
  uint64_t commands_ = 0;
  uint32_t commandCount_ = 0;
};

class VX_CScriptFactory : public VX_Factory<VX_CScript> {};

class KS_CEventFactory : public VX_CScriptFactory {
 public:
  VX_CScript* Create() override { return new KS_CEvent; }
};

// The event-file table (capacity set at renderer start-up).
class VX_EventTable : public VX_PtrTable<VX_CScript> {
 public:
  using VX_PtrTable<VX_CScript>::Get;
  static VX_EventTable& Get();
};
