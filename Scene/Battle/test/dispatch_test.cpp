// Dispatch: parameters by kind, the redirect object and unknown ids.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Battle/test/script_fixture.h"

namespace {

using kit::kLiteral;

// Command 52 writes a mark into the trace (TraceObject).
constexpr uint32_t kOrderMark = 52;

// Records the parameters of a few handlers with every kind of parameter.
class ArgsObject : public TraceObject {
 public:
  void Command23183(VX_String32 name, uint32_t h, uint32_t a, uint32_t b) override {
    Note(std::string(name.c_str()) + "/" + std::to_string(h) + "/" + std::to_string(a) + "/" + std::to_string(b));
  }
  void Command2036(uint32_t a, uint32_t b, uint32_t c) override {
    Note(std::to_string(a) + "/" + std::to_string(b) + "/" + std::to_string(c));
  }
  void Command3068(uint32_t w, uint32_t b1, uint32_t b2, uint32_t b3, uint32_t b4) override {
    Note(std::to_string(w) + "/" + std::to_string(b1) + "/" + std::to_string(b2) + "/" + std::to_string(b3) + "/" +
         std::to_string(b4));
  }
  void Command18011(OBJ_String16 code, VX_String128 text) override {
    Note(std::string(code.c_str()) + "/" + std::to_string(std::strlen(text.c_str())));
  }
  void Command9011(uint32_t a, OBJ_String16 b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g) override {
    Note(std::to_string(a) + "/" + b.c_str() + "/" + std::to_string(c) + "/" + std::to_string(d) + "/" +
         std::to_string(e) + "/" + std::to_string(f) + "/" + std::to_string(g));
  }
};

// A command of raw bytes: the id, then the given words or text fields.
class RawCommand {
 public:
  explicit RawCommand(uint32_t id) { Word(id); }
  RawCommand& Word(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // A text field filled completely, without a terminator.
  RawCommand& Fill(char c, size_t size) {
    bytes.insert(bytes.end(), size, static_cast<uint8_t>(c));
    return *this;
  }
  RawCommand& Text(const char* text, size_t size) {
    const size_t n = std::strlen(text);
    bytes.insert(bytes.end(), text, text + n);
    bytes.insert(bytes.end(), size - n, 0);
    return *this;
  }
  kit::Bytes bytes;
};

class DispatchTest : public ScriptTest {};

TEST_F(DispatchTest, ParametersReachTheHandlerByKind) {
  struct Case {
    RawCommand command;
    const char* want;
  };
  const Case cases[] = {
      // Narrow values keep their low bits whatever the rest of the slot holds.
      {RawCommand(23183).Text("Name", 32).Word(0xABCD1234).Word(7).Word(0xFFFFFFFF), "Name/4660/7/4294967295"},
      {RawCommand(2036).Word(1).Word(0xFFFFFF80).Word(3), "1/128/3"},
      {RawCommand(3068).Word(9).Word(0x1FF).Word(0x100).Word(0xAB).Word(0x12345678), "9/255/0/171/120"},
      // A name that fills its buffer reads within it.
      {RawCommand(18011).Fill('c', 16).Fill('x', 128), "ccccccccccccccc/127"},
      {RawCommand(9011).Word(1).Text("vo1", 16).Word(2).Word(3).Word(4).Word(5).Word(6), "1/vo1/2/3/4/5/6"},
  };
  for (const Case& c : cases) {
    ArgsObject object;
    EXPECT_EQ(object.ExecuteCommand(c.command.bytes.data()), 0);
    EXPECT_EQ(object.log, c.want);
    EXPECT_EQ(object.issuedCommand, c.command.bytes.data());
  }
}

TEST_F(DispatchTest, UnknownIdCallsNothing) {
  const RawCommand unknown = RawCommand(26).Word(0);
  ArgsObject object;
  EXPECT_EQ(object.ExecuteCommand(unknown.bytes.data()), 0);
  EXPECT_EQ(object.log, "");
  EXPECT_TRUE(reports.empty());
}

TEST_F(DispatchTest, RedirectedCommandsRunOnTheTarget) {
  kit::ScriptBuilder b;
  b.Action("A")
      .Cell("a", 1)
      .Command(36, {2u})
      .Command(kOrderMark, {1u})
      .If(kLiteral, 1)
      .Command(kOrderMark, {2u})
      .EndIf()
      .Else()
      .Command(kOrderMark, {3u})
      .EndElse()
      .Interrupt(4)
      .Command(kOrderMark, {5u})
      .EndInterrupt()
      .Command(35)
      .Command(kOrderMark, {4u})
      .Cell("b", 1)
      .End();
  TraceObject owner, target;
  AssignObjectRef(owner.parent, &target);
  Start(owner, Load(b), "A");
  Steps(owner, 1);
  // The conditional stored its result on the target; the owner's run tested its own
  // register and took the else block, whose commands went to the target too.
  EXPECT_EQ(target.log, "m1,m3");
  EXPECT_EQ(owner.log, "m4");
  EXPECT_EQ(target.condition, 1);
  EXPECT_EQ(owner.condition, 0);
  EXPECT_FALSE(owner.redirectObject);
  EXPECT_EQ(target.referenceCount, 1);
  // The event block bound on the target holds no block of its own: raising it runs nothing.
  target.log.clear();
  owner.log.clear();
  target.RaiseEvent(4);
  owner.RaiseEvent(4);
  EXPECT_EQ(target.log + owner.log, "");
  EXPECT_TRUE(reports.empty());
}

TEST_F(DispatchTest, RedirectOfTheRedirectAndBadSelectors) {
  kit::ScriptBuilder b;
  b.Action("A").Cell("a", 1).Command(36, {2u}).Command(36, {23u}).Cell("b", 1).End();
  TraceObject owner, target;
  AssignObjectRef(owner.parent, &target);
  Start(owner, Load(b), "A");
  Steps(owner, 1);
  EXPECT_EQ(owner.redirectObject.Get(), &target);
  EXPECT_EQ(target.redirectObject.Get(), &target);
  EXPECT_EQ(target.referenceCount, 3);

  owner.Command35();
  EXPECT_FALSE(owner.redirectObject);
  EXPECT_EQ(target.referenceCount, 2);
  owner.Command36(0);
  EXPECT_FALSE(owner.redirectObject);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("ControlObject Error"), std::string::npos);
  owner.Command36(13);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[1].find("\nGetControlObject\n"), std::string::npos);
}

