/*
 * Collects a fighter's moves from the localisation table into rows, scrolls and animates them, and
 * runs the window that switches between two such lists. Open builds both lists and takes the key
 * focus; from then on Update animates both lists every frame but reads keys only in kOpen, once
 * the active list has faded in. Each list keeps its own fade state beside the manager's, and the
 * manager waits for those before it moves on. The focus name pushed in Open is popped when both
 * fades have ended, or at once on a start press.
 */
#include "game/modes/training/command_list.h"

#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/key_value_text.h"

namespace {

// CCommandList::Draw writes the same 84 and 200 out when it places the cursor, so they must change
// together.
constexpr float kRowPitch = 84.0f, kFirstRowY = 200.0f;
// Four resting rows fit this band, at 200, 284, 368 and 452; their neighbours at 116 and 536 fall
// outside 172 to 479.72 and are hidden.
constexpr float kShownTop = 172.0f, kShownBottom = 336.0f + 200.0f - 56.28f;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

VX_String32 FocusName() { return VX_String32::Of("CmdList"); }

}  // namespace

// Leaves state alone: Build and the manager's Reset set kClosed themselves afterwards.
void CCommandList::Reset() {
  fade = 0.0f;
  cursor = rows = firstRow = maxFirstRow = count = 0;
  thumbY = 220.0f;
  for (int32_t i = 0; i < kCommands; ++i) {
    CCommand& c = commands[i];
    for (VX_String64& t : c.texts) t.Assign("");
    c.kind = 0;
    c.alpha = c.brightness = 0.0f;
    c.selected = 0;
    c.row = i;
    c.y = float(i) * kRowPitch + kFirstRowY;
  }
}

void CCommandList::Build(int32_t fighterIndex) {
  Reset();
  fighter = fighterIndex;
  const char* code = GAME_FighterCode(fighterIndex);
  if (code) {
    char prefix[32];
    // The closing underscore keeps a code that is the start of a longer one from also collecting
    // the longer code's IDs.
    std::snprintf(prefix, sizeof prefix, "%s_%s_", "CMDLIST", code);
    const size_t prefixLength = std::strlen(prefix);
    const LocalizeText* table = GetLocalizeText();
    // The command the IDs after a "NAME" belong to; none before the first and past the 25th.
    CCommand* current = nullptr;
    static bool warned = false;
    for (int32_t e = 0; e < table->GetCount(); ++e) {
      const char* id = table->GetId(e);
      if (!id || std::strncmp(id, prefix, prefixLength) != 0) continue;
      const char* rest = id + prefixLength;
      if (StartsWith(rest, "NAME")) {
        // Clearing current too keeps the surplus move's input, icon and other IDs from overwriting
        // the 25th move's texts. The flag is static, so the warning comes once per run, whichever
        // fighter causes it.
        if (count >= kCommands) {
          if (!warned) VX_Warning("Command list: %s has more than %d moves; the first %d are listed", code, kCommands, kCommands);
          warned = true;
          current = nullptr;
          continue;
        }
        current = &commands[count++];
        current->texts[CCommand::kName].Assign(id);
        const char* kinds = "ABCD";
        // The kind letter is the sixth character: "NAME_C" gives 'C' and so kind 2. A shorter ID
        // or another character gives kind 0.
        const char* at = std::strlen(rest) >= 6 ? std::strchr(kinds, rest[5]) : nullptr;
        current->kind = at && *at ? int32_t(at - kinds) : 0;
      } else if (current) {
        // An ID that starts with none of the three words counts as the description.
        const int32_t text = StartsWith(rest, "CMD")     ? CCommand::kInput
                             : StartsWith(rest, "ICON")  ? CCommand::kIcon
                             : StartsWith(rest, "GAUGE") ? CCommand::kGauge
                                                         : CCommand::kDescription;
        current->texts[text].Assign(id);
      }
    }
  }
  // Ten commands give 4 rows and a maxFirstRow of 6. An empty list still gets one row, so wrapping
  // to rows - 1 in ScrollUp can't leave the cursor at -1.
  rows = count < kPageRows ? count : kPageRows;
  if (rows < 1) rows = 1;
  maxFirstRow = count - rows > 0 ? count - rows : 0;
  state = kClosed;
}

// The cursor moves within the page first, then the page scrolls, and from the first command it
// wraps to the last: with ten commands, firstRow 6 plus cursor 3 is command 9. The offset only
// sets a target, towards which Animate glides the rows.
void CCommandList::ScrollUp() {
  if (--cursor < 0) {
    cursor = 0;
    if (--firstRow < 0) {
      firstRow = maxFirstRow;
      cursor = rows - 1;
    }
  }
  for (CCommand& c : commands) c.scrollOffset = -firstRow;
}

void CCommandList::ScrollDown() {
  if (++cursor >= rows) {
    cursor = rows - 1;
    if (++firstRow > maxFirstRow) {
      firstRow = 0;
      cursor = 0;
    }
  }
  for (CCommand& c : commands) c.scrollOffset = -firstRow;
}

