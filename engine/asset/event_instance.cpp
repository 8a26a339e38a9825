/*
 * Plays an event file's commands against a frame counter. Start resets the state, applies the
 * settings block and runs frame 0. Update moves the counters, position and alpha before it scans
 * the timeline, so a velocity, fade or wait set by a command takes effect from the following
 * update. The scan stores sub-blocks and attachments as command numbers for the owner and resolves
 * a pending jump when it stops. UpdateSegment runs last because it needs the label and counter
 * which that jump left.
 */
#include "engine/asset/event_instance.h"

#include <cstdlib>

#include "engine/asset/particle_manager.h"
#include "engine/core/random.h"

namespace {

// The values are those stored in the files. Opcodes 28 to 40 act only through ApplySettings;
// Execute ignores them.
enum : uint32_t {
  kOpSettingsEnd = 1,
  kOpYield = 2,
  kOpMark = 3,
  kOpInactive = 4,
  kOpJump = 5,
  kOpSetValue = 6,
  kOpAttachA = 7,
  kOpAttachB = 8,
  kOpLabel = 9,
  kOpLoopEnd = 10,
  kOpSegment = 11,
  kOpSubBlockOnce = 12,
  kOpSubBlock = 13,
  kOpSubBlockEnd = 14,
  kOpRestart = 15,
  kOpVelocity = 16,
  kOpVelocityScale = 17,
  kOpFade = 18,
  kOpRandomGroup = 19,
  kOpRandomEnd = 20,
  kOpWait = 21,
  kOpSetBit = 23,
  kOpClearBit = 24,
  kOpSecondCounter = 25,
  kOpSettingsOn = 26,
  kOpSettingsOff = 27,
  kOpTargetColour = 28,
  kOpTargetFinal = 40,
};

// A loop that keeps wrapping without reaching a segment is malformed; give up after this.
constexpr uint32_t kMaxLoopWraps = 4;

float Unsigned(uint32_t v) { return static_cast<float>(v); }
// The word is read as signed: 0xFFFFFE0C is -500 and gives -0.5.
float Thousandths(uint32_t v) { return static_cast<float>(static_cast<int32_t>(v)) / 1000.0f; }

}  // namespace

int KS_CEventInstance::Reset() {
  frame_ = 0;
  pendingRestart_ = -1;
  second_ = 0;
  pendingSecond_ = -1;
  wait_ = 0;
  flags_ = 0;
  current_ = 0;
  segment_ = kNone;
  activeLabel_ = -1;
  labelCommand_ = kNone;
  labelCounter_ = segmentValue_ = lastValue_ = kNone;
  lastMark_ = 0;
  jumpLabel_ = -1;
  // Empty is kNone because 0 is a valid command number.
  for (uint32_t i = 0; i < kSlots; ++i) subBlocks_[i] = attachments_[i] = kNone;
  position_ = {};
  velocity_ = {};
  velocityScale_ = {1, 1, 1};
  bitFlags_ = 0;
  alpha_ = alphaTarget_ = 1000.0f;
  fadeFrames_ = 0;
  fadeStep_ = 0;
  return 1;
}

int KS_CEventInstance::Start(KS_EventTarget* target) {
  if (!event_) return 0;
  Reset();
  // Without a target current_ stays 0, and the timeline scan passes over the settings commands
  // itself.
  if (target) ApplySettings(target);
  RunTimeline();
  UpdateSegment();
  return 1;
}

// Settings count only between an on and an off command. The command that ends the block becomes
// the starting point of the timeline scan.
void KS_CEventInstance::ApplySettings(KS_EventTarget* target) {
  bool on = false;
  for (uint32_t at = 0;; ++at) {
    KS_EventCommand c = event_->GetCommand(at);
    if (c.op == kOpSettingsEnd || c.op == KS_CEvent::kEndOp) {
      current_ = at;
      return;
    }
    if (c.op == kOpSettingsOn) on = true;
    if (c.op == kOpSettingsOff) on = false;
    if (on && c.op >= kOpTargetColour && c.op <= kOpTargetFinal) ApplySetting(c, target);
  }
}

