// A running event timeline: one frame per Update, a position moved by a damped velocity,
// an alpha fading to a target, frame marks, jumps, looping segments after a label,
// random command groups, bit flags, and slots of sub-blocks and attachments that the
// owner reads and runs. Start can apply the file's settings block to the owner's
// parameter block. Every command index is checked against the file.
#pragma once
#include <cstdint>

#include "engine/asset/event.h"
#include "engine/core/vx_math.h"

class VX_CScriptInstance {
 public:
  virtual ~VX_CScriptInstance() = default;
};

class VX_CModelScriptInstance : public VX_CScriptInstance {};

// One entry of the owner's block: two halves and a table of cells opcode 39 fills.
struct KS_EventTargetEntry {
  uint16_t first = 0;
  uint16_t second = 0;
  uint16_t* cells = nullptr;
  uint32_t cellCount = 0;  // cells past this count are never written
};

// The owner's parameter block that the settings commands change.
struct KS_EventTarget {
  static constexpr uint32_t kEntries = 8;

  uint32_t flags = 0;
  VX_Vector3 position;
  VX_Vector2 vector;
  float firstFloat = 0;
  uint32_t colour = 0;
  float secondFloat = 0;
  float thirdFloat = 0;
  uint32_t firstInt = 0;
  uint32_t secondInt = 0;
  KS_EventTargetEntry entries[kEntries];
  uint32_t finalFlag = 0;
};

class KS_CEventInstance : public VX_CModelScriptInstance {
 public:
  static constexpr uint32_t kSlots = 10;
  static constexpr uint32_t kNone = 0xFFFFFFFF;

  // Flag-word bits of the frame.
  static constexpr uint32_t kFlagMark = 0x1;
  static constexpr uint32_t kFlagJump = 0x100;
  static constexpr uint32_t kFlagValueSet = 0x200;
  static constexpr uint32_t kFlagSegment = 0x1000;
  static constexpr uint32_t kFlagLoopWrapped = 0x2000;
  static constexpr uint32_t kFlagRestart = 0x4000;
  static constexpr uint32_t kFlagAttachA = 0x1000000;
  static constexpr uint32_t kFlagAttachB = 0x2000000;

  KS_CEventInstance() { Reset(); }

  int SetEvent(const KS_CEvent* event) {
    event_ = event;
    return 1;
  }
  const KS_CEvent* GetEvent() const { return event_; }
  // Resets, applies the settings block to the target (when given) and runs frame 0.
  int Start(KS_EventTarget* target);
  int Update();
  int Restart(uint32_t frame) {
    pendingRestart_ = static_cast<int32_t>(frame);
    return 1;
  }
  int32_t GetInt(uint32_t id) const;
  float GetFloat(uint32_t id) const;
  uint32_t GetSlotCount() const { return kSlots; }
  // Arguments 1-4 of sub-block i; 0 while waiting or for an empty slot.
  int GetSubBlockArgs(uint32_t i, uint32_t out[4]) const;
  int RunSubBlock(uint32_t i);
  int GetAttachment(uint32_t i, uint32_t out[4]) const;
  int ClearAttachments();
  int Reset();

  uint32_t GetFrame() const { return frame_; }
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetBitFlags() const { return bitFlags_; }
  const VX_Vector3& GetPosition() const { return position_; }
  const VX_Vector3& GetVelocity() const { return velocity_; }
  float GetAlpha() const { return alpha_; }

 private:
  void ApplySettings(KS_EventTarget* target);
  void ApplySetting(const KS_EventCommand& c, KS_EventTarget* target);
  // Opcode 39: a particle template index into a cell of one of the target's tables.
  void SetParticleCell(const KS_EventCommand& c, KS_EventTarget* target);
  void RunTimeline();
  // Executes an action command (a wait only sets the wait counter).
  void Execute(const KS_EventCommand& c, uint32_t at);
  void QueueSubBlock(uint32_t at);
  void ResolveJump();
  void UpdateSegment();

  const KS_CEvent* event_ = nullptr;
  uint32_t frame_ = 0;
  int32_t pendingRestart_ = -1;
  uint32_t second_ = 0;
  int32_t pendingSecond_ = -1;
  int32_t wait_ = 0;
  uint32_t flags_ = 0;
  uint32_t current_ = 0;
  uint32_t segment_ = kNone;
  int32_t activeLabel_ = -1;
  uint32_t labelCommand_ = kNone;
  uint32_t labelCounter_ = kNone;
  uint32_t segmentValue_ = kNone;
  uint32_t lastValue_ = kNone;
  uint32_t lastMark_ = 0;
  int32_t jumpLabel_ = -1;
  uint32_t subBlocks_[kSlots] = {};
  uint32_t attachments_[kSlots] = {};
  VX_Vector3 position_;
  VX_Vector3 velocity_;
  VX_Vector3 velocityScale_;
  uint32_t bitFlags_ = 0;
  float alpha_ = 1000.0f;
  float alphaTarget_ = 1000.0f;
  int32_t fadeFrames_ = 0;
  float fadeStep_ = 0;
};

class VX_CScriptInstanceFactory : public VX_Factory<VX_CScriptInstance> {};

class KS_CEventInstanceFactory : public VX_CScriptInstanceFactory {
 public:
  VX_CScriptInstance* Create() override { return new KS_CEventInstance; }
};
