// The frame step and the runs of commands: cells, frame boundaries, conditional and else
// blocks, jumps, and the bounds every run keeps.
#include <cstdarg>
#include <cstdio>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/Object/obj_ScriptRun.h"
#include "game/framework/shared_services.h"

namespace {

// Stands for the id of a position outside the code, so ScriptStep can compare ids without reading
// there.
constexpr uint32_t kNoCommand = 0xFFFFFFFFu;
constexpr int32_t kFrameCounterMax = 32766;

bool IsFrameBoundary(uint32_t id) {
  return id == ks_cmd::kStateBegin || id == ks_cmd::kCellBegin || id == ks_cmd::kBoundary;
}

}  // namespace

// Formats into a fixed buffer, which cuts off longer text, and passes the result on through "%s"
// so that a percent sign in it is not taken as a format. Setting reported keeps EndRun from adding
// a second message.
void KS_ScriptAssert(int line, const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  g_scriptRun.reported = true;
  KS_Assert(kScriptSourcePath, line, "%s", message);
}

// Runs before every command, so the common case stays in the caller's loop.
inline bool OBJ_CBase::ContinueRun(const uint8_t* command) {
  if (g_scriptRun.ended) return false;
  // The quick path counts the command and goes on. If any bound fails, EndRunAtBound repeats the
  // tests to find out which one.
  if (g_scriptRun.nesting <= OBJ_ScriptRun::kMaxNesting && script && script->Contains(command) &&
      g_scriptRun.commands < OBJ_ScriptRun::kMaxCommands) {
    ++g_scriptRun.commands;
    return true;
  }
  return EndRunAtBound(command);
}

// The order of the tests decides which message is given. When the count already equals
// kMaxCommands, the increment here takes it one past the limit, so exactly kMaxCommands commands
// may run.
bool OBJ_CBase::EndRunAtBound(const uint8_t* command) {
  if (g_scriptRun.nesting > OBJ_ScriptRun::kMaxNesting)
    EndRun("Script blocks, functions and events are nested more than %d deep.", OBJ_ScriptRun::kMaxNesting);
  else if (!script || !script->Contains(command))
    EndRun("The script runs past the end of its file.");
  else if (++g_scriptRun.commands > OBJ_ScriptRun::kMaxCommands)
    EndRun("More than %d commands ran in one step: the script loops without a cell.", OBJ_ScriptRun::kMaxCommands);
  return !g_scriptRun.ended;
}

// Only the first call has an effect. The ended flag is set even when the message is held back,
// since the callers watch that flag to unwind.
void OBJ_CBase::EndRun(const char* format, ...) {
  if (g_scriptRun.ended) return;
  g_scriptRun.ended = true;
  if (g_scriptRun.reported) return;
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Assert(kScriptSourcePath, __LINE__, "%s", message);
}

void OBJ_CBase::EndOnUnknownCommand(const uint8_t* command) {
  EndRun("0x%04xは登録されていないコマンドIDです。", CommandId(command));
}

// Puts the object at the start of the code with no request, jump or event pending. A null script
// is accepted and leaves every position null, which ScriptStep treats as idle.
void OBJ_CBase::InitScript(const KSScript* boundScript) {
  scriptFlags = 0;
  jumpTarget = nullptr;
  script = boundScript;
  pendingRequest.Clear();
  codeStart = resumeCommand = boundScript ? boundScript->codeStart : nullptr;
  // Positions into a script bound before are dropped with it.
  actionStart = issuedCommand = nullptr;
  spriteFrame = spriteDuration = spriteCount = 0;
  ReleaseObjectRef(redirectObject);
  scriptHold = 0;
  ClearEvents();
}

void OBJ_CBase::BeginSprite(const VX_String32& name, int16_t frames) {
  // This flag makes the run stop at the next boundary, so one step shows one cell.
  scriptFlags |= kCellShown;
  ++spriteCount;
  cellFrames = spriteDuration = frames;
  spriteFrame = 0;
  currentSpriteName = name;
}

