/*
 * Turns the text of a pad script into steps and plays them on one scripted controller pad and the
 * key table. The parser fills a list of steps, StartPadScript stores it in the registry, and each
 * UpdateInput then plays the steps that are due through StepPadScript. A sync step stops that
 * progress until SyncPadScript is called with the same kind of point. The position in the script
 * is shared registry state and is changed under its lock; only the computer-fights flag is read
 * without it.
 */
#include "host/input/pad_script.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "host/app/window.h"
#include "host/input/input_registry.h"
#include "host/input/scripted_input.h"

namespace host::script {
namespace {

struct ButtonName {
  std::string_view name;
  uint16_t bit;
};

constexpr ButtonName kButtons[] = {
    {"a", kXPadA},         {"b", kXPadB},          {"x", kXPadX},       {"y", kXPadY},
    {"start", kXPadStart}, {"back", kXPadBack},    {"up", kXPadUp},     {"down", kXPadDown},
    {"left", kXPadLeft},   {"right", kXPadRight},  {"lb", kXPadLeftShoulder}, {"rb", kXPadRightShoulder},
};

// Dropping '\r' as well lets scripts with Windows line ends parse. The result is a view into the
// caller's text, not a copy.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Decimal digits only, below 2^32; answers 1 with the value.
int ParseFrame(std::string_view s, uint32_t* frame) {
  // Ten digits cannot overflow the 64-bit sum, so the range check can wait until the end:
  // 4294967296 passes here and is refused there.
  if (s.empty() || s.size() > 10) return 0;
  uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + uint64_t(c - '0');
  }
  if (value > UINT32_MAX) return 0;
  *frame = uint32_t(value);
  return 1;
}

// "key:" and one or two hex digits naming a scan code from 1 to 255; answers 1 with it.
int ParseKey(std::string_view name, uint8_t* key) {
  constexpr std::string_view kPrefix = "key:";
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  if (name.empty() || name.size() > 2) return 0;
  uint32_t code = 0;
  for (char c : name) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return 0;
    code = code * 16 + uint32_t(digit);
  }
  *key = uint8_t(code);
  // Code 0 is refused because a 0 in PadStep::keys marks an empty place. "key:1c" gives 1 * 16 +
  // 12 = 28; capital hex digits are not accepted.
  return code != 0;
}

// Splits the text at each '+' and looks up every name first as a button, then as a key. "a+key:10"
// sets kXPadA and puts 0x10 in keys[0]. An empty name, as in "a+", and a fifth key both fail, with
// the name left in bad. The step must be fresh, since unused key places are not cleared here.
int ParseButtons(std::string_view s, PadStep* step, std::string_view* bad) {
  step->buttons = 0;
  if (s == "-") return 1;
  uint32_t keys = 0;
  for (;;) {
    const size_t plus = s.find('+');
    const std::string_view name = s.substr(0, plus);
    uint16_t bit = 0;
    for (const ButtonName& b : kButtons)
      if (b.name == name) bit = b.bit;
    uint8_t key = 0;
    if (!bit && keys < PadStep::kMaxKeys && ParseKey(name, &key)) {
      step->keys[keys++] = key;
    } else if (!bit) {
      *bad = name;
      return 0;
    }
    step->buttons = uint16_t(step->buttons | bit);
    if (plus == std::string_view::npos) return 1;
    s.remove_prefix(plus + 1);
  }
}

// The detail is quoted from the script, cut at 40 characters.
int Fail(std::string* error, size_t line, const char* what, std::string_view detail = {}) {
  char text[96];
  std::snprintf(text, sizeof text, "pad script line %zu: %s", line, what);
  *error = text;
  error->append(detail.substr(0, 40));
  return 0;
}

// The last step that is not a "computer" or "end" line; null for none.
const PadStep* LastTimedStep(const std::vector<PadStep>& steps) {
  // Sync steps do count: callers test the sync flag of the result to see that frames start anew.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    if (!it->computer && !it->end) return &*it;
  return nullptr;
}

}  // namespace

