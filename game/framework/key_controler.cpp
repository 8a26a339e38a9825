/*
 * Reads a controller's buttons into a bit mask per frame and keeps a ring of runs, where an entry
 * holds one mask and the number of frames it lasted. Update drives it: Poll picks the device or
 * injected mask and derives the press and release edges, UpdateHistory extends the newest run or
 * starts another, and feedback is sent last. The repeat and down-then-up tests read that ring, so
 * they depend on one update per frame. The whole input state can be saved and restored.
 */
#include "game/framework/key_controler.h"

#include "engine/platform/input_device_table.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr uint32_t kNoFeedbackFlag = 0x40000;

// Up with down, or right with left, cancel each other.
uint32_t CancelOpposites(uint32_t mask) {
  if ((mask & (kMaskUp | kMaskDown)) == (kMaskUp | kMaskDown)) mask &= ~(kMaskUp | kMaskDown);
  if ((mask & (kMaskRight | kMaskLeft)) == (kMaskRight | kMaskLeft)) mask &= ~(kMaskRight | kMaskLeft);
  return mask;
}

}  // namespace

GAME_KeyControler::GAME_KeyControler() {
  for (GAME_CKeyRingBuffer& entry : entries_) history.Insert(&entry);
}

// The count is set before BindDefaults because SetButtonId ignores bits at or above it, and the
// map is emptied first so that no earlier binding survives.
int GAME_KeyControler::Setup(const uint32_t* device, uint32_t count) {
  deviceIndex = *device;
  buttonCount = count < kMaxButtons ? count : kMaxButtons;
  for (uint32_t& id : buttonMap) id = kNoButton;
  ResetHistory();
  BindDefaults();
  return 1;
}

void GAME_KeyControler::SetButtonId(uint32_t bit, uint32_t id) {
  if (bit < buttonCount) buttonMap[bit] = id;
}

void GAME_KeyControler::ResetHistory() {
  for (GAME_CKeyRingBuffer& entry : entries_) entry.mask = entry.frames = 0;
}

// Serves both saving and restoring, so a field added here is covered in both directions. It leaves
// out the current ring position, which the callers handle, and the device index and button map,
// which a restore does not change.
template <class To, class From>
void GAME_KeyControler::MoveState(To& to, From& from) {
  for (uint32_t i = 0; i < kHistoryLength; ++i) {
    HistoryOf(to)[i].mask = HistoryOf(from)[i].mask;
    HistoryOf(to)[i].frames = HistoryOf(from)[i].frames;
  }
  to.pressedMask = from.pressedMask;
  to.releasedMask = from.releasedMask;
  to.rawMask = from.rawMask;
  to.externallyDriven = from.externallyDriven;
  to.injectedMask = from.injectedMask;
  to.injectionPending = from.injectionPending;
  to.feedbackStrength = from.feedbackStrength;
  to.feedbackFrames = from.feedbackFrames;
}

void GAME_KeyControler::SaveState(State* state) const {
  // Stored as an index, not a pointer, so the state does not depend on this object's address.
  state->newest = static_cast<uint32_t>(Newest() - entries_);
  MoveState(*state, *this);
}

void GAME_KeyControler::RestoreState(const State& state) {
  // The ring's links never change: only which entry is current.
  history.current = &entries_[state.newest < kHistoryLength ? state.newest : 0];
  MoveState(*this, state);
}

uint32_t GAME_KeyControler::ReadDevices() {
  uint32_t mask = 0;
  for (uint32_t i = 0; i < buttonCount; ++i)
    if (TestDeviceButton(buttonMap[i])) mask |= 1u << i;
  return mask;
}

uint32_t GAME_KeyControler::Poll() {
  const uint32_t previous = Newest()->mask;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full mask.
  const uint32_t valid = buttonCount >= 32 ? 0xFFFFFFFFu : (1u << buttonCount) - 1;
  rawMask = CancelOpposites(ReadDevices());
  // An injected mask is taken as given, opposites and all.
  const uint32_t next = injectionPending ? injectedMask & valid : rawMask;
  // Edges compare with the newest history entry, so Poll must run before the ring advances. Going
  // from 0011 to 0110 gives pressed 0100 and released 0001.
  pressedMask = next & ~previous & valid;
  releasedMask = ~next & previous & valid;
  // An injected mask lasts for one poll; rawMask still shows the device during it.
  injectionPending = 0;
  return next;
}

