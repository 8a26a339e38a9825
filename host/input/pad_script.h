// A timeline for one scripted controller pad, so headless runs of the program can be
// driven like a player: the text has one step per line, "<frame> <buttons>", where the
// buttons ("a", "b", "x", "y", "start", "back", "up", "down", "left", "right", "lb", "rb",
// and keyboard keys as "key:" with the key's scan code in hex, such as "key:10" for Q, at
// most four; joined by "+", or "-" for none) are held from that frame until the next step. Frames
// count the input updates from 0 and must rise; "#" starts a comment. A line "sync" waits
// for the game's next sync point of battles (a battle's start), a line "sync menu" for
// the next of the main menu (the first frame its entries take keys), a line "sync room"
// for the next of a network room (its menu opens, or a member arrives), a line "sync title"
// for the title menu (frame 1 after it is the first frame the title takes keys), a line "sync ask"
// for the next question (a message window with buttons) to take keys, a line "sync network"
// for online play's top menu to open: there the steps
// before it stop, the pad lets go of its buttons and the steps after it count their frames
// from the sync point (frame 1 is the first input update after it: a battle's frame 1),
// rising anew. A sync point of the other kind leaves a waiting script as it is. A line
// "computer" hands the fighting to the computer from there on: in every local battle the
// computer fights for the sides people play, while the script still walks the menus (for
// long unattended runs, such as a whole arcade run). A line "end" ends the run there (a
// quit, as the window's close would), so a walk that reached its goal needs no frame limit.
// Parse the text, then Start plays it on a new scripted pad (the scripted back end must be
// selected).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::script {

enum SyncPoint : uint8_t { kSyncBattle = 0, kSyncMenu = 1, kSyncSelect = 2, kSyncRoom = 3, kSyncTitle = 4, kSyncAsk = 5, kSyncNetwork = 6 };

struct PadStep {
  static constexpr uint32_t kMaxKeys = 4;
  uint32_t frame = 0;
  uint16_t buttons = 0;  // XPadButton bits
  uint8_t keys[kMaxKeys] = {};  // scan codes held on the keyboard; 0 none
  bool sync = false;     // a "sync" line: no frame or buttons of its own
  bool computer = false; // a "computer" line: none either; takes effect after the step before it
  bool end = false;      // an "end" line: the same
  SyncPoint point = kSyncBattle;
};

// Scripts longer than this are refused, so a wrong file is not taken for one.
constexpr size_t kPadScriptMaxBytes = 1 << 20;

// Answers 1 with the steps, or 0 with a message naming the line at fault.
int ParsePadScript(std::string_view text, std::vector<PadStep>* steps, std::string* error);

// Plugs in a controller pad that plays the steps, one frame per UpdateInput.
void StartPadScript(std::vector<PadStep> steps);
// The frame the playing script is at (UpdateInput calls since Start or its last sync).
uint32_t PadScriptFrame();
// The game's sync point: a playing script whose next sync line is of this kind goes on
// after it.
void SyncPadScript(SyncPoint point = kSyncBattle);
// 1 once the playing script has passed a "computer" line: people's sides fight as the
// computer. Lock-free, for the battle's per-object question.
int PadScriptLetsComputerFight();

}  // namespace host::script
