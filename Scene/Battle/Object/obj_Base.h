// The battle object: every fighter, projectile, effect and companion of a battle. It runs
// its compiled script (KSScript) frame by frame: InitScript binds it to a script, requests
// (RequestAction and friends) choose the action, and each ScriptStep plays one frame of
// it. Every script command reaches one virtual handler, CommandNNNN, declared from the
// command table (obj_CommandTable.def); the base handlers either do nothing or are the
// flow commands of obj_CommandFlow.cpp, and derived classes override them.
//
// The record below is grouped as the battle object's record is; groups not listed yet
// are added in their place. The interpreter state is one group of its own.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandTable.h"
#include "engine/core/name_buffer.h"

class KSScript;
class OBJ_CBase;

// A counted link to a battle object: while a slot holds an object, that object's reference
// count is one higher, so the pool never reuses it. Only AssignObjectRef and
// ReleaseObjectRef write a slot; slots are never copied.
class OBJ_CRef {
 public:
  OBJ_CRef() = default;
  OBJ_CRef(const OBJ_CRef&) = delete;
  OBJ_CRef& operator=(const OBJ_CRef&) = delete;

  OBJ_CBase* Get() const { return object_; }
  OBJ_CBase* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  friend void AssignObjectRef(OBJ_CRef& slot, OBJ_CBase* object);
  friend void ReleaseObjectRef(OBJ_CRef& slot);
  OBJ_CBase* object_ = nullptr;
};

// Drops the slot's object (count − 1), then holds the new one (count + 1) when not null.
void AssignObjectRef(OBJ_CRef& slot, OBJ_CBase* object);
// Drops the slot's object, if any.
void ReleaseObjectRef(OBJ_CRef& slot);

// What an event does when it is raised: run a bound block, request an action or a label.
struct OBJ_EventSlot {
  const uint8_t* block = nullptr;  // the InterruptBegin command of the bound block
  VX_String32 stateName;           // action requested on the event (empty: none)
  uint16_t label = 0xFFFF;         // label requested on the event (0xFFFF: none)
  uint32_t spare = 0;
  int32_t param1 = 0;  // command 30
  int32_t param2 = 0;  // command 31
};

// An action or label request; the object holds the pending one and a copy of the last
// named one applied.
struct OBJ_ActionRequest {
  VX_String32 name;    // empty for a label request
  uint32_t flags = 0;  // 0x40000 forced; the other bits belong to the fighter logic
  int32_t label = -1;  // low 16 bits used; -1 none
  int32_t priority = 0;
  int32_t extra = -1;

  void Clear() { *this = OBJ_ActionRequest(); }
};

class OBJ_CBase {
 public:
  static constexpr int kEventCount = 58;
  // The events the interpreter raises: entering, leaving and ending an action.
  static constexpr int kEventActionBegun = 0;
  static constexpr int kEventActionLeft = 1;
  static constexpr int kEventActionEnded = 8;
  static constexpr int kRegisterCount = 9;  // link registers 4 to 12

  // The ten link references, in record order.
  enum LinkIndex {
    kRotationParent,
    kPositionParent,
    kFacingParent,
    kAttackLink,
    kLifeLink,
    kStopParent,
    kAnchor,
    kScaleParent,
    kDrawParent,
    kBoxParent,
    kLinkCount
  };

  // Run flags (scriptFlags).
  static constexpr uint32_t kFrameHold = 0x1;      // the frame counter stands still
  static constexpr uint32_t kCellShown = 0x2;      // a cell began in the current run
  static constexpr uint32_t kBoundaryStop = 0x4;   // the run stopped at a frame boundary
  static constexpr uint32_t kJumpTaken = 0x8;      // a Goto was taken in the run
  static constexpr uint32_t kEndStop = 0x10;       // the run stopped at a state end or stop
  static constexpr uint32_t kEndRequested = 0x20;  // the action ends once its cell is up