void KS_CEventInstance::ApplySetting(const KS_EventCommand& c, KS_EventTarget* t) {
  const uint32_t* a = c.arg;
  switch (c.op) {
    case 28:
      t->colour = 0xFF000000u | (a[1] & 0xFF) << 16 | (a[2] & 0xFF) << 8 | (a[3] & 0xFF);
      break;
    case 29:
      t->position = {Thousandths(a[1]), Thousandths(a[2]), Thousandths(a[3])};
      break;
    case 30:
      t->vector = {Thousandths(a[1]), Thousandths(a[2])};
      break;
    case 31:
      t->firstFloat = Unsigned(a[1]) / 1000.0f;
      break;
    case 32:
      if (a[1]) t->flags |= 0x100;
      break;
    case 33:
      // All four bits are replaced, so a zero argument clears its bit: arguments 1, 0, 1, 0 leave
      // 0x50.
      t->flags &= ~0xF0u;
      t->flags |= (a[1] ? 0x10 : 0) | (a[2] ? 0x20 : 0) | (a[3] ? 0x40 : 0) | (a[4] ? 0x80 : 0);
      break;
    case 34:
      t->secondFloat = Unsigned(a[1]) / 1000.0f;
      break;
    case 35:
      t->thirdFloat = Unsigned(a[1]) / 1000.0f;
      break;
    case 36:
      t->firstInt = a[1];
      break;
    case 37:
      t->secondInt = a[1];
      break;
    case 38:
      if (a[1] < KS_EventTarget::kEntries) {
        t->entries[a[1]].first = static_cast<uint16_t>(a[2]);
        t->entries[a[1]].second = static_cast<uint16_t>(a[3]);
      }
      break;
    case 39:
      SetParticleCell(c, t);
      break;
    case 40:
      t->finalFlag = 1;
      break;
    default:
      break;
  }
}

void KS_CEventInstance::SetParticleCell(const KS_EventCommand& c, KS_EventTarget* t) {
  const VX_CParticleBaseDataEdit* store = VX_ParticleManager::Get().GetStore();
  if (!store || store->GetCount() == 0 || c.arg[1] >= KS_EventTarget::kEntries) return;
  KS_EventTargetEntry& entry = t->entries[c.arg[1]];
  // Two cells to a row, summed in 64 bits so that large arguments cannot wrap back into range:
  // arguments 3 and 1 give cell 7.
  uint64_t cell = uint64_t(c.arg[3]) + 2ull * c.arg[2];
  if (!entry.cells || cell >= entry.cellCount) return;
  const char* name = reinterpret_cast<const char*>(event_->GetRecord(2, c.arg[4]));
  uint32_t index = 0;
  entry.cells[cell] = name && store->FindIndex(name, &index) ? static_cast<uint16_t>(index) : 0xFFFF;
}

int KS_CEventInstance::Update() {
  // Flags raised by RunSubBlock since the last update are dropped here too.
  flags_ = 0;
  // Taken before the decrement, so the update that brings wait_ to 0 still holds the timeline: a
  // wait of 3 holds frame_ for three updates and the fourth advances it. The second counter, label
  // counter, motion and fade keep running meanwhile.
  bool waiting = wait_ > 0;
  if (waiting) {
    --wait_;
  } else if (pendingRestart_ >= 0) {
    frame_ = static_cast<uint32_t>(pendingRestart_);
    pendingRestart_ = -1;
    current_ = 0;
  } else {
    ++frame_;
  }
  if (pendingSecond_ >= 0) {
    second_ = static_cast<uint32_t>(pendingSecond_);
    pendingSecond_ = -1;
  } else {
    ++second_;
  }
  // Counted before the scan, so that a jump in this update sets the count afresh and is not one
  // frame ahead.
  if (activeLabel_ >= 0) ++labelCounter_;
  position_.AddTo(velocity_);
  float* v[3] = {&velocity_.x, &velocity_.y, &velocity_.z};
  const float scale[3] = {velocityScale_.x, velocityScale_.y, velocityScale_.z};
  // A component is stopped when it is below 1.0 before scaling, so 1.5 at scale 0.5 still
  // moves by 0.75 on the next update.
  for (int i = 0; i < 3; ++i) *v[i] = std::abs(*v[i]) < 1.0f ? 0.0f : *v[i] * scale[i];
  if (fadeFrames_ > 0) {
    alpha_ += fadeStep_;
    --fadeFrames_;
  } else {
    // Lands on the exact target once the steps are done, dropping any rounding error they
    // gathered.
    alpha_ = alphaTarget_;
  }
  if (alpha_ < 0.0f) alpha_ = 0.0f;
  if (alpha_ > 1000.0f) alpha_ = 1000.0f;
  if (!waiting) RunTimeline();
  UpdateSegment();
  return 1;
}