// Works line by line and stops at the first bad one, leaving the steps parsed before it in the
// list. Comments are cut and blanks trimmed before a line is classified, and blank lines still
// count towards the line number.
int ParsePadScript(std::string_view text, std::vector<PadStep>* steps, std::string* error) {
  steps->clear();
  if (text.size() > kPadScriptMaxBytes) return Fail(error, 0, "the script is larger than 1 MiB");
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' has end at npos, where end + 1 would wrap to 0 and the loop would
    // never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    if (line == "computer" || line == "end") {
      PadStep step;
      step.computer = line == "computer";
      step.end = line == "end";
      // It takes no frame of its own: it plays right after the step before it.
      const PadStep* last = LastTimedStep(*steps);
      // After "30 a" the step gets frame 30 and plays in the same update. After a sync, or at the
      // start, it gets 0, which is already due.
      step.frame = last && !last->sync ? last->frame : 0;
      steps->push_back(step);
      continue;
    }
    static constexpr std::pair<std::string_view, SyncPoint> kSyncLines[] = {
        {"sync", kSyncBattle}, {"sync menu", kSyncMenu}, {"sync select", kSyncSelect}, {"sync room", kSyncRoom},
        {"sync title", kSyncTitle}, {"sync ask", kSyncAsk},
        {"sync network", kSyncNetwork}};
    const auto sync = std::find_if(std::begin(kSyncLines), std::end(kSyncLines), [&](const auto& s) { return s.first == line; });
    if (sync != std::end(kSyncLines)) {
      PadStep step;
      step.sync = true;
      step.point = sync->second;
      steps->push_back(step);
      continue;
    }
    const size_t gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos) return Fail(error, lineNumber, "a frame and buttons are expected");
    PadStep step;
    if (!ParseFrame(line.substr(0, gap), &step.frame)) return Fail(error, lineNumber, "bad frame ", line.substr(0, gap));
    const PadStep* last = LastTimedStep(*steps);
    // After "30 a" a line for frame 30 is refused and 31 is accepted; straight after a sync line
    // any frame will do.
    if (last && !last->sync && step.frame <= last->frame) return Fail(error, lineNumber, "frames must rise");
    std::string_view bad;
    if (!ParseButtons(Trim(line.substr(gap)), &step, &bad)) return Fail(error, lineNumber, "unknown button ", bad);
    steps->push_back(step);
  }
  error->clear();
  return 1;
}

void StartPadScript(std::vector<PadStep> steps) {
  // AttachPad takes the registry lock itself and std::mutex is not recursive, so this must come
  // before the lock below.
  const int32_t pad = AttachPad("Scripted pad", PadGuid{}, 1);
  std::lock_guard<std::mutex> hold(detail::Registry().lock);
  detail::InputRegistry& r = detail::Registry();
  r.scriptPad = pad;
  r.script = std::move(steps);
  r.scriptNext = 0;
  r.scriptFrame = 0;
  r.scriptComputerFights = 0;
}

uint32_t PadScriptFrame() {
  std::lock_guard<std::mutex> hold(detail::Registry().lock);
  return detail::Registry().scriptFrame;
}

// Looks for the next sync line from the current position and jumps past it, skipping the steps in
// between. If that line is of another kind, or there is none, nothing changes, and later sync
// lines are not searched for a match.
void SyncPadScript(SyncPoint point) {
  std::lock_guard<std::mutex> hold(detail::Registry().lock);
  detail::InputRegistry& r = detail::Registry();
  size_t next = r.scriptNext;
  while (next < r.script.size() && !r.script[next].sync) ++next;
  if (r.scriptPad < 0 || next == r.script.size() || r.script[next].point != point) return;
  // A "computer" line among the steps cut short still counts.
  for (size_t i = r.scriptNext; i < next; ++i)
    if (r.script[i].computer) r.scriptComputerFights = 1;
  r.scriptNext = next + 1;
  // StepPadScript compares the frame before raising it, so the first update after the sync plays
  // steps of frame 1.
  r.scriptFrame = 1;
  if (detail::PadEntry* pad = detail::FindPad(r.scriptPad)) pad->xpad.buttons = 0;
  detail::HoldScriptKeys(r, nullptr);
}

// Relaxed order is enough because the flag stands alone and no other data is read on the strength
// of it.
int PadScriptLetsComputerFight() { return detail::Registry().scriptComputerFights.load(std::memory_order_relaxed); }

}  // namespace host::script

namespace host::detail {

// Releases the old keys before pressing the new ones, so a key in both steps ends up down. Only
// codes noted in scriptKeys are released, which leaves other keys set through SetKey alone.
void HoldScriptKeys(InputRegistry& r, const script::PadStep* step) {
  for (uint8_t& key : r.scriptKeys) {
    if (key) r.keys[key] = 0;
    key = 0;
  }
  for (uint32_t k = 0; step && k < script::PadStep::kMaxKeys; ++k) {
    r.scriptKeys[k] = step->keys[k];
    if (step->keys[k]) r.keys[step->keys[k]] = 0x80;
  }
}

// Plays every step that is due, then raises the frame. With "0 a" and "30 -" the first update
// presses a and the 31st lets go, so a is held for 30 updates. Buttons stay as the last step set
// them, even after the script has run out. If the pad has been detached, the keys still play.
void StepPadScript() {
  InputRegistry& r = Registry();
  if (r.scriptPad < 0) return;
  PadEntry* pad = FindPad(r.scriptPad);
  // A sync line holds the script until the game's sync point.
  while (r.scriptNext < r.script.size() && !r.script[r.scriptNext].sync && r.script[r.scriptNext].frame <= r.scriptFrame) {
    const script::PadStep& step = r.script[r.scriptNext++];
    if (step.computer) {
      r.scriptComputerFights = 1;
      continue;
    }
    if (step.end) {
      PostQuit(0);
      continue;
    }
    if (pad) pad->xpad.buttons = step.buttons;
    HoldScriptKeys(r, &step);
  }
  ++r.scriptFrame;
}

}  // namespace host::detail
