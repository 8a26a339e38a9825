// Battle objects stepped headless on kit scripts. The test works in its own temporary
// folder (reports write their log there), every report is recorded instead of shown, and
// the object manager's counters and the shared script values start from zero.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "engine/core/test/temp_folder.h"
#include "tools/kit/ksscript.h"

// A battle object that logs what its script makes it do: command 52 writes a mark
// ("m<n>"), the events of loggedEvents are logged ("e<n>"), and so is the end of the
// action ("end"). Operands of kind 1 read values[value].
class TraceObject : public OBJ_CBase {
 public:
  int32_t ReadOperand(uint32_t kind, int32_t value) override;
  int RaiseEvent(int id) override;
  void EndAction() override;
  void Command52(uint32_t mark) override;

  void Note(const std::string& item);

  int32_t values[16] = {};
  uint64_t loggedEvents = uint64_t(1) << 8;
  std::string log;
};

// A loaded script that owns its file's bytes.
struct LoadedScript {
  kit::Bytes bytes;
  KSScript script;
};

class ScriptTest : public TempFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the file and its script object; the script lives as long as the test.
  const KSScript* Load(const kit::ScriptBuilder& builder);
  const KSScript* LoadBytes(const kit::Bytes& bytes);
  // Binds the object to the script and requests its first action, as creation does.
  void Start(OBJ_CBase& object, const KSScript* script, const char* action);
  // Steps n frames; one token per step: the cell shown afterwards, preceded by what was
  // logged during the step ("m1,e8:b").
  std::string Steps(TraceObject& object, int n);

  std::vector<std::string> reports;
  std::vector<std::unique_ptr<LoadedScript>> scripts;
  // Why the last loaded file was refused (empty when it was built).
  VX_String128 refusal;

 private:
  char previous_[4096] = {};
};

// A 32-byte name from a literal.
VX_String32 Name(const char* text);