void CCommandList::Animate() {
  if (state == kOpening) {
    // Each call covers 30% of what is left, which alone would only creep towards 1. The snap at
    // 0.95 ends it, nine calls after a start from 0, and gives the manager the kOpen it waits for.
    fade += 0.3f * (1.0f - fade);
    if (fade >= 0.95f) {
      fade = 1.0f;
      state = kOpen;
    }
  } else if (state == kClosing) {
    fade -= 0.3f * fade;
    if (fade < 0.05f) {
      fade = 0.0f;
      state = kClosed;
    }
  } else if (state == kClosed) {
    fade = 0.0f;
  }
  pulse = (pulse + 1) % 60;
  for (int32_t i = 0; i < kCommands; ++i) {
    CCommand& c = commands[i];
    c.selected = i == cursor + firstRow ? 1 : 0;
    // A change of selection takes about five calls between 0.5 and 1; the clamp also lifts the 0
    // left by Reset to 0.5 on the first call.
    c.brightness += c.selected ? 0.1f : -0.1f;
    c.brightness = c.brightness < 0.5f ? 0.5f : c.brightness > 1.0f ? 1.0f : c.brightness;
    const float target = float(c.row + c.scrollOffset) * kRowPitch + kFirstRowY;
    c.y += (target - c.y) * 0.3f;
    if (c.y - target < 0.3f && target - c.y < 0.3f) c.y = target;
    // A row leaving the band vanishes at once, but one entering it fades in from 0.
    if (c.y < kShownTop || c.y > kShownBottom) {
      c.alpha = 0.0f;
    } else {
      c.alpha += 0.2f * (1.0f - c.alpha);
      if (c.alpha >= 0.95f) c.alpha = 1.0f;
    }
  }
}

CCommandListManager::CCommandListManager() {
  lists[0].Reset();
  lists[1].Reset();
  focusName = FocusName();
  state = kClosed;
}

void CCommandListManager::Open(int32_t player, int32_t fighterA, int32_t fighterB) {
  inputPlayer = player;
  const GAME_CGameWork& work = GAME_GetGameWork();
  // The opening pad sees its own side's fighter first; a pad that isn't side 1's gets list 0.
  activeList = player == work.PadOfSide[1] ? 1 : 0;
  PushUIExclusiveName(focusName);
  lists[0].Build(fighterA);
  lists[1].Build(fighterB);
  // Build left both lists closed, so only this one fades in; the other stays at fade 0 until a
  // switch.
  CCommandList& active = lists[activeList];
  if (active.state == CCommandList::kClosed || active.state == CCommandList::kClosing) active.state = CCommandList::kOpening;
  state = kOpening;
}

void CCommandListManager::Close() {
  for (CCommandList& list : lists)
    if (list.state == CCommandList::kOpening || list.state == CCommandList::kOpen) list.state = CCommandList::kClosing;
  state = kClosing;
}

void CCommandListManager::Reset() {
  for (CCommandList& list : lists) {
    list.Reset();
    list.state = CCommandList::kClosed;
  }
  state = kClosed;
}

void CCommandListManager::Animate() {
  for (CCommandList& list : lists) list.Animate();
}

void CCommandListManager::Update() {
  switch (state) {
    case kOpening:
      Animate();
      // Only the active list counts here: after a switch the other may still be fading out, which
      // kOpen goes on animating.
      if (lists[activeList].state == CCommandList::kOpen) state = kOpen;
      break;
    case kClosing:
      Animate();
      // The window leaves once both lists have faded out.
      if (lists[0].state == CCommandList::kClosed && lists[1].state == CCommandList::kClosed) {
        PopUIExclusiveName(focusName);
        state = kClosed;
      }
      break;
    case kOpen:
      Animate();
      TakeInput();
      break;
    default:
      break;
  }
}

void CCommandListManager::TakeInput() {
  const auto pressed = [this](uint32_t key) { return GAME_IsKeyTrigger(inputPlayer, key, focusName) != 0; };
  const auto repeat = [this](uint32_t key) { return GAME_IsKeyRepeat(inputPlayer, key, focusName) != 0; };
  // Either direction does the same, as there are just two lists. Going back to kOpening ignores
  // keys until the new list is in; each list keeps its cursor, since only Open rebuilds them.
  if (pressed(9) || pressed(10) || pressed(15) || pressed(16)) {
    CCommandList& leaving = lists[activeList];
    if (leaving.state == CCommandList::kOpening || leaving.state == CCommandList::kOpen)
      leaving.state = CCommandList::kClosing;
    activeList ^= 1;
    CCommandList& coming = lists[activeList];
    if (coming.state == CCommandList::kClosed || coming.state == CCommandList::kClosing)
      coming.state = CCommandList::kOpening;
    PlayMenuSE_02();
    state = kOpening;
    return;
  }
  CCommandList& list = lists[activeList];
  if (repeat(7)) {
    list.ScrollUp();
    PlayMenuSE_02();
  } else if (repeat(8)) {
    list.ScrollDown();
    PlayMenuSE_02();
  }
  if (pressed(5)) {
    PlayMenuSE_06();
    // Reset doesn't touch the focus, and kClosed keeps Update from reaching the pop in kClosing,
    // so the name has to be popped here.
    Reset();
    PopUIExclusiveName(focusName);
    state = kClosed;
    return;
  }
  if (pressed(4)) {
    PlayMenuSE_06();
    Close();
  }
  // The cursor counts from the top of the page, so firstRow turns it into a command index. In an
  // empty list that index is 0, not below count, and no command is read.
  const int32_t selected = list.cursor + list.firstRow;
  const char* help = selected < list.count ? list.commands[selected].texts[CCommand::kDescription].text : "";
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, "CTRL_CMDLIST", focusName, 0, 0);
  UIText_SetIfOwner(GetHelpLine(), nullptr, help, focusName, 0, 0);
}

void CCommandListManager::Draw() {
  for (CCommandList& list : lists) list.Draw();
}

CCommandListManager* GetCommandListManager() {
  static CCommandListManager manager;
  return &manager;
}