  // RequestAction flags, and the mark of a forced request in the request record.
  static constexpr uint32_t kRequestForce = 1;
  static constexpr uint32_t kRequestIfDifferent = 2;
  static constexpr uint32_t kRequestIfNonePending = 8;
  static constexpr uint32_t kRequestLabel = 16;
  static constexpr uint32_t kRequestForcedMark = 0x40000;

  static constexpr int32_t kCellUntilChanged = 32767;

  OBJ_CBase() = default;
  virtual ~OBJ_CBase() = default;
  OBJ_CBase(const OBJ_CBase&) = delete;
  OBJ_CBase& operator=(const OBJ_CBase&) = delete;

  int32_t GetHealth() const { return health; }
  int32_t GetMaxHealth() const { return maxHealth; }
  // The push box in world units, y up, as the camera reads it.
  void GetPushRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
    *left = pushLeft, *top = pushTop, *right = pushRight, *bottom = pushBottom;
  }

  // Life-cycle operations that the interpreter calls.
  virtual void ChangeAction(const VX_String32& name);
  virtual void BeginSprite(const VX_String32& name, int16_t frames);
  virtual int RaiseEvent(int id);
  // The name an action lookup uses for a name beginning with "_"; the base answers empty.
  virtual VX_String32 RewriteActionName(const VX_String32& name);
  virtual void ActionBegin(const VX_String32& name);
  virtual void EndAction();
  virtual void CellBegin(const VX_String32& name, int32_t frames);
  virtual int32_t ReadOperand(uint32_t kind, int32_t value);

  // Lookups in the object's script (obj_KSScript.cpp).
  const uint8_t* SkipBlock(const uint8_t* command);
  const uint8_t* FindAction(const VX_String32& name, uint32_t zero = 0);
  const uint8_t* FindLabel(const uint8_t* from, uint32_t label);

  // The interpreter (obj_Interpreter.cpp): binding, frame step, runs and blocks.
  void InitScript(const KSScript* boundScript);
  void ScriptStep();
  const uint8_t* RunCommands(const uint8_t* from);
  const uint8_t* RunNested(const uint8_t* command, int depth);

  // Dispatch of one command to its handler (obj_Dispatch.cpp).
  int ExecuteCommand(const uint8_t* command);

  // Requests, action entry, events and functions (obj_Requests.cpp).
  int RequestAction(const VX_String32& name, uint32_t flags, uint32_t zero, int32_t label);
  int RequestActionIfDifferent(const VX_String32& name);
  int RequestActionForced(const VX_String32& name);
  int JumpToLabel(int32_t label);
  int ClearEvents();
  int RunEventBlock(const uint8_t* block);
  int CallFunction(const VX_String32& name);
  // The built-in per-object routines; none exist before the fighters do.
  int PrivateInterrupt(int) { return 0; }

  // Where the object is (obj_Geometry.cpp). Stand-ins until positions, attachment and
  // collision boxes exist: the world position is the object's own, the point kinds 0 and
  // 101 to 106 answer it and the box kinds none, and a fighter's centre is its standing one.
  int32_t GetWorldPosX() const { return posX; }
  int32_t GetWorldPosY() const { return posY; }
  int32_t GetCenterPosY() const;
  int GetReferencePoint(int8_t kind, int32_t* x, int32_t* y) const;
  // The facing (0 right, 1 left) of the root of the facing-parent chain.
  uint32_t GetRootFacing() const;

  // Operand values, related objects and the object's report (obj_Links.cpp).
  int32_t GetOperandValue(uint32_t kind, int32_t value);
  OBJ_CBase* GetControlObject(uint32_t selector);
  uint32_t Assert(const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

  // One handler per command id, in ascending id order.
#define KS_DECLARE_NONE(id, params) \
  virtual void Command##id(KS_MAP_TUPLE(KS_PARAM_TYPE, params)) {}
#define KS_DECLARE_BASE(id, params) virtual void Command##id(KS_MAP_TUPLE(KS_PARAM_TYPE, params));
#define KS_COMMAND(id, size, params, handler, ...) KS_DECLARE_##handler(id, params)
#include "Scene/Battle/Object/obj_CommandTable.def"
#undef KS_COMMAND
#undef KS_DECLARE_BASE
#undef KS_DECLARE_NONE

  // ----- identity -----
  uint32_t frameCount = 0;  // frames since creation
  int32_t poolState = 0;
  int32_t referenceCount = 0;
  uint32_t actionSerial = 0;
  uint32_t isFighter = 0;
  int32_t player = 0;

  // ----- flags and counters -----
  uint32_t actionFrame = 0;  // script frames run in the current action

  // ----- geometry: counted links -----
  OBJ_CRef owner;
  OBJ_CRef parent;
  OBJ_CRef opponent;
  OBJ_CRef links[kLinkCount];
  OBJ_CRef lastCreated;                    // object register 1
  OBJ_CRef linkRegisters[kRegisterCount];  // object registers 4 to 12

  // ----- movement -----
  uint32_t facing = 0;  // 0 right, 1 left
  int32_t posX = 0, posY = 0;
  int32_t savedVelocityX = 0;  // the copy of the x velocity command 1017 keeps
  // The push box the camera reads; set directly until the boxes of the cells exist.
  int32_t pushLeft = 0, pushTop = 0, pushRight = 0, pushBottom = 0;

  // ----- attack -----
  OBJ_CRef lockPartner;    // the other party of a grab
  OBJ_CRef lastHitTarget;  // the object this one's attack hit last
  OBJ_CRef lastAttacker;   // the attacker of the received attack
  int32_t health = 0;
  int32_t maxHealth = 0;

  // ----- interpreter: script position, cell timing, events, requests -----
  uint32_t scriptFlags = 0;
  const uint8_t* jumpTarget = nullptr;
  const KSScript* script = nullptr;
  const uint8_t* codeStart = nullptr;
  const uint8_t* resumeCommand = nullptr;  // where the next run starts
  const uint8_t* actionStart = nullptr;    // the current action's state-begin command
  int32_t spriteFrame = 0;                 // frames counted in the current cell, 0..32766
  int32_t cellFrames = 0;                  // the frame count the current cell began with
  int32_t spriteDuration = 0;              // frames the cell lasts; 32767 until changed
  int32_t spriteCount = 0;                 // cells begun since the action was entered
  VX_String32 currentSpriteName;
  OBJ_EventSlot eventSlots[kEventCount];
  const uint8_t* issuedCommand = nullptr;  // the command being dispatched by this object
  VX_String32 prevActionName;
  VX_String32 actionName;
  OBJ_CRef redirectObject;  // while set, commands run on it (all but 35)
  int32_t condition = 0;
  uint32_t scriptHold = 0;  // while non-zero no cell ends and the frame counter stands
  OBJ_ActionRequest pendingRequest;
  OBJ_ActionRequest lastRequest;

 private:
  // Bounds of a run (obj_Interpreter.cpp): the run goes on while nothing ended it; a
  // command counted past the budget, nesting past the limit or a position outside the
  // code end it with a report.
  bool ContinueRun(const uint8_t* command);
  // Ends the current run: every loop of it returns at once. Reports the message unless
  // the run has reported already.
  void EndRun(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A block body from first to end at the given depth; answers where it stopped.
  const uint8_t* RunBody(const uint8_t* first, const uint8_t* end, int depth);
  // A conditional block (4 or 54) and the else block after it; answers where it stopped.
  const uint8_t* RunConditional(const uint8_t* command, int depth);
  // A block of an event or a function, run once from first up to stop (the end of an event
  // block) or up to the function-end command (stop null).
  void RunOutOfLine(const uint8_t* first, const uint8_t* stop, const char* what);
  // The id of the command at a position of the code.
  uint32_t CommandId(const uint8_t* command) const { return KS_ReadU32(command); }
  // Its size; an unknown id ends the run and answers 0.
  uint32_t CommandSize(const uint8_t* command) {
    const uint32_t size = KS_CommandSize(CommandId(command));
    if (size == 0) EndOnUnknownCommand(command);
    return size;
  }
  void EndOnUnknownCommand(const uint8_t* command);
};
