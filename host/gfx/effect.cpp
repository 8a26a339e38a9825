/*
 * Runs effects as GLSL programs: it stores parameter values, compiles a technique's programs on
 * demand and sends values to the program in use. Setters only write to storage and raise a change
 * count; Upload later compares that count with the one each program last received. A draw goes
 * through SetTechnique, Begin and BeginPass, which binds a program and uploads, then CommitChanges
 * for values set inside the pass, then EndPass and End. Values marked shared live in an
 * EffectPool, so the effects using that pool must not outlive it.
 */
#include "host/gfx/effect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/gfx/backend.h"
#include "host/gfx/device.h"

namespace host::gfx {
namespace {

// D3D conventions are mapped here once: depth 0..1 to GL's -1..1 and rows top first
// (every target is stored upside down for GL, so clip y is negated).
const char* const kVertexHeader = R"(
vec4 ks_clip(vec4 p) { return vec4(p.x, -p.y, 2.0 * p.z - p.w, p.w); }
)";

// Alpha test and fog of the fixed pipeline, driven by the device's render states.
const char* const kFragmentHeader = R"(
out vec4 ks_color;
uniform vec4 ks_alphaTest;  // enabled, reference 0..255, comparison
uniform vec4 ks_fogColor;
uniform float ks_fogEnable;
bool ks_compare(float a, float r, int f) {
  if (f == 1) return false;
  if (f == 2) return a < r;
  if (f == 3) return a == r;
  if (f == 4) return a <= r;
  if (f == 5) return a > r;
  if (f == 6) return a != r;
  if (f == 7) return a >= r;
  return true;
}
vec4 ks_finish(vec4 c, float fog) {
#ifndef KS_PLAIN_FINISH
  if (ks_alphaTest.x > 0.5 && !ks_compare(floor(c.a * 255.0 + 0.5), ks_alphaTest.y, int(ks_alphaTest.z))) discard;
  if (ks_fogEnable > 0.5) c.rgb = mix(ks_fogColor.rgb, c.rgb, clamp(fog, 0.0, 1.0));
#endif
  return c;
}
)";

// A single Matrix ignores the count, while a MatrixArray of 3 takes 48 floats. Textures take none,
// which leaves their value storage empty.
uint32_t FloatsOf(ParamType type, uint32_t count) {
  switch (type) {
    case ParamType::Matrix:
      return 16;
    case ParamType::MatrixArray:
      return 16 * count;
    case ParamType::Float:
      return count;
    case ParamType::Float2:
      return 2 * count;
    case ParamType::Float3:
      return 3 * count;
    case ParamType::Float4:
      return 4 * count;
    case ParamType::Texture:
      return 0;
  }
  return 0;
}

// GLSL wants the version line before anything else, and the defines must precede the stage header
// because the fragment header already tests KS_PLAIN_FINISH.
std::string Compose(const char* stageHeader, const std::string& defines, const char* body) {
  std::string text = "#version 330 core\n";
  text += defines;
  text += "\n";
  text += stageHeader;
  text += body;
  return text;
}

bool AnyNonZero(const std::vector<float>& v) {
  for (float f : v)
    if (f != 0.0f) return true;
  return false;
}

}  // namespace

struct EffectPool::Entry {
  std::string semantic;
  std::vector<float> value;
  // Starts at 1 so that it differs from a program's initial sent count of 0 and the first upload
  // sends the value.
  uint32_t changes = 1;
};

// Defined here, where Entry is a complete type, since destroying the unique_ptr elements needs its
// definition.
EffectPool::EffectPool() = default;
EffectPool::~EffectPool() = default;

// Entries are matched by semantic alone. Callers keep the returned pointers, which stay good as
// the pool grows because each entry is its own heap object.
std::vector<float>* EffectPool::Shared(const char* semantic, uint32_t floats, uint32_t** changes) {
  for (auto& e : entries_)
    if (e->semantic == semantic) {
      // A later effect may declare a longer array under the same semantic; the storage grows, with
      // zeros added, and never shrinks. The vector object itself stays put, so earlier effects'
      // pointers to it hold.
      if (e->value.size() < floats) e->value.resize(floats);
      *changes = &e->changes;
      return &e->value;
    }
  entries_.push_back(std::make_unique<Entry>(Entry{semantic, std::vector<float>(floats)}));
  *changes = &entries_.back()->changes;
  return &entries_.back()->value;
}

