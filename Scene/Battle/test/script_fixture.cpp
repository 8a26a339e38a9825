/*
 * Runs scripts on a traced object and turns what happens into short strings that tests can
 * compare. Load and LoadBytes build a script from bytes, Start binds it to an object and asks for
 * an action, and Steps advances it while the overrides of TraceObject write to its log. Message
 * boxes are collected in reports instead of being shown. SetUp must run first, as it resets state
 * shared by the whole process.
 */
#include "Scene/Battle/test/script_fixture.h"

#include <unistd.h>

#include <memory>

#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "host/app/window.h"

int32_t TraceObject::ReadOperand(uint32_t kind, int32_t value) {
  if (kind == 1 && value >= 0 && value < 16) return values[value];
  return OBJ_CBase::ReadOperand(kind, value);
}

// The range check keeps the shift valid. The note is written before the base class acts, so
// anything logged as a result follows it.
int TraceObject::RaiseEvent(int id) {
  if (id >= 0 && id < 64 && (loggedEvents >> id & 1)) Note("e" + std::to_string(id));
  return OBJ_CBase::RaiseEvent(id);
}

void TraceObject::EndAction() {
  Note("end");
  OBJ_CBase::EndAction();
}

void TraceObject::Command52(uint32_t mark) { Note("m" + std::to_string(mark)); }

void TraceObject::Note(const std::string& item) {
  if (!log.empty()) log += ',';
  log += item;
}

void ScriptTest::SetUp() {
  TempFolderTest::SetUp();
  ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
  ASSERT_EQ(chdir(root_.c_str()), 0);
  host::SelectBackend(host::Backend::Null);
  host::SetMessageBoxHook([this](const char* text, const char*) { reports.push_back(text); });
  VX_SetMainThread();
  VX_ResetErrorLog();
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // Rebuilt in place, so the singleton keeps its address but none of an earlier test's objects.
  std::destroy_at(manager);
  std::construct_at(manager);
  // As a fresh process has them: a test before (one process runs them all when started
  // without a suite) may have written global work values, which a local battle keeps.
  OBJ_GetSharedValues() = OBJ_SharedValues();
}

void ScriptTest::TearDown() {
  // The hook captures this fixture, so it must go before the fixture does.
  host::SetMessageBoxHook(nullptr);
  ASSERT_EQ(chdir(previous_), 0);
  TempFolderTest::TearDown();
}

const KSScript* ScriptTest::Load(const kit::ScriptBuilder& builder) { return LoadBytes(builder.Build()); }

const KSScript* ScriptTest::LoadBytes(const kit::Bytes& bytes) {
  // Each entry is allocated separately and keeps its own bytes, so returned scripts stay valid as
  // the vector grows.
  scripts.push_back(std::make_unique<LoadedScript>());
  LoadedScript& loaded = *scripts.back();
  loaded.bytes = bytes;
  loaded.script.Build(loaded.bytes.data(), static_cast<uint32_t>(loaded.bytes.size()), &refusal);
  return &loaded.script;
}

void ScriptTest::Start(OBJ_CBase& object, const KSScript* script, const char* action) {
  object.InitScript(script);
  object.Command21(Name(action));
}

std::string ScriptTest::Steps(TraceObject& object, int n) {
  std::string trace;
  for (int i = 0; i < n; ++i) {
    // Drops whatever was logged before the step, including during Start.
    object.log.clear();
    object.ScriptStep();
    if (i > 0) trace += ' ';
    if (!object.log.empty()) trace += object.log + ':';
    trace += object.currentSpriteName.c_str();
  }
  return trace;
}

VX_String32 Name(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}
