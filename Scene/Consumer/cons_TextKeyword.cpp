#include "Scene/Consumer/cons_TextKeyword.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "Scene/Consumer/cons_TextIconPad.h"
#include "engine/platform/last_input_kind.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/pc_key_controlers.h"
#include "host/input/key_codes.h"

namespace {

constexpr int32_t kNone = -1;

struct NamedCode {
  const char* name;
  int32_t code;
};

constexpr NamedCode kKeywordNames[] = {
    {"KeyUp", 1000},        {"KeyDown", 1001},      {"KeyRight", 1002},    {"KeyLeft", 1003},    {"KeyA", 1004},
    {"KeyB", 1005},         {"KeyX", 1006},         {"KeyY", 1007},        {"KeyR", 1008},       {"KeyL", 1009},
    {"KeyEnd", 1010},       {"KeyEsc", 1011},       {"KeyHome", 1012},     {"StickUp", 1013},    {"StickDown", 1014},
    {"StickRight", 1015},   {"StickLeft", 1016},    {"KeyLeftRight", 2000}, {"KeyUpDown", 2001}, {"KeyCross", 2002},
    {"KeyInsert", 2003},    {"KeyDelete", 2004},    {"KeyBackspace", 2005}, {"KeyEnter", 2006},  {"KeyLShift", 2007},
    {"KeyRShift", 2008},    {"KeyLCtrl", 2009},     {"KeyRCtrl", 2010},
};

constexpr NamedCode kCommandIcons[] = {
    {"CMD2", 168},     {"CMD1", 169},     {"CMD4", 170},   {"CMD7", 171},      {"CMD8", 172},     {"CMD9", 173},
    {"CMD6", 174},     {"CMD3", 175},     {"CMD236", 176}, {"CMD214", 177},    {"CMD41236", 178}, {"CMD63214", 179},
    {"CMD421", 180},   {"CMD623", 181},   {"CMDTurn", 182}, {"CMDA", 192},     {"CMDB", 193},     {"CMDC", 194},
    {"CMDD", 195},     {"CMDS", 206},     {"CMDSp1", 197}, {"CMDSp2", 198},    {"CMDSp3", 199},   {"CMDSp4", 200},
    {"CMDDD", 201},    {"CMDAH", 202},    {"CMDCS", 203},  {"CMDTR", 204},     {"CMDSpace", 207},
};

constexpr NamedCode kFixedIcons[] = {
    {"RP_Play", 74},       {"RP_SeekTop", 72},     {"RP_Komaokuri", 73},  {"RP_Stop", 78},       {"RP_TempStop", 77},
    {"RP_FastPlay", 75},   {"RP_SeekEnd", 76},     {"LineS", 52},         {"LineA", 51},         {"LineB", 50},
    {"LineC", 49},         {"LineD", 48},          {"Beginner", 60},      {"Expert", 61},        {"ChatOK", 62},
    {"ChatNG", 63},        {"BossOK", 64},         {"BossNG", 65},        {"EasyInputOK", 66},   {"EasyInputNG", 67},
    {"AstralHeatOK", 68},  {"AstralHeatNG", 69},   {"Camera", 70},        {"BeginnerMono", 71},  {"GoodLine", 59},
    {"RotationA", 84},     {"RotationB", 85},      {"RotationC", 86},     {"Player1", 53},       {"Player2", 54},
    {"Spectator", 55},     {"Mike", 56},           {"Ready", 57},         {"DownLoad", 58},      {"Speak", 79},
    {"Silent", 80},        {"Clock", 81},          {"UPLOAD", 205},       {"Normal", 87},        {"Heavy", 88},
    {"Special", 89},       {"Throw", 90},          {"Text", 91},          {"FN1", 92},           {"FN2", 93},
    {"Lock", 94},          {"Japanese", 96},       {"English", 97},       {"Korean", 98},        {"Chinese", 99},
    {"French", 100},       {"Italian", 101},       {"German", 102},       {"Spanish", 103},      {"QOS0Up", 108},
    {"QOS1Up", 109},       {"QOS2Up", 110},        {"QOS3Up", 111},       {"QOS4Up", 112},       {"PlayerMatch", 113},
    {"RankedMatch", 114},  {"UploadNG", 115},      {"NetworkOn", 116},    {"NetworkOff", 117},   {"Ranking", 118},
    {"TM", 129},           {"C", 130},             {"R", 131},            {"TEAMA", 120},        {"TEAMB", 121},
    {"TEAMUnknown", 122},  {"Line3G", 123},        {"LifeMin", 124},      {"LifeMid", 125},      {"LifeMax", 126},
};

// The codes of a controller keyword: pad glyph, keyboard key, keyboard key in its second
// form (kNone: the first form serves). An empty set (pad kNone) is not given.
struct Codes {
  int32_t pad = kNone, key = kNone, key2 = kNone;
  bool Given() const { return pad != kNone || key != kNone; }
};

constexpr uint32_t Contexts(std::initializer_list<int> list) {
  uint32_t mask = 0;
  for (int c : list) mask |= 1u << c;
  return mask;
}

struct ContextRule {
  uint32_t contexts = 0;
  Codes codes, style1;
};

// The menu key rows a keyword names (up, right, down, left are rows 0 to 3), in the order
// their keys read on a combined key cap; at most four. A context that leaves decide or cancel
// without a key decides or goes back with its start or back row (menus route back as cancel,
// key configuration decides with start), so those keywords name that row then.
struct Rows {
  uint8_t row[4] = {};
  uint8_t count = 0;
  uint8_t otherwise = 0;  // 0: none
};

struct ControllerKeyword {
  const char* name;
  int32_t plain;
  Rows rows;
  Codes codes, style1;
  ContextRule rules[9];
};

constexpr int N = kNone;
constexpr Rows kNoRows{};

const ControllerKeyword kControllerKeywords[] = {
    // Key configuration sets and leaves with the pad's Start and Back: its A acts on two rows
    // only and its B on none.
    {"OK", 30, {{14}, 1, 24}, {3030, 2006}, {3030, 2011},
     {{Contexts({1}), {3038, 2006, 2011}, {}}, {Contexts({13}), {3030, 2006, 2011}, {}},
      {Contexts({16, 17}), {30, 1031}, {30, 1036}}}},
    {"NG", 29, {{13}, 1, 25}, {3029, 2005}, {29, 1011},
     {{Contexts({1}), {3039, 2005, 1011}, {}}, {Contexts({13}), {3029, 2005, 4011}, {}}}},
    {"Start", 38, {{24}, 1}, {3038, 2006, 2011}, {},
     {{Contexts({4}), {3038, 2005}, {38, 1011}},
      {Contexts({5, 16, 17}), {3038, 2006}, {3038, 2011}},
      {Contexts({9}), {38, 1012, 1024}, {3038, 2017}},
      {Contexts({18}), {38, 1012}, {38, 1009}}}},
    {"Select", 39, {{25}, 1}, {39, 1011}, {},
     {{Contexts({1}), {3039, 2005, 4011}, {}},
      {Contexts({5, 12}), {3039, 2005}, {39, 1011}},
      {Contexts({9}), {3039, 2008}, {3039, 2007}},
      {Contexts({17}), {3039, 2004}, {3039, 2009}},
      {Contexts({18}), {3039, 2003}, {3039, 2017}}}},
    {"Up", 24, {{0}, 1}, {24, 1000}, {}, {}},
    {"Down", 25, {{2}, 1}, {25, 1001}, {}, {}},
    {"Left", 26, {{3}, 1}, {26, 1003}, {}, {}},
    {"Right", 27, {{1}, 1}, {27, 1002}, {}, {}},
    {"North", 28, {{12}, 1}, {28, N}, {},
     {{Contexts({1}), {3028, 4035, 2017}, {}},
      {Contexts({4, 5, 9, 13}), {28, 1007}, {}},
      {Contexts({6}), {28, 1024}, {28, 1019}},
      {Contexts({10}), {28, 1035}, {3028, 2015}},
      {Contexts({11}), {28, 1035}, {3028, 2017}},
      {Contexts({15}), {28, 1034}, {3028, 2015}},
      {Contexts({16}), {28, 1028}, {28, 1022}},
      {Contexts({17}), {28, 1035}, {28, 1020}},
      {Contexts({18}), {3028, 2008}, {3028, 2007}}}},
    {"South", 30, {{14}, 1, 24}, {30, 2006}, {30, 2011}, {}},
    {"East", 29, {{13}, 1, 25}, {29, N}, {}, {{Contexts({1, 4, 5, 6, 9, 10, 11, 13, 15, 16, 17, 18}), {29, 1005}, {}}}},
    {"West", 31, {{15}, 1}, {31, N}, {},
     {{Contexts({1, 4, 5, 6, 9, 11, 13, 17, 18}), {3031, 2008}, {3031, 2007}},
      {Contexts({10}), {31, 1034}, {3031, 2009}},
      {Contexts({15}), {31, 1035}, {3031, 2007}},
      {Contexts({16}), {31, 1033}, {31, 1038}}}},
    {"L1", 34, {{18}, 1}, {34, 1035}, {3034, 2009},
     {{Contexts({1}), {3034, 2010, 2009}, {}},
      {Contexts({16}), {34, 1025}, {34, 1037}},
      {Contexts({17}), {3034, 2008}, {3034, 2007}},
      {Contexts({18}), {3034, 2010}, {3034, 2009}}}},
    {"R1", 35, {{19}, 1}, {35, 1034}, {3035, 2015},
     {{Contexts({1}), {3035, 2016, 2015}, {}},
      {Contexts({16}), {35, 1029}, {35, 1023}},
      {Contexts({17, 18}), {3035, 2016}, {3035, 2015}}}},
    {"L2", 32, {{16}, 1}, {3032, 2008}, {32, 1018},
     {{Contexts({9}), {32, 1028}, {32, 1018}},
      {Contexts({17}), {32, 1034}, {32, 1019}},
      {Contexts({18}), {32, 1035}, {32, 1022}}}},
    {"R2", 33, {{17}, 1}, {3033, 2010}, {33, 1017},
     {{Contexts({9}), {33, 1030}, {33, 1017}},
      {Contexts({16}), {33, 1030}, {33, 1009}},
      {Contexts({17}), {3033, 2010}, {33, 1021}},
      {Contexts({18}), {33, 1034}, {33, 1023}}}},
    {"L3", 36, kNoRows, {N, N}, {}, {}},
    {"R3", 37, kNoRows, {N, N}, {}, {}},
    {"RSDown", 44, kNoRows, {N, N}, {}, {}},
    {"RSLeft", 45, kNoRows, {N, N}, {}, {}},
    {"RSUp", 43, kNoRows, {N, N}, {}, {}},
    {"RSRight", 46, kNoRows, {N, N}, {}, {}},
    {"Home", 47, kNoRows, {N, N}, {}, {}},
    {"LeftRight", 41, {{3, 1}, 2}, {3041, 2000}, {3041, 2012}, {{Contexts({1, 13}), {3041, 2000, 2012}, {}}}},
    {"UpDown", 40, {{0, 2}, 2}, {3040, 2001}, {3040, 2013}, {{Contexts({1}), {3040, 2001, 2013}, {}}}},
    {"Cross", 42, {{0, 3, 2, 1}, 4}, {3042, 2002}, {3042, 2014}, {{Contexts({1}), {3042, 2002, 2014}, {}}}},
};

// The key cap of each keyboard key the tips can name: small caps from 1000, wide caps from
// 2000 (the kit's key sheets).
struct KeyCap {
  uint8_t key;
  int16_t code;
};

using namespace host;
constexpr KeyCap kKeyCaps[] = {
    {kKeyUp, 1000},       {kKeyDown, 1001},      {kKeyRight, 1002},     {kKeyLeft, 1003},     {kKeyA, 1004},
    {kKeyX, 1006},        {kKeyY, 1007},         {kKeyR, 1008},         {kKeyL, 1009},        {kKeyEnd, 1010},
    {kKeyEscape, 1011},   {kKeyHome, 1012},      {kKeyE, 1017},         {kKeyQ, 1018},        {kKeyZ, 1020},
    {kKeyC, 1021},        {kKeyJ, 1022},         {kKeyK, 1023},         {kKeyPad0, 1024},     {kKeyPad1, 1025},
    {kKeyPad2, 1026},     {kKeyPad3, 1027},      {kKeyPad4, 1028},      {kKeyPad5, 1029},     {kKeyPad6, 1030},
    {kKeyPad7, 1031},     {kKeyPad8, 1032},      {kKeyPad9, 1033},      {kKeyPageUp, 1034},   {kKeyPageDown, 1035},
    {kKeyU, 1036},        {kKeyM, 1037},         {kKeyO, 1038},         {kKeyB, 1039},        {kKeyD, 1040},
    {kKeyF, 1041},        {kKeyG, 1042},         {kKeyH, 1043},         {kKeyI, 1044},        {kKeyN, 1045},
    {kKeyP, 1046},        {kKeyS, 1047},         {kKeyT, 1048},         {kKeyV, 1049},        {kKeyW, 1050},
    {kKey1, 1051},        {kKey2, 1052},         {kKey3, 1053},         {kKey4, 1054},        {kKey5, 1055},
    {kKey6, 1056},        {kKey7, 1057},         {kKey8, 1058},         {kKey9, 1059},        {kKey0, 1060},
    {kKeyInsert, 2003},   {kKeyDelete, 2004},    {kKeyBackspace, 2005}, {kKeyEnter, 2006},    {kKeyLeftShift, 2007},
    {kKeyRightShift, 2008}, {kKeyLeftCtrl, 2009}, {kKeyRightCtrl, 2010}, {kKeyTab, 2011},     {kKeyLeftAlt, 2015},
    {kKeyRightAlt, 2016}, {kKeySpace, 2017},
};

// Combined caps of two or four rows: the arrows and player 2's letters.
struct CombinedCap {
  uint8_t keys[4];
  uint8_t count;
  int16_t code;
};
constexpr CombinedCap kCombinedCaps[] = {
    {{kKeyLeft, kKeyRight}, 2, 2000}, {{kKeyUp, kKeyDown}, 2, 2001}, {{kKeyUp, kKeyLeft, kKeyDown, kKeyRight}, 4, 2002},
    {{kKeyA, kKeyD}, 2, 2012},        {{kKeyW, kKeyS}, 2, 2013},      {{kKeyW, kKeyA, kKeyS, kKeyD}, 4, 2014},
};

int32_t CapOf(uint32_t key) {
  for (const KeyCap& cap : kKeyCaps)
    if (cap.key == key) return cap.code;
  return kNone;
}

// The first key of the row that has a cap (a row's first place is the key a person reads
// first), or 0.
uint8_t KeyWithCap(const uint16_t (&row)[GAME_KeyDeviceMap::kPlaces]) {
  for (uint16_t key : row)
    if (key < GAME_KeyDeviceMap::kFirstUntested && CapOf(key) != kNone) return uint8_t(key);
  return 0;
}

// The cap of the key the player presses for the keyword's rows in the current menu key
// context, read from the rows the menu key controllers are built with; kNone when a row has
// no key with a cap.
int32_t CapOfRows(const Rows& rows, int player) {
  if (rows.count == 0) return kNone;
  GAME_KeyDeviceMap map;
  GAME_BuildMenuKeyRows(map, player);
  uint8_t keys[4] = {};
  for (uint8_t i = 0; i < rows.count; ++i) {
    keys[i] = KeyWithCap(map.keyRows[rows.row[i]]);
    if (!keys[i] && rows.otherwise) keys[i] = KeyWithCap(map.keyRows[rows.otherwise]);
    if (!keys[i]) return kNone;
  }
  if (rows.count == 1) return CapOf(keys[0]);
  for (const CombinedCap& cap : kCombinedCaps)
    if (cap.count == rows.count && std::equal(keys, keys + rows.count, cap.keys)) return cap.code;
  return kNone;
}

const NamedCode* FindIn(const NamedCode* table, size_t count, const char* name) {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(table[i].name, name) == 0) return &table[i];
  return nullptr;
}

