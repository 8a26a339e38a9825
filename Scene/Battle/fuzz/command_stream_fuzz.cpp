// Generated command streams on two fighters and their effects: the input picks known
// command ids (by position in the table) and gives every operand arbitrary words; the
// commands go into one looping action that every object plays for 100 frames (the action
// loops within about 30 frames, and 300 frames reached no more code over the kept corpus).
// The block and function markers and the commands that stop the battle on purpose are
// left out. Like the battle, stepping stops once reports pile up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/fuzz/battle_fuzz_setup.h"
#include "Scene/Battle/test/fighters_and_effects.h"
#include "engine/core/random.h"
#include "tools/kit/ksscript.h"

namespace {

constexpr int kFrames = 100;
constexpr int kEffects = 6;

bool LeftOut(uint32_t id) {
  switch (id) {
    case 0: case 1: case 3: case 4: case 5: case 6: case 8: case 9: case 15: case 16:
    case 54: case 55: case 56: case 57: case 1080: case 1081: case 2022:
      return true;
    default:
      return false;
  }
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Empty() const { return at >= size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return v;
  }
};

kit::Bytes ScriptOf(const uint8_t* data, size_t size) {
  Reader in{data, size};
  kit::ScriptBuilder b;
  b.Action("Loop").Cell("a", 1);
  for (int count = 0; !in.Empty() && count < 200; ++count) {
    const uint32_t pick = (uint32_t(in.Byte()) << 8 | in.Byte()) % kScriptCommandCount;
    const KS_CommandInfo& info = kScriptCommands[pick];
    if (LeftOut(info.id)) continue;
    std::vector<kit::ScriptArg> args;
    for (char letter : kit::ScriptParamLetters(info.id)) {
      if (letter == 'N' || letter == 'R' || letter == 'X')
        args.emplace_back(std::string(1, static_cast<char>('a' + in.Byte() % 4)));
      else
        args.emplace_back(in.Word());
    }
    b.CommandList(info.id, args);
    if (in.Byte() % 8 == 0) b.Cell("b", 1);
  }
  b.Cell("z", 1).Command(21, {"Loop"}).End();
  return b.Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  battle_fuzz::BeginInput();
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(1);
  VX_Random::GetTable()[1].Seed(2);
  const kit::Bytes file = ScriptOf(data, size);
  KSScript script;
  script.Build(file.data(), static_cast<uint32_t>(file.size()));

  // The first input makes the pools; each later one keeps them, with the objects the
  // input before used built anew, so inputs stay independent.
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->CreatePools();
  manager->ResetObjectIds();
  const std::vector<OBJ_CBase*> objects = CreateFightersAndEffects(kEffects, &script, "Loop");
  for (int frame = 0; frame < kFrames && battle_fuzz::g_reports < 4; ++frame)
    for (OBJ_CBase* o : objects)
      if (o && (o->poolState == OBJ_CBase::kPoolActive || o->poolState == OBJ_CBase::kPoolCreated)) o->ScriptStep();
  return 0;
}