// Scans from where the last call stopped to a mark of a later frame, a yield or the end, and
// leaves current_ on that command. A mark is tested again next time; a yield holds later scans
// until a restart or Reset moves current_ back to 0. Actions run only after a mark equal to
// frame_, and a mark of an earlier frame leaves the active state as it was.
void KS_CEventInstance::RunTimeline() {
  if (!event_) return;
  bool active = false;
  bool groupTaken = false;
  bool skipping = false;
  for (uint32_t at = current_;; ++at) {
    KS_EventCommand c = event_->GetCommand(at);
    switch (c.op) {
      case KS_CEvent::kEndOp:
      case kOpYield:
        current_ = at;
        ResolveJump();
        return;
      case kOpMark:
        if (c.arg[1] > frame_) {
          current_ = at;
          ResolveJump();
          return;
        }
        if (c.arg[1] == frame_) {
          active = true;
          lastMark_ = c.arg[1];
          flags_ |= kFlagMark;
        }
        continue;
      case kOpInactive:
        active = false;
        continue;
      case kOpSubBlockOnce:
      case kOpSubBlock:
        // Queued even when no mark is active or a random group is being skipped.
        QueueSubBlock(at);
        continue;
      case kOpSubBlockEnd:
        continue;
      case kOpRandomGroup:
        if (groupTaken) {
          skipping = true;
        } else {
          // Groups up to the random end are alternatives, and the first to pass its percentage
          // wins. With 30 and then 100, rolls 0 to 29 take the first group and other rolls leave
          // the second to run. The number is drawn even while no mark is active.
          skipping = VX_Random::Presentation().Next31() % 100 >= c.arg[1];
          groupTaken = !skipping;
        }
        continue;
      case kOpRandomEnd:
        groupTaken = skipping = false;
        continue;
      default:
        break;
    }
    if (active && !skipping) Execute(c, at);
  }
}

void KS_CEventInstance::Execute(const KS_EventCommand& c, uint32_t at) {
  const uint32_t* a = c.arg;
  switch (c.op) {
    case kOpJump:
      jumpLabel_ = static_cast<int32_t>(a[1]);
      // This is 0 in the timeline scan. In a sub-block run later it is the frames since the last
      // mark: a mark at 10 and a run at frame 13 enter the label 3 frames in.
      labelCounter_ = frame_ - lastMark_;
      flags_ |= kFlagJump;
      break;
    case kOpSetValue:
      lastValue_ = a[1];
      second_ = 0;
      flags_ |= kFlagValueSet;
      break;
    case kOpAttachA:
    case kOpAttachB:
      // With every slot taken the attachment is dropped, though its flag is still raised.
      for (uint32_t& slot : attachments_) {
        if (slot == kNone) {
          slot = at;
          break;
        }
      }
      flags_ |= c.op == kOpAttachA ? kFlagAttachA : kFlagAttachB;
      break;
    case kOpRestart:
      pendingRestart_ = static_cast<int32_t>(a[1]);
      flags_ |= kFlagRestart;
      break;
    case kOpVelocity:
      velocity_ = {Unsigned(a[1]), Unsigned(a[2]), Unsigned(a[3])};
      break;
    case kOpVelocityScale:
      velocityScale_ = {Unsigned(a[1]), Unsigned(a[2]), Unsigned(a[3])};
      break;
    case kOpFade:
      alphaTarget_ = Unsigned(a[1]);
      // At least 1, because the step divides by it. Going from 1000 to 0 in 4 frames gives a step
      // of -250.
      fadeFrames_ = a[2] ? static_cast<int32_t>(a[2]) : 1;
      fadeStep_ = (alphaTarget_ - alpha_) / static_cast<float>(fadeFrames_);
      break;
    case kOpWait:
      wait_ = static_cast<int32_t>(a[1]);
      break;
    case kOpSetBit:
      bitFlags_ |= 1u << (a[1] % 32);
      break;
    case kOpClearBit:
      bitFlags_ &= ~(1u << (a[1] % 32));
      break;
    case kOpSecondCounter:
      pendingSecond_ = static_cast<int32_t>(a[1]);
      break;
    default:
      break;
  }
}

void KS_CEventInstance::QueueSubBlock(uint32_t at) {
  for (uint32_t& slot : subBlocks_) {
    if (slot == kNone) {
      slot = at;
      return;
    }
  }
}

// Callers must have checked event_. The request is used up even when no label matches, and the
// segment then stays as it was. An index entry counts only if it points at a label command with
// this number.
void KS_CEventInstance::ResolveJump() {
  if (jumpLabel_ < 0) return;
  uint32_t label = static_cast<uint32_t>(jumpLabel_);
  jumpLabel_ = -1;
  for (uint32_t i = 0; i < event_->GetLabelCount(); ++i) {
    uint32_t at = event_->GetLabelCommand(i);
    KS_EventCommand c = event_->GetCommand(at);
    if (c.op == kOpLabel && c.arg[1] == label) {
      activeLabel_ = static_cast<int32_t>(label);
      labelCommand_ = at;
      segment_ = at;
      return;
    }
  }
}

