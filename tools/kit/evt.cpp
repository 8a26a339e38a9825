/*
 * Serialises an event file in one forward pass: header, name tables, labels, then commands, whose
 * offset is patched in once the position is known.
 */
#include "tools/kit/evt.h"

namespace kit {

EvtCommand Evt(uint32_t op, std::initializer_list<uint32_t> args) {
  EvtCommand c;
  c.op = op;
  uint32_t i = 0;
  for (uint32_t a : args)
    if (i < 7) c.args[i++] = a;
  return c;
}

Bytes WriteEvt(const EvtFile& file) {
  ByteWriter w;
  w.Text("EVT0", false);
  w.Zeros(12);
  size_t commandOffset = w.Size();
  w.U32(0);
  w.U32(file.recordSize);
  w.Zeros(8);
  for (int t : {0, 1, 2, 3}) w.U16(static_cast<uint16_t>(file.tables[t].size()));
  w.U16(static_cast<uint16_t>(file.labels.size()));
  w.U16(static_cast<uint16_t>(file.tables[4].size()));
  w.Zeros(4);
  for (const auto& table : file.tables)
    for (const auto& name : table) w.FixedText(name, file.recordSize);
  // Labels are two bytes each but reserve a whole record: three labels at 32 bytes write 6 bytes
  // and pad 90.
  size_t labelsEnd = w.Size() + file.labels.size() * file.recordSize;
  for (uint16_t label : file.labels) w.U16(label);
  if (labelsEnd > w.Size()) w.Zeros(labelsEnd - w.Size());
  w.PatchU32(commandOffset, static_cast<uint32_t>(w.Size()));
  for (const auto& c : file.commands) {
    w.U32(c.op);
    for (uint32_t a : c.args) w.U32(a);
  }
  return w.Take();
}

}  // namespace kit
