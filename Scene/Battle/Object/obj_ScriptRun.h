// The bounds of one script run, shared by the interpreter's files. A run starts when code
// outside the interpreter enters it (a script step, a hook, an event raised by other
// code) and lasts until that entry returns, whichever objects it reaches through
// redirects. It ends early, with one report, when it executes more than kMaxCommands
// commands, nests deeper than kMaxNesting interpreter calls or kMaxCalls function calls,
// or meets a fault of the script; every loop of the run then returns at once.
//
// The state is reset whenever a run starts, so nothing of it outlives the run.
#pragma once
struct OBJ_ScriptRun {
  static constexpr int kMaxCommands = 10000;
  static constexpr int kMaxCalls = 32;
  static constexpr int kMaxNesting = 256;

  int nesting = 0;
  int calls = 0;
  int commands = 0;
  bool ended = false;
  bool reported = false;
};

// The one run state of the battle (the battle runs on one thread).
inline OBJ_ScriptRun g_scriptRun;
inline OBJ_ScriptRun& KS_ScriptRun() { return g_scriptRun; }

// Held by every interpreter operation; the outermost one starts a run.
class OBJ_ScriptRunScope {
 public:
  OBJ_ScriptRunScope() {
    OBJ_ScriptRun& run = KS_ScriptRun();
    if (run.nesting++ == 0) run = OBJ_ScriptRun{1, 0, 0, false, false};
  }
  ~OBJ_ScriptRunScope() { --KS_ScriptRun().nesting; }
  OBJ_ScriptRunScope(const OBJ_ScriptRunScope&) = delete;
  OBJ_ScriptRunScope& operator=(const OBJ_ScriptRunScope&) = delete;
};

inline bool KS_RunEnded() { return KS_ScriptRun().ended; }

// The interpreter's source assertion: reported through KS_Assert under the interpreter's
// source path, and counted as the run's report.
void KS_ScriptAssert(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The source path every interpreter report names.
inline constexpr const char* kScriptSourcePath = "Scene/Battle/Object/obj_KSScript";