// Raises the end event if the action is over, advances the cell's frame counter, then starts a
// requested action, else a requested label, else continues once the cell has run out.
void OBJ_CBase::ScriptStep() {
  if (!script || !script->IsBuilt()) return;  // no script, or a refused one: idle
  OBJ_ScriptRunScope scope;
  auto idAt = [this](const uint8_t* p) { return script->Contains(p) ? CommandId(p) : kNoCommand; };

  const uint32_t c = idAt(resumeCommand);
  if (c == ks_cmd::kStateEnd || c == ks_cmd::kStop || (scriptFlags & kEndRequested)) {
    // The counter has not advanced yet, hence the + 1: a last cell of 5 frames ends when
    // spriteFrame is 4.
    if (spriteFrame + 1 >= spriteDuration && scriptHold == 0 && spriteDuration != kCellUntilChanged) {
      RaiseEvent(kEventActionEnded);
      if (KS_RunEnded()) return;
      Command1();
      if (KS_RunEnded()) return;
    }
  }
  if (!(scriptFlags & kFrameHold) && scriptHold == 0) {
    const int32_t next = spriteFrame + 1;
    spriteFrame = next > kFrameCounterMax ? kFrameCounterMax : next < 0 ? 0 : next;
  }
  // Read again because the end event or Command1 may have moved resumeCommand since the first
  // read.
  const uint32_t c2 = idAt(resumeCommand);

  // A named action wins over a label, and neither waits for the current cell to finish.
  if (pendingRequest.name.text[0]) {
    // A missing action is reported by the lookup; the object then stays where it was.
    const uint8_t* start = FindAction(pendingRequest.name);
    lastRequest = pendingRequest;
    moveInputFlags = pendingRequest.flags;  // the flags the request carries become the action's
    // Cleared before the run, so a request made by the new action's first commands survives for
    // the next step. A missing action uses up its request as well.
    pendingRequest.Clear();
    if (start) resumeCommand = RunCommands(start);
    return;
  }
  // A label of -1 means none. The search starts at actionStart, so a label is looked for within
  // the current action.
  if (pendingRequest.label != -1) {
    const uint8_t* label = FindLabel(actionStart, static_cast<uint32_t>(pendingRequest.label) & 0xFFFFu);
    pendingRequest.Clear();
    if (label) resumeCommand = RunCommands(label);
    return;
  }
  // With a cell of 5 frames, a spriteFrame of 1 to 4 returns here; at 5 the script goes on.
  if (c2 == kNoCommand || c2 == ks_cmd::kStateEnd || spriteFrame < spriteDuration || scriptHold != 0 ||
      spriteDuration == kCellUntilChanged)
    return;
  resumeCommand = RunCommands(resumeCommand);
}

// Runs commands until the next frame boundary after a shown cell, or an end, and answers the
// position to resume from. That command has not been executed: the next run starts with it.
const uint8_t* OBJ_CBase::RunCommands(const uint8_t* from) {
  OBJ_ScriptRunScope scope;
  // With kCellShown cleared, the cell at the resume position is executed; only the boundary after
  // it stops the run.
  scriptFlags &= ~(kCellShown | kBoundaryStop | kJumpTaken | kEndStop);
  const uint8_t* p = from;
  while (!(scriptFlags & (kBoundaryStop | kEndStop))) {
    // An ended run stays on the command it was at.
    if (!ContinueRun(p)) {
      scriptFlags |= kEndStop;
      break;
    }
    const uint32_t id = CommandId(p);
    if (id == ks_cmd::kStateEnd || id == ks_cmd::kStop) {
      scriptFlags |= kEndStop;
      break;
    }
    if (IsFrameBoundary(id) && (scriptFlags & kCellShown)) {
      scriptFlags |= kBoundaryStop;
      break;
    }
    const uint8_t* next;
    if (id == ks_cmd::kIf || id == ks_cmd::kIfNot) {
      next = RunConditional(p, 1);
    } else if (id == ks_cmd::kElse) {
      next = SkipBlock(p);  // reached after a conditional body that ran
    } else if (id == ks_cmd::kInterruptBegin) {
      ExecuteCommand(p);  // binds the block; it runs when its event is raised
      next = KS_RunEnded() ? p : SkipBlock(p);
    } else {
      const uint32_t size = DispatchCommand(p);
      if (size == 0 && !KS_RunEnded()) EndOnUnknownCommand(p);
      next = p + size;
      // A jump replaces the step to the following command. The target is cleared at once so that
      // it is used only one time.
      if (jumpTarget) {
        next = jumpTarget;
        jumpTarget = nullptr;
      }
    }
    // Leaves p on the command that ended the run, before next is taken over; an unknown command
    // has size 0 and could not be stepped past.
    if (KS_RunEnded()) {
      scriptFlags |= kEndStop;
      break;
    }
    p = next;
  }
  return p;
}

