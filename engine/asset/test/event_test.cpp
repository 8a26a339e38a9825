/*
 * Plays small command lists through an event instance and reads back its integers, floats, flags
 * and queued blocks. A list is loaded into a KS_CEvent, handed over with SetEvent and then
 * started; Start already carries out frame 0, and an Update moves one frame on unless a wait or a
 * restart intervenes. Command 3 is a mark: the timeline actions after it run when the frame
 * reaches its operand. Jumps, sub-blocks, random groups and target settings are tested on top of
 * that scheme, and one file is written out byte by byte to pin the layout.
 */
#include "engine/asset/event_instance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "tools/kit/evt.h"

namespace {

using kit::Evt;

// Keeps the bytes, the event and the instance together for one test. Members are destroyed in
// reverse order, so the instance goes before the event it was given, and the event before the
// bytes it was loaded from.
struct Loaded {
  explicit Loaded(const kit::EvtFile& file) : bytes(kit::WriteEvt(file)) {
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(event.Load(bytes.data(), bytes.size()), 1);
    instance.SetEvent(&event);
  }
  kit::Bytes bytes;
  KS_CEvent event;
  KS_CEventInstance instance;
};

kit::EvtFile Timeline(std::vector<kit::EvtCommand> commands) {
  kit::EvtFile f;
  f.commands = std::move(commands);
  return f;
}

TEST(EventFile, TablesAndRefusals) {
  kit::EvtFile f = Timeline({Evt(2)});
  f.tables[0] = {"alpha", "beta"};
  f.tables[4] = {"omega"};
  kit::Bytes bytes = kit::WriteEvt(f);
  KS_CEvent event;
  // -1 means that nothing is loaded; a loaded file answers 0 for a table without records, as table
  // 1 does below.
  EXPECT_EQ(event.GetCount(0), -1);
  ASSERT_EQ(event.Load(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(event.GetCount(0), 2);
  EXPECT_EQ(event.GetCount(1), 0);
  EXPECT_EQ(event.FindRecord(0, "beta"), 1);
  EXPECT_EQ(event.FindRecord(4, "omega"), 0);
  EXPECT_EQ(event.FindRecord(1, "beta"), -1);
  EXPECT_EQ(event.GetRecord(1, 0), nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(event.GetRecord(0, 0)), "alpha");

  kit::Bytes badMagic = bytes;
  badMagic[3] = '1';
  // Ends 40 bytes after the 0x30-byte header, which cuts off the rest of the tables and the
  // commands.
  kit::Bytes shortTables(bytes.begin(), bytes.begin() + 0x30 + 40);
  kit::Bytes unterminated = bytes;
  // Overwrites the first 32 bytes of table data, so the name there has no terminating zero.
  std::fill(unterminated.begin() + 0x30, unterminated.begin() + 0x50, 'x');
  kit::Bytes badCommands = bytes;
  // Offset 0x10 holds the position of the command block, which now lies at 0xFFFF or beyond, past
  // the end of the data.
  badCommands[0x10] = 0xFF, badCommands[0x11] = 0xFF;
  kit::Bytes cases[] = {badMagic, shortTables, unterminated, badCommands, kit::Bytes(8, 0)};
  for (const auto& c : cases) {
    KS_CEvent refused;
    EXPECT_EQ(refused.Load(c.data(), c.size()), 0);
    EXPECT_EQ(refused.GetCount(0), -1);
  }
}

TEST(EventInstance, FrameMarksGateActions) {
  Loaded l(Timeline({Evt(3, {0}), Evt(6, {10}), Evt(3, {2}), Evt(6, {20}), Evt(3, {2}), Evt(23, {35}), Evt(3, {4}),
                     Evt(6, {40}), Evt(2)}));
  ASSERT_EQ(l.instance.Start(nullptr), 1);
  EXPECT_EQ(l.instance.GetInt(5), 10);
  EXPECT_EQ(l.instance.GetFlags(), KS_CEventInstance::kFlagMark | KS_CEventInstance::kFlagValueSet);
  l.instance.Update();
  EXPECT_EQ(l.instance.GetInt(5), 10);
  // The mark and value flags describe one update only: nothing fires on frame 1, so they are clear
  // while the value 10 stays.
  EXPECT_EQ(l.instance.GetFlags(), 0u);
  l.instance.Update();  // frame 2: both marks of value 2 fire
  EXPECT_EQ(l.instance.GetInt(5), 20);
  // Operand 35 lands on bit 35 - 32 = 3.
  EXPECT_EQ(l.instance.GetBitFlags(), 1u << 3);
  l.instance.Update();
  l.instance.Update();
  EXPECT_EQ(l.instance.GetInt(5), 40);
  // Integer 6 is 0 on the update that sets integer 5 and 1 on the next one.
  EXPECT_EQ(l.instance.GetInt(6), 0);
  l.instance.Update();
  EXPECT_EQ(l.instance.GetInt(6), 1);
}

TEST(EventInstance, RestartAndWait) {
  Loaded l(Timeline({Evt(3, {1}), Evt(21, {2}), Evt(6, {7}), Evt(3, {3}), Evt(15, {0}), Evt(2)}));
  l.instance.Start(nullptr);
  l.instance.Update();  // frame 1: the wait is set and the scan goes on to set 7
  EXPECT_EQ(l.instance.GetInt(5), 7);
  EXPECT_EQ(l.instance.GetFrame(), 1u);
  l.instance.Update();  // two frames of waiting: the frame counter stays
  l.instance.Update();
  EXPECT_EQ(l.instance.GetFrame(), 1u);
  l.instance.Update();
  EXPECT_EQ(l.instance.GetFrame(), 2u);
  l.instance.Update();  // frame 3 asks for a restart at 0
  EXPECT_EQ(l.instance.GetFlags() & KS_CEventInstance::kFlagRestart, KS_CEventInstance::kFlagRestart);
  // The restart stays a request in the flags until this update, which goes from frame 3 to frame 0
  // instead of 4.
  l.instance.Update();
  EXPECT_EQ(l.instance.GetFrame(), 0u);

  // A wait met on frame 0 does not hold back the action behind it either: Start alone sets the 5.
  Loaded atStart(Timeline({Evt(3, {0}), Evt(21, {2}), Evt(6, {5}), Evt(2)}));
  atStart.instance.Start(nullptr);
  EXPECT_EQ(atStart.instance.GetInt(5), 5);
}

TEST(EventInstance, JumpLoopsThroughSegments) {
  // Command 5 jumps to the label with operand 7, which is command 3 and is listed as such in the
  // label index. The segments there last 2 and 3 updates with the values 100 and 200, and command
  // 10 goes back to the first. One round takes 5 updates, so the 11 updates below wrap twice, at
  // the fifth and the tenth.
  kit::EvtFile f = Timeline({Evt(3, {0}), Evt(5, {7}), Evt(2), Evt(9, {7}), Evt(11, {2, 100, 1, 2, 3, 4}),
                             Evt(11, {3, 200}), Evt(10)});
  f.labels = {3};
  Loaded l(f);
  l.instance.Start(nullptr);
  std::vector<int32_t> values;
  uint32_t wraps = 0;
  for (int i = 0; i < 11; ++i) {
    values.push_back(l.instance.GetInt(0));
    if (i == 0) {
      EXPECT_EQ(l.instance.GetInt(1), 1);
    }
    l.instance.Update();
    wraps += (l.instance.GetFlags() & KS_CEventInstance::kFlagLoopWrapped) ? 1 : 0;
  }
  EXPECT_EQ(values, (std::vector<int32_t>{100, 100, 200, 200, 200, 100, 100, 200, 200, 200, 100}));
  EXPECT_EQ(wraps, 2u);
}

TEST(EventInstance, ZeroLengthLoopIsRefused) {
  // The only segment lasts 0 frames, so looping over it would never use up any time; the instance
  // must end with no segment active.
  kit::EvtFile f = Timeline({Evt(3, {0}), Evt(5, {1}), Evt(2), Evt(9, {1}), Evt(11, {0, 5}), Evt(10)});
  f.labels = {3};
  Loaded l(f);
  l.instance.Start(nullptr);
  for (int i = 0; i < 3; ++i) l.instance.Update();
  EXPECT_EQ(l.instance.GetFlags() & KS_CEventInstance::kFlagSegment, 0u);
}

TEST(EventInstance, SeededRandomGroupsTakeAtMostOne) {
  // Within the group the operand 0 is not taken, the first 100 is, and the second 100 is passed
  // over because one choice has been made. Command 20 closes the group, so bit 4 is set
  // regardless, giving bits 2 and 4.
  Loaded l(Timeline({Evt(3, {0}), Evt(19, {0}), Evt(23, {1}), Evt(19, {100}), Evt(23, {2}), Evt(19, {100}),
                     Evt(23, {3}), Evt(20), Evt(23, {4}), Evt(2)}));
  VX_Random::CreateGenerators(2);
  VX_Random::Presentation().Seed(1234);
  l.instance.Start(nullptr);
  EXPECT_EQ(l.instance.GetBitFlags(), (1u << 2) | (1u << 4));
  // Drawn only, so the battle's generators are left alone.
  VX_MTRandom untouched;
  // A default-made generator supplies the first number that both indexed generators must still
  // have ahead of them.
  const uint32_t first = untouched.Next32();
  EXPECT_EQ(VX_Random::NextIndexed(0), first);
  EXPECT_EQ(VX_Random::NextIndexed(1), first);
}

TEST(EventInstance, SubBlocksAndAttachments) {
  // Sub-blocks are queued whether or not actions are active; their bodies before the first
  // mark are not timeline actions.
  Loaded l(Timeline({Evt(12, {1, 2, 3, 4}), Evt(23, {5}), Evt(14), Evt(13, {9}), Evt(23, {6}), Evt(14), Evt(3, {0}),
                     Evt(7, {11, 12, 13}), Evt(8, {21, 22, 23}), Evt(2)}));
  l.instance.Start(nullptr);
  EXPECT_EQ(l.instance.GetBitFlags(), 0u);
  uint32_t args[4];
  ASSERT_EQ(l.instance.GetSubBlockArgs(0, args), 1);
  EXPECT_EQ(args[3], 4u);
  EXPECT_EQ(l.instance.RunSubBlock(0), 1);
  EXPECT_EQ(l.instance.RunSubBlock(1), 1);
  EXPECT_EQ(l.instance.GetBitFlags(), (1u << 5) | (1u << 6));
  EXPECT_EQ(l.instance.GetSubBlockArgs(0, args), 0);  // a once-only block leaves its slot
  // The block opened by command 13 can run again, unlike the one opened by command 12.
  EXPECT_EQ(l.instance.RunSubBlock(1), 1);
  EXPECT_EQ(l.instance.GetFlags() & 0x3000000u, 0x3000000u);
  ASSERT_EQ(l.instance.GetAttachment(0, args), 1);
  EXPECT_EQ(args[0], 0u);
  EXPECT_EQ(args[2], 12u);
  // Word 0 tells the two attachment commands apart, 0 for command 7 and 1 for command 8. The third
  // operand of command 7, 13, is not passed on: word 3 is all ones, while command 8 below keeps
  // its 23.
  EXPECT_EQ(args[3], 0xFFFFFFFFu);
  ASSERT_EQ(l.instance.GetAttachment(1, args), 1);
  EXPECT_EQ(args[0], 1u);
  EXPECT_EQ(args[3], 23u);
  l.instance.ClearAttachments();
  EXPECT_EQ(l.instance.GetAttachment(0, args), 0);

  Loaded one(Timeline({Evt(12, {1, 2, 3, 4}), Evt(23, {5}), Evt(14), Evt(2)}));
  one.instance.Start(nullptr);
  EXPECT_EQ(one.instance.GetSubBlockArgs(0, args), 1);
  EXPECT_EQ(one.instance.GetSubBlockArgs(1, args), 0);
  // The scan walks on through a block: under an active mark its body commands are actions too.
  Loaded active(Timeline({Evt(3, {0}), Evt(13, {1}), Evt(23, {5}), Evt(14), Evt(2)}));
  active.instance.Start(nullptr);
  EXPECT_EQ(active.instance.GetSubBlockArgs(0, args), 1);
  EXPECT_EQ(active.instance.GetBitFlags(), 1u << 5);
}

// An EVT0 file written byte by byte: one record "root" in table 0, one label entry, and the
// commands [13 {7, 8, 9, 10}, 23 {4}, 14, 3 {0}, 21 {2}, 6 {5}, 2].
TEST(EventInstance, HandWrittenFileWaitsWithoutStoppingTheScan) {
  std::vector<uint8_t> b = {'E', 'V', 'T', '0'};
  b.resize(0x10, 0);
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  // The 0x30-byte header, one 8-byte record and one 8-byte label entry put the commands at 0x30 +
  // 8 + 8 = 0x40.
  u32(0x40);  // command block
  u32(8);     // record size
  b.resize(0x20, 0);
  // Six 16-bit counts, low byte first; the label index is counted before table 4.
  b.insert(b.end(), {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});  // tables 0-3, 5 (label index), 4
  b.resize(0x30, 0);
  b.insert(b.end(), {'r', 'o', 'o', 't', 0, 0, 0, 0});  // table 0
  b.insert(b.end(), {6, 0, 0, 0, 0, 0, 0, 0});          // label index: command 6
  // Each command fills eight words and the operands left out are zero, so the seven take 7 * 32 =
  // 224 bytes.
  const uint32_t commands[][8] = {{13, 7, 8, 9, 10}, {23, 4}, {14}, {3, 0}, {21, 2}, {6, 5}, {2}};
  for (const auto& c : commands)
    for (uint32_t w : c) u32(w);
  ASSERT_EQ(b.size(), 0x40u + 7 * 32);

  KS_CEvent event;
  ASSERT_EQ(event.Load(b.data(), b.size()), 1);
  EXPECT_EQ(event.FindRecord(0, "root"), 0);
  EXPECT_EQ(event.GetLabelCommand(0), 6u);
  EXPECT_EQ(event.GetCommandCount(), 7u);
  KS_CEventInstance instance;
  instance.SetEvent(&event);
  ASSERT_EQ(instance.Start(nullptr), 1);
  EXPECT_EQ(instance.GetInt(5), 5);
  EXPECT_EQ(instance.GetFlags(), KS_CEventInstance::kFlagMark | KS_CEventInstance::kFlagValueSet);
  EXPECT_EQ(instance.GetBitFlags(), 0u);
  uint32_t args[4];
  EXPECT_EQ(instance.GetSubBlockArgs(0, args), 0);  // waiting
  // These two updates use up the wait of 2 with the frame still at 0; the sub-block can be read
  // only after them, and the third update reaches frame 1.
  instance.Update();
  instance.Update();
  EXPECT_EQ(instance.GetFrame(), 0u);
  ASSERT_EQ(instance.GetSubBlockArgs(0, args), 1);
  EXPECT_EQ(args[0], 7u);
  EXPECT_EQ(args[3], 10u);
  EXPECT_EQ(instance.RunSubBlock(0), 1);
  EXPECT_EQ(instance.GetBitFlags(), 1u << 4);
  EXPECT_EQ(instance.GetSubBlockArgs(0, args), 1);  // opcode 13 stays
  instance.Update();
  EXPECT_EQ(instance.GetFrame(), 1u);
}

TEST(EventInstance, MotionAndFade) {
  Loaded l(Timeline({Evt(3, {0}), Evt(16, {3, 0, 1}), Evt(17, {2, 1, 1}), Evt(18, {0, 0}), Evt(2)}));
  l.instance.Start(nullptr);
  l.instance.Update();
  // Each update adds the velocity first and scales it afterwards: float 8 goes 0 + 3 = 3 and the
  // velocity 3 * 2 = 6, then the next update gives 3 + 6 = 9. The z part has factor 1 and stays at
  // 1.
  EXPECT_FLOAT_EQ(l.instance.GetFloat(8), 3);
  EXPECT_FLOAT_EQ(l.instance.GetFloat(10), 1);
  EXPECT_FLOAT_EQ(l.instance.GetVelocity().x, 6);
  EXPECT_FLOAT_EQ(l.instance.GetVelocity().z, 1);
  EXPECT_FLOAT_EQ(l.instance.GetFloat(11), 0);  // a fade of 0 frames arrives in one update
  l.instance.Update();
  EXPECT_FLOAT_EQ(l.instance.GetFloat(8), 9);
  EXPECT_FLOAT_EQ(l.instance.GetVelocity().z, 1);
}

TEST(EventInstance, SettingsBlockChangesTheTarget) {
  kit::EvtFile f = Timeline({Evt(28, {1, 2, 3}), Evt(26), Evt(28, {0x12, 0x34, 0x56}), Evt(29, {uint32_t(-1500), 2000, 0}),
                             Evt(33, {1, 0, 1, 0}), Evt(36, {77}), Evt(38, {9, 1, 1}), Evt(38, {1, 5, 6}), Evt(27),
                             Evt(40), Evt(1), Evt(3, {0}), Evt(6, {3}), Evt(2)});
  Loaded l(f);
  KS_EventTarget target;
  l.instance.Start(&target);
  // The colour comes from the second command 28, the one after command 26, with the alpha byte
  // filled in as 0xFF.
  EXPECT_EQ(target.colour, 0xFF123456u);
  // Positions are given in thousandths: -1500 becomes -1.5.
  EXPECT_FLOAT_EQ(target.position.x, -1.5f);
  EXPECT_FLOAT_EQ(target.position.y, 2.0f);
  // The first and third operands of command 33 are 1 and give 0x10 and 0x40.
  EXPECT_EQ(target.flags, 0x50u);
  EXPECT_EQ(target.firstInt, 77u);
  EXPECT_EQ(target.entries[1].second, 6);
  EXPECT_EQ(target.finalFlag, 0u);
  EXPECT_EQ(l.instance.GetInt(5), 3);
}

}  // namespace
