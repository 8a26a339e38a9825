// The fighter's face (lip-sync) scripts: loading one (its first token is read at once;
// the frame state reads the rest) and the per-voice table that scripts fill and the round
// start sorts by name.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"

void OBJ_CCharBase::LoadFaceScript(const VX_String128& text) {
  constexpr uint32_t kSize = sizeof text.text;
  faceScript = text;
  faceScriptPos = 0;
  faceKey = 0;
  faceKeyFrames = 0;
  uint32_t pos = 0;
  if (faceScript.text[0] != 0) {
    faceKey = static_cast<uint8_t>(faceScript.text[pos++]);
    while (pos < kSize && faceScript.text[pos] >= '0' && faceScript.text[pos] <= '9')
      faceKeyFrames = faceKeyFrames * 10 + (faceScript.text[pos++] - '0');
  }
  faceScriptPos = pos;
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