// The source record is copied but its strings and tables are only pointed to, so they must stay in
// place as long as the effect lives.
Effect::Effect(Device* device, const EffectSource& source, EffectPool* pool)
    : device_(device),
      source_(source),
      techniques_(source.techniqueCount),
      hasNeutral_(source.fragment && std::strstr(source.fragment, "KS_NEUTRAL")) {
  int unit = 0;
  // Sized once and not resized again: p.value and p.changes may point into the elements
  // themselves, and a reallocation would leave them dangling.
  params_.resize(source.paramCount);
  for (uint32_t i = 0; i < source.paramCount; ++i) {
    Param& p = params_[i];
    p.desc = source.params[i];
    uint32_t floats = FloatsOf(p.desc.type, p.desc.count ? p.desc.count : 1);
    if (p.desc.shared && pool) {
      p.value = pool->Shared(p.desc.semantic, floats, &p.changes);
    } else {
      p.own.resize(floats);
      p.value = &p.own;
      p.changes = &p.ownChanges;
    }
    // Units are numbered over the texture parameters only, in declaration order, so a texture, a
    // float and another texture give units 0, none and 1.
    if (p.desc.type == ParamType::Texture) p.unit = unit++;
    if (std::strcmp(p.desc.semantic, "ADDCOLOR") == 0) zeroWhenNeutral_.push_back(i);
    if (std::strncmp(p.desc.semantic, "EXTEXTURECOL", 12) == 0) whiteWhenNeutral_.push_back(i);
    // A pool value that already holds something nonzero is kept, so making another effect does not
    // reset what earlier ones set. At most 16 floats are copied: a three-matrix array gets its
    // first matrix from init and keeps zeros in the other two.
    if (p.desc.init && p.value->size() && !(p.desc.shared && pool && p.value != &p.own && AnyNonZero(*p.value))) {
      std::memcpy(p.value->data(), p.desc.init, std::min<size_t>(p.value->size(), 16) * sizeof(float));
      if (++*p.changes == 0) *p.changes = 1;
    }
  }
  device_->EffectMade(this);
}

Effect::~Effect() {
  // With the device gone its backend is gone from reach too, so nothing is released or
  // unregistered through it.
  if (!Device::Alive(device_)) return;
  Backend& backend = device_->GetBackend();
  for (Technique& technique : techniques_)
    for (Program& program : technique.programs) {
      if (!program.name) continue;
      // A later effect at this address must not pass for the program's last user.
      const void** user = backend.ProgramUser(program.name);
      if (user && *user == this) *user = nullptr;
      backend.DestroyProgram(program.name);
    }
  device_->EffectGone(this);
}

// Handles are the index plus one, which leaves 0 for "not found"; a null name also ends there.
EffectHandle Effect::GetTechniqueByName(const char* name) const {
  for (uint32_t i = 0; i < source_.techniqueCount; ++i)
    if (name && std::strcmp(source_.techniques[i].name, name) == 0) return i + 1;
  return 0;
}

// The parent handle is ignored, and the first parameter with the semantic wins when several share
// it.
EffectHandle Effect::GetParameterBySemantic(EffectHandle, const char* semantic) const {
  if (!semantic || !*semantic) return 0;
  for (size_t i = 0; i < params_.size(); ++i)
    if (std::strcmp(params_[i].desc.semantic, semantic) == 0) return i + 1;
  return 0;
}

// Only records the choice; compiling and binding wait for BeginPass.
Result Effect::SetTechnique(EffectHandle technique) {
  if (technique == 0 || technique > techniques_.size()) return Result::InvalidCall;
  current_ = int(technique - 1);
  return Result::Ok;
}