// The codes that hold for the menu key context and the keyboard style.
Codes CodesFor(const ControllerKeyword& k) {
  const bool style1 = GetTextKeywordFlags()->keywordIconStyle == 1;
  const uint32_t context = GAME_GetMenuKeyContext();
  for (const ContextRule& rule : k.rules) {
    if (!rule.contexts) break;
    if (context < 32 && (rule.contexts & (1u << context))) return style1 && rule.style1.Given() ? rule.style1 : rule.codes;
  }
  return style1 && k.style1.Given() ? k.style1 : k.codes;
}

// The keyboard's cap: the key on the keyword's rows for the player whose keys the text
// names (player 2's with the second style or player 2's text icon pad), else the table's.
int32_t KeyOf(const ControllerKeyword& k, const Codes& codes) {
  const bool second = GetTextIconPad() == 1 || GetTextKeywordFlags()->keywordIconStyle == 1;
  const int32_t cap = CapOfRows(k.rows, second ? 1 : 0);
  if (cap != kNone) return cap;
  return second && codes.key2 != kNone ? codes.key2 : codes.key;
}

}  // namespace

TextKeywordFlags* GetTextKeywordFlags() {
  static TextKeywordFlags flags;
  return &flags;
}

void SetKeywordIconSet(int32_t forceKeyboard) { GetTextKeywordFlags()->keywordIconsForceKeyboard = forceKeyboard; }
void SetKeywordIconStyle(int32_t style) { GetTextKeywordFlags()->keywordIconStyle = style; }

