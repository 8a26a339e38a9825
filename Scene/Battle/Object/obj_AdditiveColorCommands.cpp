// The additive colour commands and the colour pulses: the additive colour's bytes and
// per-frame steps, its pulse, the object colour's pulse with a number of sweeps, the switches
// that keep either record stepping while the object is stopped, and the aura image.
#include <cstdint>

#include "Scene/Battle/Object/obj_ColourChannelCommands.h"
#include "Scene/Battle/Object/obj_CommandMath.h"

using namespace ks_cmd_math;

namespace {

constexpr int32_t kPulseSweeps = 4;
constexpr uint8_t kAuraFrames = 16;

// A pulse from the record's current colour to target, one sweep per period steps.
void StartPulse(ColorFade& record, uint32_t target, uint32_t period, int32_t sweeps) {
  record.pulseTarget = target;
  record.pulseStart = record.GetColor();
  record.pulseCounter = 0;
  record.pulsePeriod = Signed(period);
  record.pulseOn = sweeps;
}

}  // namespace

KS_COLOUR_CHANNEL_COMMANDS(subColor, 23093, 23094, 23095, 23096, 23097, 23098, alpha, alphaStep)
KS_COLOUR_CHANNEL_COMMANDS(subColor, 23099, 23100, 23101, 23102, 23103, 23104, red, redStep)
KS_COLOUR_CHANNEL_COMMANDS(subColor, 23105, 23106, 23107, 23108, 23109, 23110, green, greenStep)
KS_COLOUR_CHANNEL_COMMANDS(subColor, 23111, 23112, 23113, 23114, 23115, 23116, blue, blueStep)

void OBJ_CBase::Command23117(uint32_t target, uint32_t period) {
  StartPulse(subColor, target, period, kPulseSweeps);
  subColor.colourAnimOn = 0;
}

void OBJ_CBase::Command23118(uint32_t argb) { subColor.SetColor(argb); }

void OBJ_CBase::Command23119(uint32_t target, uint32_t period, uint32_t sweeps) {
  StartPulse(subColor, target, period, Signed(sweeps));
}

void OBJ_CBase::Command23120() { subColor.pulseOn = 0; }
void OBJ_CBase::Command23121(uint32_t on) { subColor.colourAnimOn = on; }
void OBJ_CBase::Command23122(uint32_t index) { Command23118(GetPaletteColour(static_cast<uint8_t>(index))); }

void OBJ_CBase::Command23130(uint32_t target, uint32_t period, uint32_t sweeps) {
  StartPulse(mainColor, target, period, Signed(sweeps));
}

void OBJ_CBase::Command23131() { mainColor.pulseOn = 0; }
void OBJ_CBase::Command23132(uint32_t on) { mainColor.colourAnimOn = on; }

void OBJ_CBase::Command23150(uint32_t argb) {
  glowCustomColor = argb;
  glowCustom = kAuraFrames;
}