int GAME_KeyControler::UpdateHistory() {
  pressedMask = releasedMask = 0;
  const uint32_t next = Poll();
  auto* newest = static_cast<GAME_CKeyRingBuffer*>(history.current);
  // Up held for three frames and then let go becomes an entry of up with 3 frames, followed by an
  // empty mask with 1.
  if (pressedMask == 0 && releasedMask == 0) {
    newest->mask = next;
    ++newest->frames;
  } else {
    auto* fresh = static_cast<GAME_CKeyRingBuffer*>(history.Advance());
    fresh->mask = next;
    fresh->frames = 1;
  }
  if (feedbackFrames >= 1) --feedbackFrames;
  return 1;
}

uint32_t GAME_KeyControler::Update() {
  // When driven from outside, only rawMask is refreshed, without cancelling opposites; the
  // history, the edges and the feedback countdown are left alone.
  if (externallyDriven)
    rawMask = ReadDevices();
  else
    UpdateHistory();
  const bool allowed = (GAME_GetGameWork().Flags & kNoFeedbackFlag) == 0 &&
                       CSaveDataManager::GetSaveData()->GetU32(kSaveSystemOption0) != 0;
  if (allowed && feedbackFrames >= 1) {
    Feedback(feedbackStrength);
  } else {
    // While feedback is not allowed, the strength and remaining frames are kept and only the
    // output is silenced.
    if (allowed) feedbackFrames = feedbackStrength = 0;
    Feedback(0);
  }
  return 1;
}

int GAME_KeyControler::TestRepeat(uint32_t mask, uint32_t delay, uint32_t period) const {
  if (pressedMask & mask) return 1;
  const uint32_t frames = Newest()->frames;
  // With delay 10 and period 4, it fires on the press and then at frames 14, 18 and 22. The frame
  // count restarts on any mask change, so pressing another button restarts the delay too.
  return (TestOn(mask) && frames > delay && period != 0 && (frames - delay) % period == 0) ? 1 : 0;
}

// Answers 1 only on the first frame of a mask holding up, when a short run of down lies just
// behind it. Walking back through up 1, neutral 2, down 4 and neutral 10, down reaches 4 and the
// last neutral entry confirms it.
int GAME_KeyControler::IsDownThenUp() const {
  const GAME_CKeyRingBuffer* entry = Newest();
  if (!(entry->mask & kMaskUp) || entry->frames >= 2) return 0;
  uint32_t span = entry->frames;
  uint32_t down = 0;
  // Bounded to the ring: an unused history must not send the walk round forever.
  for (uint32_t walked = 1; walked < kHistoryLength; ++walked) {
    entry = Older(entry);
    span += entry->frames;
    const bool holdsDown = (entry->mask & kMaskDown) != 0;
    // Tested before the span limit, so a long rest before the down press does not spoil the match.
    // Adjacent entries holding down, such as down and then down with forward, add up as one run.
    if (!holdsDown && down >= 1 && down <= 13) return 1;
    if (span >= 13) return 0;
    if (holdsDown) down += entry->frames;
  }
  return 0;
}

// Looked up afresh on each call; the callers below treat a null device as an answer of 0.
VX_CInput* GAME_KeyControler::CurrentDevice() { return VX_InputDeviceTable::GetInstance().Get(*DeviceIndexRef()); }

int GAME_KeyControler::IsDeviceConnected() {
  VX_CInput* device = CurrentDevice();
  return device ? device->IsConnected() : 0;
}

int GAME_KeyControler::CallDeviceSlot(int32_t code) {
  VX_CInput* device = CurrentDevice();
  return device ? device->QueryCapability(code) : 0;
}

int GAME_KeyControler::QueryDeviceKind(int32_t code) {
  VX_CInput* device = CurrentDevice();
  // The kind is asked for only when the device reports the capability, so 0 can also mean no
  // device or no such capability.
  if (!device || !device->QueryCapability(code)) return 0;
  return device->QueryKind(code);
}