bool Effect::BuildProgram(const EffectTechniqueDesc& desc, Epilogue epilogue, Program* program) {
  Backend& backend = device_->GetBackend();
  std::string defines;
  if (epilogue != kFull) {
    char fixed[96];
    // The one-decimal format always writes a point, so a switch value of 1 becomes 1.0, a float
    // literal in GLSL.
    std::snprintf(fixed, sizeof fixed, "#define KS_PLAIN_FINISH 1\n#define KS_SWITCH_VALUE %.1f\n", desc.switchValue);
    defines = desc.switchUniform ? fixed : "#define KS_PLAIN_FINISH 1\n";
    if (epilogue == kPlainNeutral) defines += "#define KS_NEUTRAL 1\n";
  }
  if (desc.defines) defines += desc.defines;
  program->name = backend.CompileProgram(Compose(kVertexHeader, defines, source_.vertex),
                                         Compose(kFragmentHeader, defines, source_.fragment), &error_);
  if (!program->name) return false;
  // Sampler units are set on the program in use, so it must be current before the loop. They stay
  // with the program, which is why Upload only binds textures.
  backend.UseProgram(program->name);
  program->locations.resize(params_.size());
  // Zero never equals a live change count, so the first upload sends each value the program has a
  // location for.
  program->sent.assign(params_.size(), 0);
  for (size_t i = 0; i < params_.size(); ++i) {
    program->locations[i] = backend.UniformLocation(program->name, params_[i].desc.uniform);
    if (params_[i].unit >= 0) backend.SetSamplerUnit(program->locations[i], params_[i].unit);
  }
  return true;
}

Result Effect::CompileTechnique(EffectHandle technique) {
  if (technique == 0 || technique > techniques_.size()) return Result::InvalidCall;
  Technique& t = techniques_[technique - 1];
  // A repeated call answers from the recorded state, so a failed full program is reported again
  // without another compile.
  if (t.built) return t.state[kFull] != kProgramNone ? Result::Ok : Result::Fail;
  t.built = 1;
  device_->ProgramBuilt();
  const bool software = device_->IsSoftware();
  t.state[kFull] = kProgramNotBuilt;
  // On a hardware device the plain states stay at kProgramNone, so Bind falls through to the full
  // program.
  t.state[kPlain] = software ? kProgramNotBuilt : kProgramNone;
  t.state[kPlainNeutral] = software && hasNeutral_ ? kProgramNotBuilt : kProgramNone;
  // The software device draws with the plain programs nearly always: its full program waits
  // until a draw needs it (each program it builds stays resident).
  if (software) return Result::Ok;
  return HasProgram(t, kFull) ? Result::Ok : Result::Fail;
}

Result Effect::BuildPrograms(EffectHandle technique) {
  const Result r = CompileTechnique(technique);
  if (!Succeeded(r)) return r;
  Technique& t = techniques_[technique - 1];
  // Programs marked kProgramNone are passed over, so on a hardware device this loop has nothing
  // left to build.
  for (Epilogue epilogue : {kFull, kPlain, kPlainNeutral})
    if (t.state[epilogue] == kProgramNotBuilt && !HasProgram(t, epilogue)) return Result::Fail;
  return Result::Ok;
}

// An invalid handle also answers 1, as there is nothing a caller could build for it.
int Effect::IsTechniqueBuilt(EffectHandle technique) const {
  return technique == 0 || technique > techniques_.size() || techniques_[technique - 1].built;
}

Result Effect::Begin(uint32_t* passes, uint32_t) {
  if (current_ < 0 || begun_) return Result::InvalidCall;
  begun_ = 1;
  if (passes) *passes = 1;
  return Result::Ok;
}

Result Effect::BeginPass(uint32_t pass) {
  if (!begun_ || inPass_ || pass != 0) return Result::InvalidCall;
  Result r = CompileTechnique(EffectHandle(current_ + 1));
  if (!Succeeded(r)) return r;
  // The pass is marked as entered only after binding works, so a failed BeginPass leaves
  // CommitChanges and EndPass refusing calls.
  if (!Bind(Wanted())) return Result::Fail;
  inPass_ = 1;
  device_->EffectInPass(this);
  return Result::Ok;
}

