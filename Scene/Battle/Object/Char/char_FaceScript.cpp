// The fighter's face (lip-sync) scripts: loading one (its first token is read at once;
// the frame state reads the rest) and the per-voice table that scripts fill and the round
// start sorts by name.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"

uint32_t OBJ_CCharBase::ReadFaceToken(uint32_t pos) {
  constexpr uint32_t kSize = sizeof faceScript.text;
  const char* text = faceScript.text;
  if (pos >= kSize || text[pos] == 0) return pos;
  faceKey = static_cast<uint8_t>(text[pos++]);
  // The count is a 32-bit word: a longer run of digits wraps rather than overflows.
  uint32_t frames = 0;
  while (pos < kSize && text[pos] >= '0' && text[pos] <= '9') frames = frames * 10u + uint32_t(text[pos++] - '0');
  faceKeyFrames = static_cast<int32_t>(frames);
  return pos;
}

void OBJ_CCharBase::LoadFaceScript(const VX_String128& text) {
  faceScript = text;
  faceKey = 0;
  faceKeyFrames = 0;
  faceScriptPos = ReadFaceToken(0);
}

void OBJ_CCharBase::AddFaceScript(const OBJ_String16& voice, const VX_String128& script) {
  FaceScriptTable& t = faceScriptTable;
  if (roundResetDone && t.count > 0)
    for (int32_t i = 0; i < t.count; ++i)
      if (std::strcmp(t.names[i].text, voice.text) == 0) {
        t.scripts[i] = script;
        return;
      }
  if (t.count < 0 || t.count >= FaceScriptTable::kEntries) return;  // the table is full
  t.names[t.count] = voice;
  t.scripts[t.count] = script;
  t.order[t.count] = t.count;
  ++t.count;
}

void OBJ_CCharBase::SortFaceScriptTable() {
  KS_ExchangeSortByName(faceScriptTable.names, faceScriptTable.order, faceScriptTable.count);
}