int32_t GetKeyNameCode(const char* name) {
  const NamedCode* hit = name ? FindIn(kKeywordNames, std::size(kKeywordNames), name) : nullptr;
  return hit ? hit->code : 0;
}

int32_t LookupTextKeyword(VX_String32 keyword, float* fade) {
  const char* name = keyword.text;
  if (fade) *fade = 1.0f;
  if (std::strncmp(name, "CMD", 3) == 0) {
    const NamedCode* hit = FindIn(kCommandIcons, std::size(kCommandIcons), name);
    return hit ? hit->code : 0;
  }
  for (const ControllerKeyword& k : kControllerKeywords) {
    if (std::strcmp(k.name, name) != 0) continue;
    if (!fade) return k.plain;
    const Codes codes = CodesFor(k);
    const int32_t code = VX_GetLastInputKind() == VX_InputKind::Pad ? codes.pad : KeyOf(k, codes);
    return code == kNone ? k.plain : code;
  }
  if (std::strcmp(name, "Random") == 0) return 24 + std::rand() % 24;
  if (const NamedCode* hit = FindIn(kFixedIcons, std::size(kFixedIcons), name)) return hit->code;
  return GetKeyNameCode(name);
}

int32_t LookupDeviceKeyword(const char* keyword) {
  float fade = 1.0f;
  return LookupTextKeyword(VX_String32::Of(keyword), &fade);
}