// Runs one command inside a block and answers the next position. Answering the same position means
// it cannot go on, which RunBody turns into the end of the run.
const uint8_t* OBJ_CBase::RunNested(const uint8_t* command, int depth) {
  OBJ_ScriptRunScope scope;
  if (!ContinueRun(command)) return command;
  const uint32_t id = CommandId(command);
  if (id == ks_cmd::kStateEnd || id == ks_cmd::kStop) {
    scriptFlags |= kEndStop;
    return command;
  }
  if (IsFrameBoundary(id) && (scriptFlags & kCellShown)) {
    scriptFlags |= kBoundaryStop;
    if (depth > 0)
      KS_ScriptAssert(__LINE__,
                      "CellBeginまたはGotoが不正な位置に配置されています。\n"
                      "CellBeginをネストの中に配置しないでください。\n"
                      "Gotoをネストの中に配置する場合、ReqGotoに置き換えてみてください。\n"
                      "注意：ネストとは、IfBegin や InterruptBegin などで囲まれたブロックです。\n");
    return command;
  }
  if (id == ks_cmd::kIf || id == ks_cmd::kIfNot) return RunConditional(command, depth + 1);
  if (id == ks_cmd::kElse) return SkipBlock(command);
  if (id == ks_cmd::kInterruptBegin) {
    ExecuteCommand(command);
    return KS_RunEnded() ? command : SkipBlock(command);
  }
  const uint32_t size = DispatchCommand(command);
  if (KS_RunEnded()) return command;
  if (size == 0) EndOnUnknownCommand(command);
  if (jumpTarget) {
    const uint8_t* target = jumpTarget;
    jumpTarget = nullptr;
    return target;
  }
  return command + size;
}

// Runs a conditional and answers the position after it. When the condition holds, that is the end
// of its body, and a following else block is then skipped by the caller's loop; when it fails, the
// else body is run from here.
const uint8_t* OBJ_CBase::RunConditional(const uint8_t* command, int depth) {
  ExecuteCommand(command);  // sets the condition register of the object it runs on
  if (KS_RunEnded()) return command;
  const uint8_t* end = SkipBlock(command);
  if (KS_RunEnded()) return command;
  // The end lies after the closer, so the closer itself is dispatched as the last command of the
  // body.
  if (condition != 0) return RunBody(command + CommandSize(command), end, depth);
  if (!script->Contains(end) || CommandId(end) != ks_cmd::kElse) return end;
  const uint8_t* elseEnd = SkipBlock(end);
  if (KS_RunEnded()) return command;
  return RunBody(end + CommandSize(end), elseEnd, depth);
}

const uint8_t* OBJ_CBase::RunBody(const uint8_t* first, const uint8_t* end, int depth) {
  const uint8_t* q = first;
  while (q != end) {
    const uint8_t* at = q;
    q = RunNested(q, depth);
    // A jump may lead out of the block, where q would never meet end, so the target is handed up
    // to the outer loop at once.
    if (KS_RunEnded() || (scriptFlags & kJumpTaken)) return q;
    if (q == at) {
      EndRun("A block cannot go on past 0x%04x: a state end, a stop or a second cell inside a block.", CommandId(at));
      return q;
    }
  }
  return q;
}
