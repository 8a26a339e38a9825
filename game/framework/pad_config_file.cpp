/*
 * Loads the pad configuration files into a list of records, one per file that can be read. Build
 * searches for the files, and GAME_ReadPadConfig turns each file's name into the guid and its text
 * into the key map. In the text, a line starting with a colon picks a key and a value line after
 * it names the source, stored as its position in a name table.
 */
#include "game/framework/pad_config_file.h"

#include <string_view>

#include "game/framework/config_file.h"
#include "game/framework/game_work.h"
#include "host/fs/file.h"
#include "host/fs/find.h"

namespace {

// The keys in the order of the pad map's bytes; the last four are axis keys.
constexpr const char* kPadKeyNames[20] = {"UP", "LEFT", "RIGHT",   "DOWN",    "A",       "B",      "X",
                                   "Y",  "LB",   "RB",      "LT",      "RT",      "START",  "BACK",
                                   "LS", "RS",   "LSAXISY", "LSAXISX", "RSAXISY", "RSAXISX"};
constexpr int kFirstAxisKey = 16;

// Source names in the order of the source-word bits they stand for.
constexpr const char* kSources[] = {
    "BTN01",    "BTN02",    "BTN03",     "BTN04",     "BTN05",     "BTN06",     "BTN07",     "BTN08",
    "BTN09",    "BTN10",    "BTN11",     "BTN12",     "BTN13",     "BTN14",     "BTN15",     "BTN16",
    "HUT_UP",   "HUT_LEFT", "HUT_RIGHT", "HUT_DOWN",  "AXIS_X_M",  "AXIS_X_P",  "AXIS_Y_M",  "AXIS_Y_P",
    "AXIS_Z_M", "AXIS_Z_P", "AXIS_RX_M", "AXIS_RX_P", "AXIS_RY_M", "AXIS_RY_P", "AXIS_RZ_M", "AXIS_RZ_P",
};
constexpr const char* kAxes[] = {"AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_RX", "AXIS_RY", "AXIS_RZ"};
constexpr const char* kUndefined = "UNDEF";

// The byte a value line stands for in a list of names; false when it names nothing.
template <size_t N>
bool Lookup(std::string_view line, const char* const (&names)[N], int8_t* value) {
  // UNDEF is a valid value and stores -1, whereas an unknown name returns false and leaves the
  // key's byte as it was.
  if (line == kUndefined) {
    *value = -1;
    return true;
  }
  // The position is the stored byte: in kSources, BTN01 gives 0, HUT_UP 16 and AXIS_X_M 20.
  for (size_t i = 0; i < N; ++i) {
    if (line == names[i]) {
      *value = static_cast<int8_t>(i);
      return true;
    }
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool GAME_ParsePadConfigName(const char* fileName, uint32_t guid[4]) {
  for (int word = 0; word < 4; ++word) {
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
      // A name shorter than 32 characters ends in a zero byte, which is no hex digit, so the loop
      // stops before reading past it. Whatever follows the 32 digits is not looked at, and words
      // already parsed stay written on failure.
      int digit = HexDigit(fileName[word * 8 + i]);
      if (digit < 0) return false;
      v = (v << 4) | static_cast<uint32_t>(digit);
    }
    guid[word] = v;
  }
  return true;
}

void GAME_ParsePadConfig(const uint8_t* text, size_t size, GAME_PadConfig* record) {
  int pending = -1;
  GAME_ForEachConfigLine(text, size, [&](std::string_view line) {
    if (line[0] == '#') return;
    if (line[0] == ':') {
      std::string_view key = line.substr(1);
      // Clears the pending key so that the product's text is not looked up as a source for the key
      // before it.
      if (key == "Product" || key == "ProductName") pending = -1;
      for (int k = 0; k < 20; ++k)
        if (key == kPadKeyNames[k]) pending = k;
      return;
    }
    if (pending < 0) return;
    // The key stays pending: a later value line for it overwrites the byte.
    int8_t value;
    // Keys 16 to 19 accept only the names in kAxes and the others only those in kSources, so under
    // key A the value AXIS_X is ignored while AXIS_X_M is stored.
    bool known = pending < kFirstAxisKey ? Lookup(line, kSources, &value) : Lookup(line, kAxes, &value);
    if (known) record->map[pending] = value;
  });
}

bool GAME_ReadPadConfig(const char* fileName, GAME_PadConfig* record) {
  if (!GAME_ParsePadConfigName(fileName, record->guid)) return false;
  std::vector<uint8_t> text;
  if (!host::fs::ReadWholeFile(GAME_ConfigPath(fileName), &text)) return false;
  GAME_ParsePadConfig(text.data(), text.size(), record);
  return true;
}

GAME_ConfigSet::GAME_ConfigSet() : records_(std::make_unique<std::vector<GAME_PadConfig>>()) {
  records_->reserve(kReservedRecords);
}

GAME_ConfigSet* GAME_ConfigSet::Get() {
  static GAME_ConfigSet set;
  return &set;
}

int GAME_ConfigSet::Build() {
  auto records = std::make_unique<std::vector<GAME_PadConfig>>();
  records->reserve(kReservedRecords);
  host::fs::FindSearch search;
  host::fs::FindEntry entry;
  std::string pattern = GAME_ConfigPath("*.cfg");
  for (int more = !pattern.empty() && search.First(pattern, &entry); more; more = search.Next(&entry)) {
    GAME_PadConfig record;
    if (GAME_ReadPadConfig(entry.name.c_str(), &record)) records->push_back(record);
  }
  // The list is replaced only after the whole search, so until then records_ still holds the
  // previous records.
  records_ = std::move(records);
  GAME_GetGameWork().PadConfigWord = 1;
  return 1;
}
