// The script interpreter: the per-frame integration of an object's animated values, its
// command loop and the colour lerps, and the dispatch of the common commands.
#include <cmath>

#include "game/framework/text_effect.h"
#include "game/ui/etc_object_base.h"

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// from + t x (to - from) per channel, truncated toward zero, over the channels of `mask`.
uint32_t Lerp(uint32_t from, uint32_t to, float t, uint32_t mask) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Channels outside the mask come out as zero, not as their value in `from`.
    if (!((mask >> shift) & 0xFF)) continue;
    const float a = float((from >> shift) & 0xFF), b = float((to >> shift) & 0xFF);
    // The final mask keeps a channel from spilling into its neighbours; going from 0 to 255 at t
    // 0.5 gives 127.5, stored as 127.
    out |= (uint32_t(int32_t(std::trunc(a + t * (b - a)))) & 0xFF) << shift;
  }
  return out;
}

// Adds each velocity once per call, so velocities are amounts per frame. RunScript calls this
// before the commands, so a velocity set by a command first moves its value on the next run.
void Integrate(GAME_CETCObjParam* o) {
  o->position.AddTo(o->velocity);
  o->offset.AddTo(o->offsetVelocity);
  o->scale.AddTo(o->scaleVelocity);
  o->rotationZ += o->rotationZVelocity;
  o->rotationX += o->rotationXVelocity;
  o->rotationY += o->rotationYVelocity;
  o->depth += o->depthVelocity;
  o->colourT += o->colourTVelocity;
  o->addColourT += o->addColourTVelocity;
  o->alpha += o->alphaVelocity;
  o->effectValueA += o->effectValueAVelocity;
  o->effectValueB += o->effectValueBVelocity;
  for (uint32_t i = 0; i < o->layerCount && i < GAME_CETCObjParam::kLayers; ++i) {
    o->layerScroll[i].AddTo(o->layerScrollVelocity[i]);
    o->layerScale[i].AddTo(o->layerScaleVelocity[i]);
    o->layerColourT[i] += o->layerColourTVelocity[i];
  }
  for (uint32_t q = 0; q < o->quadCount && q < GAME_CETCObjParam::kQuads; ++q) {
    KS_ColorQuad& quad = o->quads[q];
    for (int k = 0; k < 4; ++k) {
      quad.points[k].AddTo(quad.pointVelocity[k]);
      quad.uvPoints[k].AddTo(quad.uvVelocity[k]);
    }
  }
}

// Runs after the integration and again after the commands, either of which can push a factor out
// of range. Velocities are left alone, so a factor that keeps growing simply stays at 1.
void ClampFactors(GAME_CETCObjParam* o) {
  o->colourT = Clamp01(o->colourT);
  o->addColourT = Clamp01(o->addColourT);
  o->alpha = Clamp01(o->alpha);
}

}  // namespace

// Runs one frame of currentObject, which the caller must set first: integrate, execute commands
// until one waits, then derive the colours from the clamped factors. The two early exits skip the
// colours and the frame count.
void GAME_CETCObjectBase::RunScript() {
  GAME_CETCObjParam* o = currentObject;
  Integrate(o);
  ClampFactors(o);
  if (o->flags & GAME_CETCObjParam::kTextEffect) {
    if (GAME_CTextEffect* effect = GAME_CTextEffect::IsRunning(&o->textEffect)) effect->Evaluate(int32_t(o->frameCount));
  }
  uint32_t executed = 0;
  // The count is read each time: a command may restart the object on another entry.
  while (o->pc < o->CommandCount()) {
    if (++executed > kMaxCommandsPerFrame) {
      ETC_Warning("entry %u ran %u commands without a wait in one frame; the object is deleted", o->entryIndex,
                  kMaxCommandsPerFrame);
      o->deleted = 1;
      return;
    }
    const GAME_CETCCommand command = CETCScriptFile::ReadCommand(o->commands, o->pc);
    Execute(command.opcode, command.args);
    // The pc stays on a waiting command, so that same command is executed again on the next run;
    // the script moves on only once it returns with no wait left.
    if (o->wait > 0) break;
    ++o->pc;
  }
  if (o->pc >= o->CommandCount()) {
    o->deleted = 1;
    return;
  }
  UpdateKind();
  ClampFactors(o);
  // This mask leaves the top byte of `colour` at 0; `alpha` is carried as a separate value.
  o->colour = Lerp(o->colourFrom, o->colourTo, o->colourT, 0x00FFFFFF);
  o->addColour = Lerp(o->addColourFrom, o->addColourTo, o->addColourT, 0xFFFFFFFF);
  for (uint32_t i = 0; i < o->layerCount && i < GAME_CETCObjParam::kLayers; ++i) {
    o->layerColourT[i] = Clamp01(o->layerColourT[i]);
    o->layerColour[i] = Lerp(o->layerColourFrom[i], o->layerColourTo[i], o->layerColourT[i], 0xFFFFFFFF);
  }
  ++o->frameCount;
}

// Each entry of the .def list becomes a case of the switch; an opcode without one answers 0.
int GAME_CETCObjectBase::ExecuteCommon(uint32_t opcode, const uint32_t* args) {
  (void)args;
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/etc_common_commands.def"
#undef ETC_COMMAND
  }
  return 0;
}
