// The harness of the character select's element tests: a controller set by hand (both
// slots being chosen, side s on fighter s) and elements run outside the pool, frame by
// frame, with the manager's alpha step and age count.
#pragma once
#include <algorithm>
#include <cstdint>

#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/test/etc_fixture.h"

class CharSelectElementTest : public EtcTest {
 protected:
  using C = CharSelectController;
  using O = GAME_CETCObjParam;

  void SetUp() override {
    EtcTest::SetUp();
    c_.Reset();
    for (uint32_t s = 0; s < 2; ++s) {
      c_.slotState[s] = C::kSlotChoosing;
      c_.choosing[s] = 1;
      c_.fighter[s] = c_.shownFighter[s][0] = int32_t(s);
    }
  }
  static O Element(uint32_t kind, uint32_t side, uint32_t user0 = 0) {
    O o;
    o.kind = kind;
    o.side = side;
    o.userInt[0] = user0;
    return o;
  }
  void Run(O& o, uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      CharSelect_UpdateKind(o, c_);
      o.alpha = std::clamp(o.alpha + o.alphaVelocity, 0.0f, 1.0f);
      ++o.frameCount;
    }
  }
  static bool Hidden(const O& o) { return o.flags & O::kHiddenHard; }

  C c_;
};
