// The command-set interface every UI screen, the battle HUD and the persistent layer
// derive from: Execute dispatches one script command to its operation, UpdateKind runs an
// object's per-kind logic, Draw emits it, and the 228 common commands (opcodes 0 to 227)
// are virtual operations a set may override; a set adds its own commands from 228 and
// hands the rest to ExecuteCommon. The manager sets the current object before each call.
#pragma once
#include <cstdint>

#include "game/ui/etc_object.h"
#include "game/ui/etc_script_file.h"

#define ETC_PARAMS_0
#define ETC_PARAMS_1 int32_t a0
#define ETC_PARAMS_2 int32_t a0, int32_t a1
#define ETC_PARAMS_3 int32_t a0, int32_t a1, int32_t a2
#define ETC_PARAMS_4 int32_t a0, int32_t a1, int32_t a2, int32_t a3
#define ETC_PARAMS_5 int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4
#define ETC_PARAMS_6 int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5
#define ETC_PARAMS_7 int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6

// The first n command words as signed arguments, for a dispatch over `args`.
#define ETC_ARGS_0
#define ETC_ARGS_1 int32_t(args[0])
#define ETC_ARGS_2 ETC_ARGS_1, int32_t(args[1])
#define ETC_ARGS_3 ETC_ARGS_2, int32_t(args[2])
#define ETC_ARGS_4 ETC_ARGS_3, int32_t(args[3])
#define ETC_ARGS_5 ETC_ARGS_4, int32_t(args[4])
#define ETC_ARGS_6 ETC_ARGS_5, int32_t(args[5])
#define ETC_ARGS_7 ETC_ARGS_6, int32_t(args[6])

// A command set's Execute is a switch on the opcode over its table file, with
// ETC_COMMAND defined as this case: the operation with its leading words, answering 1.
#define ETC_DISPATCH_CASE(op, name, n) \
  case op:                             \
    name(ETC_ARGS_##n);                \
    return 1;

class GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kCommonCommands = 228;
  // Commands one object may run in one frame before its script counts as hung.
  static constexpr uint32_t kMaxCommandsPerFrame = 4096;

  virtual ~GAME_CETCObjectBase() = default;
  // Runs command `opcode` with its words; 1 when the set knows the opcode, else 0.
  virtual int Execute(uint32_t opcode, const uint32_t* args) = 0;
  virtual void UpdateKind() = 0;
  virtual void Draw() = 0;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/etc_common_commands.def"
#undef ETC_COMMAND

  // One script frame of the current object.
  void RunScript();

  GAME_CETCObjParam* currentObject = nullptr;

 protected:
  // The common commands' dispatch: 1 for opcodes 0 to 227, else 0.
  int ExecuteCommon(uint32_t opcode, const uint32_t* args);
};

// A warning about a malformed script; the first few of each layer update are logged.
void ETC_Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