// Tries a build once: the state moves from kProgramNotBuilt to built or none and stays there, so a
// broken source is not compiled at each draw. The technique must be an element of techniques_, as
// its index is worked out from its address.
bool Effect::HasProgram(Technique& t, Epilogue epilogue) {
  ProgramState& state = t.state[epilogue];
  if (state == kProgramNotBuilt) {
    const size_t index = size_t(&t - techniques_.data());
    const EffectTechniqueDesc& desc = source_.techniques[index];
    Program& program = t.programs[epilogue];
    state = BuildProgram(desc, epilogue, &program) ? kProgramBuilt : kProgramNone;
    if (epilogue != kFull) {
      device_->PlainProgramBuilt();  // without it the next program along draws
    } else if (state == kProgramNone) {
      std::fprintf(stderr, "effect %s, technique %s: %s\n", source_.name, desc.name, error_.c_str());
    } else if (desc.switchUniform) {
      // Looked up for the full program only. Plain programs have the value compiled in and keep
      // location -1, so Bind sends them no switch.
      program.switchLocation = device_->GetBackend().UniformLocation(program.name, desc.switchUniform);
    }
  }
  return state == kProgramBuilt;
}

// Looks at the first three floats only, so a white colour with alpha 0.5 still counts as neutral.
// These parameters need at least three floats each; with none listed the answer is true.
bool Effect::Neutral() const {
  for (size_t i : zeroWhenNeutral_) {
    const float* v = params_[i].value->data();
    if (v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f) return false;
  }
  for (size_t i : whiteWhenNeutral_) {
    const float* v = params_[i].value->data();
    if (v[0] != 1.0f || v[1] != 1.0f || v[2] != 1.0f) return false;
  }
  return true;
}

Effect::Epilogue Effect::Wanted() const {
  if (device_->EpilogueMatters()) return kFull;
  return hasNeutral_ && Neutral() ? kPlainNeutral : kPlain;
}

bool Effect::Bind(Epilogue epilogue) {
  Technique& t = techniques_[current_];
  // Stores the request, not the program found. If a fallback were stored here, SuitStates would
  // see a mismatch before every draw and bind again each time.
  boundEpilogue_ = epilogue;
  // The checks run in this order so that one request can fall twice: kPlainNeutral to kPlain, then
  // kPlain to kFull.
  if (epilogue == kPlainNeutral && !HasProgram(t, kPlainNeutral)) epilogue = kPlain;
  if (epilogue == kPlain && !HasProgram(t, kPlain)) epilogue = kFull;
  if (epilogue == kFull && !HasProgram(t, kFull)) return false;  // the last program stays
  Program& program = t.programs[epilogue];
  bound_ = &program;
  Backend& backend = device_->GetBackend();
  backend.UseProgram(program.name);
  Upload(program);
  // Sent at every bind because techniques sharing a program may each want a different value.
  if (program.switchLocation >= 0)
    backend.SetUniform(program.switchLocation, ParamType::Float, 1, &source_.techniques[current_].switchValue);
  return true;
}

// Does nothing while the wanted epilogue is unchanged. A switch goes through Bind, whose upload
// also carries values set since the last CommitChanges.
void Effect::SuitStates() {
  if (!inPass_ || !bound_) return;
  const Epilogue wanted = Wanted();
  if (wanted != boundEpilogue_) Bind(wanted);
}

Result Effect::CommitChanges() {
  if (!inPass_) return Result::InvalidCall;
  // bound_ is set whenever inPass_ is, since BeginPass raises the flag only after a successful
  // Bind.
  Upload(*bound_);
  return Result::Ok;
}

Result Effect::EndPass() {
  if (!inPass_) return Result::InvalidCall;
  LeavePass();
  return Result::Ok;
}

// Also closes a pass left open without EndPass.
Result Effect::End() {
  if (!begun_) return Result::InvalidCall;
  begun_ = 0;
  LeavePass();
  return Result::Ok;
}

void Effect::LeavePass() {
  inPass_ = 0;
  bound_ = nullptr;
  // Another effect may have entered a pass since; its registration must survive this one's
  // leaving.
  if (device_->EffectInPass() == this) device_->EffectInPass(nullptr);
}

