/*
 * Translates scan codes into display names through one constant table. Both public functions use
 * the same search, so a key counts as named exactly when the table gives it a name.
 */
#include "Scene/Consumer/cons_KeyNames.h"

namespace {

struct KeyName {
  // The right-hand and keypad twins of a main key have 0x80 added to its code: Enter is 0x1C and
  // Num Enter 0x9C, Left Ctrl 0x1D and Right Ctrl 0x9D.
  uint32_t code;
  const char* name;
};

// Searched in order.
constexpr KeyName kKeyNames[] = {
    {0x02, "1"},          {0x03, "2"},          {0x04, "3"},           {0x05, "4"},          {0x06, "5"},
    {0x07, "6"},          {0x08, "7"},          {0x09, "8"},           {0x0A, "9"},          {0x0B, "0"},
    {0x0C, "-"},          {0x0E, "Back Space"}, {0x0F, "Tab"},         {0x10, "Q"},          {0x11, "W"},
    {0x12, "E"},          {0x13, "R"},          {0x14, "T"},           {0x15, "Y"},          {0x16, "U"},
    {0x17, "I"},          {0x18, "O"},          {0x19, "P"},           {0x1A, "["},          {0x1B, "]"},
    {0x1C, "Enter"},      {0x1D, "Left Ctrl"},  {0x1E, "A"},           {0x1F, "S"},          {0x20, "D"},
    {0x21, "F"},          {0x22, "G"},          {0x23, "H"},           {0x24, "J"},          {0x25, "K"},
    {0x26, "L"},          {0x27, ";"},          {0x2A, "Left Shift"},  {0x2C, "Z"},          {0x2D, "X"},
    {0x2E, "C"},          {0x2F, "V"},          {0x30, "B"},           {0x31, "N"},          {0x32, "M"},
    {0x33, ","},          {0x34, "."},          {0x35, "/"},           {0x36, "Right Shift"}, {0x37, "Num *"},
    {0x38, "Left Alt"},   {0x39, "Space"},      {0x3B, "F1"},          {0x3C, "F2"},         {0x3D, "F3"},
    {0x3E, "F4"},         {0x3F, "F5"},         {0x40, "F6"},          {0x41, "F7"},         {0x42, "F8"},
    {0x47, "Num 7"},      {0x48, "Num 8"},      {0x49, "Num 9"},       {0x4A, "Num -"},      {0x4B, "Num 4"},
    {0x4C, "Num 5"},      {0x4D, "Num 6"},      {0x4E, "Num +"},       {0x4F, "Num 1"},      {0x50, "Num 2"},
    {0x51, "Num 3"},      {0x52, "Num 0"},      {0x53, "Num ."},       {0x91, "@"},          {0x92, ":"},
    {0x9C, "Num Enter"},  {0x9D, "Right Ctrl"}, {0xB5, "Num /"},       {0xB8, "Right Alt"},  {0xC8, "UP"},
    {0xCB, "LEFT"},       {0xCD, "RIGHT"},      {0xD0, "DOWN"},
};
// Adding or removing a key means changing this count as well.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 83);

// A linear search whose result points into the static table, so it stays valid. A code that is not
// listed, such as 0 or 0x01, gives null.
const KeyName* Find(uint32_t code) {
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return &k;
  return nullptr;
}

}  // namespace

// Never null: callers can show the result directly, but must use IsNamedKey to tell an unlisted
// code.
const char* GetKeyName(uint32_t scanCode) {
  const KeyName* k = Find(scanCode);
  return k ? k->name : "Unknown";
}

int IsNamedKey(uint32_t scanCode) { return Find(scanCode) ? 1 : 0; }
