/*
 * Builds small asset files in memory and stores each in the folder of its own fuzz target.
 * Collision, event and particle data are filled in here field by field and passed to the writer of
 * their format, while the model and the motion come from ready samples. WriteAssetFuzzSeeds tries
 * all five files and returns false if one could not be written.
 */
#include "tools/kit/asset_seeds.h"

#include "tools/kit/evt.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/ltp.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace kit {

namespace {

Bytes CollisionSeed() {
  JonFile f;
  f.images = {"body"};
  JonChunk c;
  c.source = {0, 0, 32, 64};
  // Keeps the source's 32 by 64 size, moved so that it is centred on x = 0 and ends at y = 0.
  c.dest = {-16, -64, 32, 64};
  f.chunks = {c};
  f.boxes = {{{0, {-10, -60, 20, 60}}}, {{0, {10, -40, 30, 10}}}};
  f.skippedA = 1;
  return WriteJonbin(f);
}

Bytes EventSeed() {
  EvtFile f;
  f.tables[0] = {"first"};
  f.tables[2] = {"spark"};
  f.labels = {7};
  f.commands = {Evt(26), Evt(28, {1, 2, 3}), Evt(39, {0, 0, 0, 0}), Evt(1),    Evt(3, {0}),        Evt(5, {1}),
                Evt(2),  Evt(9, {1}),        Evt(11, {2, 10}),        Evt(11, {3, 20}), Evt(10), Evt(3, {1}),
                Evt(19, {50}), Evt(23, {3}), Evt(20), Evt(12, {1}), Evt(24, {3}), Evt(14), Evt(7, {1, 2}), Evt(21, {1})};
  return WriteEvt(f);
}

// Two split points (u16 each) and the template, track and name files back to back.
Bytes ParticleSeed() {
  LtpTemplate parent;
  parent.flags = 0x8 | 0x80 | 0x100 | 0x200;
  parent.countMax = 4;
  parent.childInterval = 3;
  parent.birthChild = 1, parent.periodicChild = 1, parent.deathChild = 1;
  parent.area.flags = 0x2 | 0x40 | 0x80 | 0x40000000 | 0x100000 | 0x10000000;
  parent.area.radius = 5;
  parent.area.max[1] = 4;
  parent.motion.flags = 0x2 | 0x80000 | 0x4000;
  parent.motion.speedMax = 1;
  parent.appearance.flagsA = 0x8 | 0x40 | 0x800 | 0x20000000;
  parent.appearance.trackIndex = 0;
  LtpTemplate child;
  // The parent takes index 0 and the child index 1, the number held by the parent's three child
  // fields.
  Bytes templates = WriteLtpTemplates({parent, child});
  Bytes tracks = WriteLtpTracks({{{1, 0, 0, 8, 8}, {0, 8, 0, 8, 8}}});
  Bytes names = WriteLtpNames({"spark", "ember"});
  ByteWriter w;
  // Only the first two blocks get a length; the names run to the end. The casts keep the low 16
  // bits, so a block of more than 65535 bytes would store a wrong split point.
  w.U16(static_cast<uint16_t>(templates.size()));
  w.U16(static_cast<uint16_t>(tracks.size()));
  w.Raw(templates), w.Raw(tracks), w.Raw(names);
  return w.Take();
}

}  // namespace

bool WriteAssetFuzzSeeds(const std::string& root) {
  bool ok = true;
  ok &= WriteFile(root + "/jonbin_fuzz/cell.jonbin", CollisionSeed());
  ok &= WriteFile(root + "/evt_fuzz/timeline.evt", EventSeed());
  ok &= WriteFile(root + "/mua_fuzz/sample.mua", WriteMua(SampleMua()));
  ok &= WriteFile(root + "/mmot_fuzz/sample.mmot", WriteMmot(SampleMmot()));
  ok &= WriteFile(root + "/ltp_fuzz/set.ltp", ParticleSeed());
  return ok;
}

}  // namespace kit
