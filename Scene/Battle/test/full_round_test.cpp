#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/resim_fixture.h"

namespace {

TEST(FullRoundProbe, Probe) {
  MatchDescription desc;
  desc.fighters[0] = 2;
  desc.fighters[1] = 4;
  desc.sampleFighters = true;
  desc.roundTime = 99;
  MatchInputs inputs;
  for (int side = 0; side < 2; ++side) {
    const char* env = std::getenv(side ? "PROBE1" : "PROBE0");
    for (uint32_t w : BattleWorld::Words(env ? env : "")) inputs.words[side].push_back(static_cast<uint16_t>(w));
  }
  std::string previous[2];
  int32_t phase = -1;
  FlowHooks hooks;
  hooks.before = [&](uint32_t frame) {
    BATTLE_CObjectManager* m = BATTLE_CObjectManager::GetInstance();
    if (m->sequence.phase != phase) {
      phase = m->sequence.phase;
      std::printf("%u phase %d\n", frame, phase);
    }
    for (int p = 0; p < 2; ++p) {
      const OBJ_CCharBase* f = m->GetPlayer(p);
      const std::string a = f->actionName.c_str();
      if (a != previous[p]) {
        previous[p] = a;
        std::printf("%u p%d %s hp %d x %d y %d st %x cs %x\n", frame, p, a.c_str(), f->health, f->posX, f->posY, f->stateFlags, f->charStateFlags);
      }
    }
  };
  RunOptions options;
  options.maxFrames = std::getenv("PROBEN") ? std::atoi(std::getenv("PROBEN")) : 1500;
  const RunResult r = Resimulation::RunLocal(desc, inputs, options, hooks);
  std::printf("frames %zu finished %d\n", r.hashes.size(), r.finished);
}

}  // namespace