// Finds the segment that labelCounter_ falls in, counting from segment_. Lengths (argument 1)
// already used up are subtracted: with lengths 4 and 6, a counter of 5 becomes 1 in the second
// segment.
void KS_CEventInstance::UpdateSegment() {
  if (!event_ || activeLabel_ < 0 || segment_ == kNone) return;
  uint64_t entry = labelCounter_;
  uint32_t wraps = 0;
  for (uint32_t at = segment_;; ++at) {
    KS_EventCommand c = event_->GetCommand(at);
    if (c.op == KS_CEvent::kEndOp) return;
    if (c.op == kOpSegment) {
      if (labelCounter_ < c.arg[1]) {
        segment_ = at;
        segmentValue_ = c.arg[2];
        flags_ |= kFlagSegment;
        return;
      }
      labelCounter_ -= c.arg[1];
    } else if (c.op == kOpLoopEnd) {
      uint64_t consumed = entry - labelCounter_;
      // A loop of no length cannot place the counter; it is refused rather than divided by.
      if (consumed == 0 || ++wraps > kMaxLoopWraps) return;
      // Drops whole extra turns. With lengths 4 and 6 and a counter of 25, the first pass leaves
      // 15, the remainder by 10 is 5, and the next pass ends 1 frame into the second segment.
      if (consumed < labelCounter_) labelCounter_ = static_cast<uint32_t>(labelCounter_ % consumed);
      if (entry == 2ull * labelCounter_) return;
      // The loop's own increment resumes on the command after the label.
      at = labelCommand_;
      flags_ |= kFlagLoopWrapped;
    }
  }
}

// Ids 0 to 7 are served here and 8 to 11 by GetFloat; others read as 0. Ids 1 to 4 read arguments
// 3 to 6 of the command at segment_.
int32_t KS_CEventInstance::GetInt(uint32_t id) const {
  switch (id) {
    case 0:
      return static_cast<int32_t>(segmentValue_);
    case 1:
    case 2:
    case 3:
    case 4:
      return segment_ == kNone || !event_ ? 0 : static_cast<int32_t>(event_->GetCommand(segment_).arg[id + 2]);
    case 5:
      return static_cast<int32_t>(lastValue_);
    case 6:
      return static_cast<int32_t>(second_);
    case 7:
      return static_cast<int32_t>(bitFlags_);
    default:
      return 0;
  }
}

float KS_CEventInstance::GetFloat(uint32_t id) const {
  switch (id) {
    case 8:
      return position_.x;
    case 9:
      return position_.y;
    case 10:
      return position_.z;
    case 11:
      return alpha_ / 1000.0f;
    default:
      return 0.0f;
  }
}

int KS_CEventInstance::GetSubBlockArgs(uint32_t i, uint32_t out[4]) const {
  if (i >= kSlots || subBlocks_[i] == kNone || wait_ > 0) return 0;
  KS_EventCommand c = event_->GetCommand(subBlocks_[i]);
  for (int k = 0; k < 4; ++k) out[k] = c.arg[k + 1];
  return 1;
}

// Runs the block's commands at once, whatever the marks or random groups, since Execute ignores
// those opcodes. Unlike GetSubBlockArgs it does not refuse during a wait. A once-only block then
// frees its slot; the other kind stays and can run again.
int KS_CEventInstance::RunSubBlock(uint32_t i) {
  if (i >= kSlots || subBlocks_[i] == kNone || !event_) return 0;
  uint32_t start = subBlocks_[i];
  for (uint32_t at = start + 1;; ++at) {
    KS_EventCommand c = event_->GetCommand(at);
    if (c.op == kOpSubBlockEnd || c.op == KS_CEvent::kEndOp) break;
    Execute(c, at);
  }
  ResolveJump();
  if (event_->GetCommand(start).op == kOpSubBlockOnce) subBlocks_[i] = kNone;
  return 1;
}

// Opcode 7 answers kind 0 with 0xFFFFFFFF in the last word, opcode 8 answers kind 1 with a third
// argument there. Reading does not free the slot; ClearAttachments or Reset does.
int KS_CEventInstance::GetAttachment(uint32_t i, uint32_t out[4]) const {
  if (i >= kSlots || attachments_[i] == kNone || !event_) return 0;
  KS_EventCommand c = event_->GetCommand(attachments_[i]);
  if (c.op == kOpAttachA) {
    out[0] = 0, out[1] = c.arg[1], out[2] = c.arg[2], out[3] = 0xFFFFFFFF;
  } else {
    out[0] = 1, out[1] = c.arg[1], out[2] = c.arg[2], out[3] = c.arg[3];
  }
  return 1;
}

int KS_CEventInstance::ClearAttachments() {
  for (uint32_t& slot : attachments_) slot = kNone;
  return 1;
}