void Effect::Upload(Program& program) {
  Backend& backend = device_->GetBackend();
  const void** user = backend.ProgramUser(program.name);
  // The sent counts describe what this effect last wrote. Once another effect has used the program
  // its uniforms hold other values, so the counts can't be relied on and everything goes again.
  const bool all = !user || *user != this;
  if (user) *user = this;
  for (size_t i = 0; i < params_.size(); ++i) {
    const Param& p = params_[i];
    int location = program.locations[i];
    if (location < 0) continue;
    if (p.desc.type == ParamType::Texture) {
      // Bound on every upload without a change count, because texture units are shared by all
      // programs and may hold another effect's texture by now.
      backend.BindTexture(p.unit, p.texture ? p.texture->DeviceName() : 0, uint8_t(p.desc.sampler));
    } else if (all || program.sent[i] != *p.changes) {
      backend.SetUniform(location, p.desc.type, p.desc.count ? p.desc.count : 1, p.value->data());
      program.sent[i] = *p.changes;
    }
  }
}

Effect::Param* Effect::ParamFor(EffectHandle h) { return h && h <= params_.size() ? &params_[h - 1] : nullptr; }
const Effect::Param* Effect::ParamFor(EffectHandle h) const {
  return h && h <= params_.size() ? &params_[h - 1] : nullptr;
}

// Only matrix data is checked against the declared type; other floats go into any non-texture
// parameter. SetVector on a Float3 stores three floats, and SetFloat on a matrix changes only its
// first element.
Result Effect::Set(EffectHandle h, ParamType type, const float* v, uint32_t floats) {
  Param* p = ParamFor(h);
  if (!p || !v || p->desc.type == ParamType::Texture) return Result::InvalidCall;
  if (type == ParamType::Matrix && p->desc.type != ParamType::Matrix && p->desc.type != ParamType::MatrixArray)
    return Result::InvalidCall;
  // Extra input is dropped and short input leaves the tail as it was: five matrices given to a
  // three-matrix array store 48 of the 80 floats.
  uint32_t n = floats < p->value->size() ? floats : uint32_t(p->value->size());
  // The comparison is by bytes, so setting an equal value again costs no upload, while going from
  // 0.0 to -0.0 counts as a change.
  if (std::memcmp(p->value->data(), v, n * sizeof(float)) != 0) {
    std::memcpy(p->value->data(), v, n * sizeof(float));
    if (++*p->changes == 0) *p->changes = 1;  // 0 stays "never sent"
  }
  return Result::Ok;
}

Result Effect::SetMatrix(EffectHandle h, const float* m16) { return Set(h, ParamType::Matrix, m16, 16); }
Result Effect::SetMatrixArray(EffectHandle h, const float* m16s, uint32_t count) {
  return Set(h, ParamType::Matrix, m16s, 16 * count);
}
Result Effect::SetFloat(EffectHandle h, float v) { return Set(h, ParamType::Float, &v, 1); }
Result Effect::SetFloatArray(EffectHandle h, const float* v, uint32_t count) {
  return Set(h, ParamType::Float, v, count);
}
Result Effect::SetVector(EffectHandle h, const float* v4) { return Set(h, ParamType::Float4, v4, 4); }

// Keeps a plain pointer without owning the texture; ForgetTexture has to clear it before the
// texture goes away. The next Upload binds it.
Result Effect::SetTexture(EffectHandle h, Texture* texture) {
  Param* p = ParamFor(h);
  if (!p || p->desc.type != ParamType::Texture) return Result::InvalidCall;
  p->texture = texture;
  return Result::Ok;
}

// Answers the number of floats copied, cut to the capacity; 0 covers a bad handle, a null buffer
// and a texture parameter.
uint32_t Effect::GetValue(EffectHandle h, float* out, uint32_t capacity) const {
  const Param* p = ParamFor(h);
  if (!p || !out || p->desc.type == ParamType::Texture) return 0;
  uint32_t n = capacity < p->value->size() ? capacity : uint32_t(p->value->size());
  std::memcpy(out, p->value->data(), n * sizeof(float));
  return n;
}

Texture* Effect::GetTexture(EffectHandle h) const {
  const Param* p = ParamFor(h);
  return p ? p->texture : nullptr;
}

Result Effect::OnLostDevice() { return Result::Ok; }
Result Effect::OnResetDevice() { return Result::Ok; }

// Compares addresses only and never reads through the pointer. All parameters are checked, since
// one texture may be set on several.
void Effect::ForgetTexture(const void* texture) {
  for (Param& p : params_)
    if (p.texture == texture) p.texture = nullptr;
}

}  // namespace host::gfx