TEST_F(DispatchTest, ControlObjectSelectors) {
  TraceObject self, a, b, c, d, e, f, g;
  AssignObjectRef(self.lastCreated, &a);
  AssignObjectRef(self.parent, &b);
  AssignObjectRef(self.owner, &c);
  AssignObjectRef(self.linkRegisters[0], &d);
  AssignObjectRef(self.linkRegisters[8], &e);
  AssignObjectRef(self.lockPartner, &f);
  AssignObjectRef(self.opponent, &g);
  AssignObjectRef(self.lastAttacker, &a);
  AssignObjectRef(self.lastHitTarget, &b);
  const std::pair<uint32_t, OBJ_CBase*> selected[] = {{0, nullptr}, {1, &a},      {2, &b},  {3, &c},
                                                      {4, &d},      {5, nullptr}, {12, &e}, {21, &f},
                                                      {22, &g},     {23, &self},  {24, &a}, {25, &b}};
  for (const auto& [selector, object] : selected) EXPECT_EQ(self.GetControlObject(selector), object) << selector;
  EXPECT_TRUE(reports.empty());
  for (uint32_t bad : {13u, 20u, 26u}) EXPECT_EQ(self.GetControlObject(bad), nullptr);
  EXPECT_EQ(reports.size(), 3u);
}

}  // namespace
