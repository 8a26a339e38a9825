// Effects in the shape of compiled effect files: techniques by name, one pass each,
// parameters found by semantic and set by handle, textures bound to samplers. Each effect
// is our own GLSL pair built once per technique with that technique's defines, when a
// pass first uses the technique (effects and techniques of equal sources share the
// program, a technique's switch uniform telling them apart); a pass
// sends only the values that changed. A technique that does not build fails its pass. Parameters
// marked shared keep their value in the effect pool, so every effect made with the same
// pool sees one value. Alpha test and fog come from the device's render states, applied
// by the common fragment epilogue (ks_finish) that every source must end its colour with;
// on a software rasterizer each technique also has a plain program, built when first
// drawn, whose epilogue does neither and whose switch uniform is a constant instead
// (KS_SWITCH_VALUE): it draws where the device's states make the alpha test and fog of no
// effect (the rasterizer pays for a discard even where it drops nothing, and for both sides
// of a branch on a uniform). A fragment source that names KS_NEUTRAL also gets a neutral
// plain program, built with that define when first drawn, that leaves out the add colour
// and the layer colours' rgb: it draws while ADDCOLOR is zero and EXTEXTURECOL0-2 are
// white in rgb (the rasterizer pays for every term of a uniform colour, even one that
// changes nothing).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/gfx/gfx_types.h"

namespace host::gfx {

class Device;
class Texture;

enum class ParamType : uint8_t { Matrix, MatrixArray, Float, Float2, Float3, Float4, Texture };
enum class Sampler : uint8_t { PointWrap, PointClamp, LinearClamp, LinearWrap };

struct EffectParamDesc {
  const char* semantic;
  const char* uniform;  // name in the GLSL sources
  ParamType type;
  uint32_t count;       // array length (bone palettes), 1 otherwise
  Sampler sampler;      // texture parameters only
  uint8_t shared;       // value lives in the pool
  const float* init;    // starting value (null: zeros)
};

struct EffectTechniqueDesc {
  const char* name;
  const char* defines;  // lines added before both sources
  // A float uniform given `switchValue` whenever the technique draws (null: none):
  // techniques that differ only in it build one program between them.
  const char* switchUniform;
  float switchValue;
};

struct EffectSource {
  const char* name;
  const char* vertex;    // GLSL body after the common header
  const char* fragment;  // GLSL body after the common header
  const EffectTechniqueDesc* techniques;
  uint32_t techniqueCount;
  const EffectParamDesc* params;
  uint32_t paramCount;
};

using EffectHandle = uintptr_t;  // 0 is the null handle

class EffectPool {
 public:
  EffectPool();
  ~EffectPool();
  // The storage of a shared value, made on first use with the given size in floats, and
  // its change count (raised by every setter that changes the value).
  std::vector<float>* Shared(const char* semantic, uint32_t floats, uint32_t** changes);

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> entries_;
};

class Effect {
 public:
  Effect(Device* device, const EffectSource& source, EffectPool* pool);
  ~Effect();
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  EffectHandle GetTechniqueByName(const char* name) const;
  EffectHandle GetParameterBySemantic(EffectHandle parent, const char* semantic) const;
  Result SetTechnique(EffectHandle technique);
  // Readies the technique: builds its program now, except on the software device, whose
  // programs wait for the draws that need them; answers Fail with the log in LastError().
  Result CompileTechnique(EffectHandle technique);
  // Builds every program the technique may draw with on this device now (a check that the
  // sources build); answers Fail with the log in LastError().
  Result BuildPrograms(EffectHandle technique);
  // 1 when the technique's program was built (or tried), so a pass does not build it.
  int IsTechniqueBuilt(EffectHandle technique) const;
  Result Begin(uint32_t* passes, uint32_t flags);
  Result BeginPass(uint32_t pass);
  Result CommitChanges();
  Result EndPass();
  Result End();
  // Before a draw in a pass: binds the technique's program that suits the device's states.
  void SuitStates();

  Result SetMatrix(EffectHandle h, const float* m16);
  Result SetMatrixArray(EffectHandle h, const float* m16s, uint32_t count);
  Result SetFloat(EffectHandle h, float v);
  Result SetFloatArray(EffectHandle h, const float* v, uint32_t count);
  Result SetVector(EffectHandle h, const float* v4);
  Result SetTexture(EffectHandle h, Texture* texture);
  // Reads back a value (floats) for tests and tools; answers the float count copied.
  uint32_t GetValue(EffectHandle h, float* out, uint32_t capacity) const;
  Texture* GetTexture(EffectHandle h) const;

  Result OnLostDevice();
  Result OnResetDevice();

  const std::string& LastError() const { return error_; }
  const char* Name() const { return source_.name; }
  // The device forgets a texture that is being deleted.
  void ForgetTexture(const void* texture);

 private:
  struct Param {
    EffectParamDesc desc;
    std::vector<float>* value;  // own or the pool's
    uint32_t* changes;          // own or the pool's
    std::vector<float> own;
    uint32_t ownChanges = 1;
    Texture* texture = nullptr;
    int unit = -1;
  };
  struct Program {
    uint32_t name = 0;
    std::vector<int> locations;  // per parameter
    std::vector<uint32_t> sent;  // per parameter: its change count when last sent, 0 never
    int switchLocation = -1;
  };
  enum Epilogue { kFull, kPlain, kPlainNeutral, kEpilogues };
  enum ProgramState { kProgramNone, kProgramNotBuilt, kProgramBuilt };
  struct Technique {
    int built = 0;
    ProgramState state[kEpilogues] = {};
    Program programs[kEpilogues];
  };

  Param* ParamFor(EffectHandle h);
  const Param* ParamFor(EffectHandle h) const;
  Result Set(EffectHandle h, ParamType type, const float* v, uint32_t floats);
  // Sends the values that changed since this program last had them (all of them when
  // another effect has used the program since).
  void Upload(Program& program);
  bool BuildProgram(const EffectTechniqueDesc& desc, Epilogue epilogue, Program* program);
  // Whether the technique has the epilogue's program, building it on first asking.
  bool HasProgram(Technique& t, Epilogue epilogue);
  // The program the device's states and the colour parameters' values ask for.
  Epilogue Wanted() const;
  bool Neutral() const;
  // Makes the current technique's program for the epilogue (or the next one along) the one
  // drawn with; false when none of them builds.
  bool Bind(Epilogue epilogue);
  void LeavePass();

  Device* device_;
  EffectSource source_;
  std::vector<Param> params_;
  std::vector<Technique> techniques_;
  bool hasNeutral_ = false;
  std::vector<size_t> zeroWhenNeutral_, whiteWhenNeutral_;  // parameter indices
  int current_ = -1;
  Program* bound_ = nullptr;  // in a pass
  Epilogue boundEpilogue_ = kFull;  // as last asked for (a program may fall back)
  int begun_ = 0;
  int inPass_ = 0;
  std::string error_;
};

}  // namespace host::gfx
