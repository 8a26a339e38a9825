// The table of walks a person makes through the real program by keyboard alone or by pad
// alone: one row per screen, from the title to its goal and back. A row's walk is a pad
// script (KS_PAD_SCRIPT) in the device's keys or buttons, and its steps are the lines the
// walk must leave in the run's trace (KS_TRACE), in that order. Each row ends its run
// with an "end" line once it is back, so a row that fails runs on to the frame limit.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/program_run_fixture.h"

namespace person_controls {

// What a person presses for each control on the device: the pad's buttons, or player 1's
// keys ("key:" and the scan code).
struct Device {
  const char* name;
  const char *up, *down, *left, *right, *upLeft;
  const char *decide, *cancel, *start, *back;
  const char* groups;                 // the gallery's page key (L1)
  // The story's text: its acting pad reads the battle keys, so the keyboard advances with
  // attack C's key and answers the story's choices with the menus' second decide key.
  const char* advance;
  const char *pause, *step, *fast;    // the replay overlay's OK, L1 and R1
  const char *rules, *roster, *menu;  // the legion map's North, West and Start
};

inline const Device kKeyboard = {"Keyboard", "key:c8", "key:d0", "key:cb", "key:cd", "key:cb+key:c8",
                                 "key:1c",   "key:0e", "key:1c", "key:01", "key:d1", "key:49+key:47",
                                 "key:47",   "key:4f", "key:4c", "key:15", "key:2d", "key:c7"};
// Player 2's keys: W A S D, Tab or U (decide), Esc or I (back), Left Ctrl (L1).
inline const Device kKeyboard2 = {"Keyboard2", "key:11", "key:1f", "key:1e", "key:20", "key:1e+key:11",
                                  "key:16",    "key:17", "key:0f", "key:01", "key:1d", "key:18+key:16",
                                  "key:16",    "key:32", "key:25", "key:15", "key:2d", "key:39"};
inline const Device kPad = {"Pad", "up", "down", "left", "right", "left+up", "a", "b", "start", "back", "lb", "a",
                            "a",   "lb", "rb", "y", "x", "start"};

// A pad script built step by step; frames count from the last sync point.
class Walk {
 public:
  explicit Walk(const Device& device) : d(device) {}
  // A press every 40 frames from `from` up to `until` (cut short by the next sync point).
  Walk& Every(const char* key, uint32_t until, uint32_t from = 40) {
    for (uint32_t f = from; f < until; f += 40) Press(f, key);
    return *this;
  }
  // The same from now on.
  Walk& Presses(const char* key, uint32_t until) {
    const uint32_t from = at_;
    for (uint32_t f = from + 40; f < from + until; f += 40) Press(f, key);
    return *this;
  }
  Walk& Sync(const char* point = "") {
    text_ << "sync" << (*point ? " " : "") << point << '\n';
    at_ = 0;
    return *this;
  }
  // n presses, `gap` frames apart, the first `after` frames from the last press.
  Walk& Tap(const char* key, uint32_t after = 10, int n = 1, uint32_t gap = 6) {
    for (int i = 0; i < n; ++i) Press(at_ + (i == 0 ? after : gap), key);
    return *this;
  }
  // The key held for `frames` frames, from `after` frames after the last press.
  Walk& Hold(const char* key, uint32_t after, uint32_t frames) {
    text_ << at_ + after << ' ' << key << '\n' << at_ + after + frames << " -\n";
    at_ += after + frames;
    return *this;
  }
  Walk& End() {
    text_ << "end\n";
    return *this;
  }
  std::string Text() const { return text_.str(); }

  const Device& d;

 private:
  void Press(uint32_t frame, const char* key) {
    text_ << frame << ' ' << key << '\n' << frame + 2 << " -\n";
    at_ = frame + 2;
  }
  std::ostringstream text_;
  uint32_t at_ = 0;
};

// Through the start and the title to the main menu, its entries taking keys.
inline Walk& ToTheMenu(Walk& w) { return w.Every(w.d.decide, 400).Sync("menu"); }
// Down to the entry (Tutorial is the first) and into it.
inline Walk& Entry(Walk& w, int downs) {
  if (downs > 0) w.Tap(w.d.down, 10, downs);
  if (downs < 0) w.Tap(w.d.up, 10, -downs);
  return w.Tap(w.d.decide);
}
// An entry with the side panel: side 1 taken.
inline Walk& PanelEntry(Walk& w, int downs) { return Entry(w, downs).Tap(w.d.left, 40).Tap(w.d.decide); }
// In the battle, start pauses it; up twice to "Main Menu" (the second row from the end in
// every mode), yes (up from no) to the question, and the main menu's entries take keys.
inline Walk& PauseToTheMainMenu(Walk& w, uint32_t startAt = 200) {
  return w.Tap(w.d.start, startAt).Tap(w.d.up, 40, 2).Tap(w.d.decide).Tap(w.d.up, 40).Tap(w.d.decide).Sync("menu").End();
}
// On the character select, back asks whether to leave, and yes (up from no) leaves.
inline Walk& BackFromTheSelect(Walk& w) {
  return w.Sync("select").Tap(w.d.back).Tap(w.d.up, 40).Tap(w.d.decide).Sync("menu").End();
}

inline Walk& IntoLegion(Walk& w) {
  Entry(ToTheMenu(w), -3).Sync("menu").Tap(w.d.decide, 20);  // the legion title: new game
  return w.Sync("menu").Tap(w.d.right, 10, 2, 10).Tap(w.d.decide);  // the third map
}
// The map: right to node 1 and attack; the order: the first fighter, and yes to the battle.
inline Walk& LegionBattle(Walk& w) {
  w.Sync("select").Presses(w.d.decide, 400).Sync("menu").Sync("menu");
  return w.Tap(w.d.right, 1).Tap(w.d.decide, 17).Sync("menu").Tap(w.d.decide, 1).Tap(w.d.decide, 7).Tap(w.d.up, 28).Tap(w.d.decide, 8);
}

// The battle rows' trace, from the battle to the main menu.
inline std::vector<std::string> PausedToTheMainMenu() {
  return {"scene Battle", "focus Pause Menu", "ask BTPM_ReturnToMainMenuYesNoEx", "answer 1", "scene MainMenu"};
}
inline std::vector<std::string> SelectLeftFor(const char* question, const char* scene) {
  return {"scene CharSelect", std::string("ask ") + question, "answer 1", std::string("scene ") + scene};
}

struct Row {
  const char* name;
  std::string (*walk)(const Device&);
  std::vector<std::string> steps;
  // Key configuration: the letter (or button) bound to attack A presses it in the battle.
  bool attackARecorded = false;
};
inline void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The key configuration's walk: player 1 binds Z on the keyboard page (or, on the pad
// page, B) to attack A, the windows and the hub close, and in a legion battle (20-second
// rounds that end by themselves) the new key is pressed every 40 frames.
inline std::string KeyConfigurationWalk(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), -2).Tap(d.down, 40, 5).Tap(d.decide);  // Option, key configuration
  const bool keyboard = &d == &kKeyboard;
  const char* attack = keyboard ? "key:2c" : "b";
  if (keyboard)
    w.Tap(d.down, 60, 6, 8).Tap(d.decide);  // attack A's row waits for a key
  else
    w.Tap("lb", 60).Tap(d.down, 40, 2, 8).Tap(d.start);  // the pad page; attack A waits
  w.Tap(attack, 80).Tap(d.back, 40).Tap(d.cancel, 60);     // bound; every window closes
  w.Tap(d.up, 120).Tap(d.decide).Sync("menu").Tap(d.decide, 20);  // Legion, just above Option
  w.Sync("menu").Tap(d.right, 10, 2, 10).Tap(d.decide);
  LegionBattle(w).Sync();
  for (uint32_t f = 100; f < 1100; f += 40) w.Tap(attack, f == 100 ? 100 : 38);
  return w.Sync("menu").End().Text();
}

inline std::string Title(const Device& d) {
  Walk w(d);
  return w.Every(d.decide, 400).Sync("title").Tap(d.back, 1).Tap(d.cancel, 50).Tap(d.decide, 40).Sync("menu").End().Text();
}
// A mode of the side panel: the character select confirmed, the battle paused.
inline std::string PanelBattle(const Device& d, int downs) {
  Walk w(d);
  PanelEntry(ToTheMenu(w), downs).Sync("select").Presses(d.decide, 3000).Sync();
  return PauseToTheMainMenu(w).Text();
}
inline std::string Arcade(const Device& d) { return PanelBattle(d, 1); }
inline std::string Training(const Device& d) {
  Walk w(d);
  PanelEntry(ToTheMenu(w), 5).Sync("select").Presses(d.decide, 3000);
  // Start opens the menu; its second line is the command list; cancel closes it.
  return w.Sync().Tap(d.start, 200).Tap(d.down, 30).Tap(d.decide).Tap(d.cancel, 60).End().Text();
}
inline std::string ArcadeSelect(const Device& d) {
  Walk w(d);
  PanelEntry(ToTheMenu(w), 1);
  return BackFromTheSelect(w).Text();
}
// The gallery's page key turns to the sound page; cancel leaves for the main menu.
inline std::string Gallery(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 9).Sync("menu").Tap(d.groups).Tap(d.cancel, 60).Sync("menu").End();
  return w.Text();
}
// Player 2 starts at the title (with start: decide has no key of theirs there) and works
// the main menu and the gallery.
inline std::string SecondPlayersGallery(const Device& d) {
  Walk w(d);
  Entry(w.Every(d.start, 400).Sync("menu"), 9).Sync("menu").Tap(d.groups).Tap(d.cancel, 60).Sync("menu").End();
  return w.Text();
}
// The sample replay from the theater's list; pause, one step, fast play.
inline std::string Replay(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 10).Sync("menu").Tap(d.decide).Presses(d.decide, 600);
  return w.Sync().Tap(d.pause, 100).Tap(d.step, 30).Tap(d.fast, 30).End().Text();
}

inline std::string Versus(const Device& d) { return PanelBattle(d, 2); }
inline std::string Score(const Device& d) { return PanelBattle(d, 3); }
inline std::string Endless(const Device& d) { return PanelBattle(d, 4); }
// The pointer to fighter 2 (the first fighter with missions), the first mission.
inline std::string Challenge(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 6).Sync("select").Hold(d.upLeft, 1, 9).Hold(d.left, 1, 5);
  w.Tap(d.decide, 24).Tap(d.down, 40).Tap(d.decide, 20).Presses(d.decide, 3000).Sync();
  return PauseToTheMainMenu(w).Text();
}
// Class A's first lesson; decide once through the coach's first text, then the fight.
inline std::string Tutorial(const Device& d) {
  Walk w(d);
  ToTheMenu(w).Tap(d.decide, 9).Sync("menu").Presses(d.decide, 3000).Sync().Tap(d.decide, 100);
  return PauseToTheMainMenu(w).Text();
}
// The easy-mode question refused, the opening played from the board, then the first
// fighter's story to its battle.
inline std::string Story(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 8).Presses(d.cancel, 400).Sync("menu").Tap(d.decide).Sync("menu").Tap(d.down).Tap(d.decide);
  w.Presses(d.advance, 3000).Sync("menu").Tap(d.down, 10, 2).Tap(d.decide).Presses(d.advance, 20000).Sync();
  return PauseToTheMainMenu(w).Text();
}
// The course select, the character select, the abyss menu's start, the descent.
inline std::string Abyss(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 7).Sync("menu").Tap(d.decide).Sync("select").Tap(d.decide, 40, 6, 38).Sync("menu");
  w.Tap(d.down, 30).Tap(d.decide, 15);
  for (int i = 0; i < 9; ++i) w.Tap(d.decide, i == 0 ? 250 : 98);
  w.Sync();
  return PauseToTheMainMenu(w).Text();
}
inline std::string Legion(const Device& d) {
  Walk w(d);
  LegionBattle(IntoLegion(w)).Sync();
  return PauseToTheMainMenu(w).Text();
}
// The map's keys: the rules turned a page and closed, the roster opened and closed, the map
// menu's "Main menu" and yes (the map's pages that sync are the rules, the menu and the fade).
inline std::string LegionMap(const Device& d) {
  Walk w(d);
  IntoLegion(w).Sync("select").Presses(d.decide, 400).Sync("menu").Sync("menu");
  w.Tap(d.rules, 10).Sync("menu").Tap(d.right).Tap(d.cancel, 40).Tap(d.roster, 40).Tap(d.cancel, 40);
  w.Tap(d.menu, 40).Sync("menu").Tap(d.down, 10, 2, 10).Tap(d.decide, 20).Tap(d.up, 40).Tap(d.decide);
  return w.Sync("menu").Sync("menu").End().Text();
}
// The abyss menu's shop: a row down, decide (a locked row refuses), back closes the shop,
// back again asks to leave, and yes.
inline std::string AbyssShop(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 7).Sync("menu").Tap(d.decide).Sync("select").Tap(d.decide, 40, 6, 38).Sync("menu");
  w.Tap(d.decide, 30).Tap(d.down, 60).Tap(d.decide, 30).Tap(d.cancel, 60).Tap(d.cancel, 60).Tap(d.up, 40).Tap(d.decide, 20);
  return w.Sync("menu").End().Text();
}
// The story's board (the easy-mode question refused): a step right, back to the categories,
// back to the main menu.
inline std::string StoryBoard(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 8).Presses(d.cancel, 400).Sync("menu").Tap(d.decide).Sync("menu").Tap(d.right, 20);
  return w.Tap(d.cancel, 40).Sync("menu").Tap(d.cancel, 20).Sync("menu").End().Text();
}
// The tutorial's class list, class B's lessons, back to the classes and to the main menu.
inline std::string TutorialLists(const Device& d) {
  Walk w(d);
  ToTheMenu(w).Tap(d.decide, 9).Sync("menu").Tap(d.down).Tap(d.decide, 20).Sync("menu").Tap(d.cancel, 20);
  return w.Sync("menu").Tap(d.cancel, 20).Sync("menu").End().Text();
}
inline std::string PanelSelect(const Device& d, int downs) {
  Walk w(d);
  PanelEntry(ToTheMenu(w), downs);
  return BackFromTheSelect(w).Text();
}
inline std::string VersusSelect(const Device& d) { return PanelSelect(d, 2); }
inline std::string ScoreSelect(const Device& d) { return PanelSelect(d, 3); }
inline std::string EndlessSelect(const Device& d) { return PanelSelect(d, 4); }
inline std::string TrainingSelect(const Device& d) { return PanelSelect(d, 5); }
inline std::string ChallengeSelect(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 6);
  return BackFromTheSelect(w).Text();
}
inline std::string AbyssSelect(const Device& d) {
  Walk w(d);
  Entry(ToTheMenu(w), 7).Sync("menu").Tap(d.decide);
  return BackFromTheSelect(w).Text();
}
inline std::string LegionSelect(const Device& d) {
  Walk w(d);
  IntoLegion(w).Sync("select").Tap(d.back).Tap(d.up, 40).Tap(d.decide).Sync("menu").End();
  return w.Text();
}

// Where the keyboard's back and start were once lost, in one run: back leaves the character
// select, and start pauses the battle after the next one.
inline std::string SelectLeftThenPaused(const Device& d) {
  Walk w(d);
  PanelEntry(ToTheMenu(w), 1).Sync("select").Tap(d.back).Tap(d.up, 40).Tap(d.decide).Sync("menu");
  PanelEntry(w, 0).Sync("select").Presses(d.decide, 3000).Sync();
  return PauseToTheMainMenu(w).Text();
}
// The default test run's row.
inline Row StartAndBackRow() {
  std::vector<std::string> steps = SelectLeftFor("BTPM_ReturnToMainMenuYesNo", "MainMenu");
  for (const std::string& step : PausedToTheMainMenu()) steps.push_back(step);
  return {"SelectLeftThenPaused", SelectLeftThenPaused, steps};
}

// The title and a battle's way.
inline std::vector<Row> TitleAndBattleRows() {
  return {
      {"Title", Title, {"scene TitleLoop", "ask MSG_AskQuit", "answer 2", "scene MainMenu"}},
      {"Arcade", Arcade, PausedToTheMainMenu()},
      {"Training", Training, {"scene Battle", "training menu", "focus CmdList"}},
      {"ArcadeSelect", ArcadeSelect, SelectLeftFor("BTPM_ReturnToMainMenuYesNo", "MainMenu")},
  };
}
// The screens.
inline std::vector<Row> ScreenRows() {
  return {
      {"Gallery", Gallery, {"scene GALLERY", "gallery sounds", "scene MainMenu"}},
      {"Replay", Replay, {"scene Battle", "playback 1", "playback 3", "playback 2"}},
      {"KeyConfiguration", KeyConfigurationWalk, {"focus KeyConfigMenu", "scene LEGION", "scene Battle", "scene LEGION"}, true},
      {"AbyssShop",
       AbyssShop,
       {"focus ABYSS MAIN MENU", "focus SHOP LIST", "ask BTPM_ReturnToMainMenuYesNo", "answer 1", "scene MainMenu"}},
      {"StoryBoard", StoryBoard, {"scene StoryUI", "focus StoryMainMenu", "focus StoryCategorySelect", "scene MainMenu"}},
      {"TutorialLists", TutorialLists, {"scene TutorialUI", "focus Tutorial Class Menu", "scene MainMenu"}},
  };
}

// The other battle modes and character selects.
inline std::vector<Row> MoreRows() {
  const auto toMenu = SelectLeftFor("BTPM_ReturnToMainMenuYesNo", "MainMenu");
  return {
      {"Versus", Versus, PausedToTheMainMenu()},
      {"Score", Score, PausedToTheMainMenu()},
      {"Endless", Endless, PausedToTheMainMenu()},
      {"Challenge", Challenge, PausedToTheMainMenu()},
      {"Tutorial", Tutorial, PausedToTheMainMenu()},
      {"Story", Story, PausedToTheMainMenu()},
      {"Abyss", Abyss, PausedToTheMainMenu()},
      {"Legion", Legion, PausedToTheMainMenu()},
      {"LegionMap",
       LegionMap,
       {"scene LEGION", "ask LEGION_Rule_0_1", "ask LEGION_Rule_0_2", "legion roster", "ask LEGION_Map_Option",
        "ask LEGION_Go_MMenu", "answer 1", "scene MainMenu"}},
      {"VersusSelect", VersusSelect, toMenu},
      {"ScoreSelect", ScoreSelect, toMenu},
      {"EndlessSelect", EndlessSelect, toMenu},
      {"TrainingSelect", TrainingSelect, toMenu},
      {"ChallengeSelect", ChallengeSelect, toMenu},
      {"AbyssSelect", AbyssSelect, toMenu},
      {"LegionSelect", LegionSelect, SelectLeftFor("BTPM_ReturnToLegionTopYesNo", "LEGION")},
  };
}

// The walk's trace holds the row's steps in order.
inline void ExpectSteps(const std::vector<std::string>& trace, const std::vector<std::string>& steps) {
  size_t next = 0;
  for (const std::string& line : trace)
    if (next < steps.size() && line == steps[next]) ++next;
  std::string seen;
  for (const std::string& line : trace) seen += "\n  " + line;
  EXPECT_EQ(next, steps.size()) << "missing \"" << (next < steps.size() ? steps[next] : "") << "\"; the walk went:" << seen;
}

// Side 0's words of the recorded battle's first round that press attack A.
inline uint32_t AttackAFrames(const std::string& record) {
  constexpr size_t kRound = 760, kFrameCount = 8, kInputs = 12, kAttackA = 0x10;
  if (record.size() < kRound + kInputs + 2 * 9000) return 0;
  const auto u16 = [&](size_t at) { return uint32_t(uint8_t(record[at])) | uint32_t(uint8_t(record[at + 1])) << 8; };
  const uint32_t frames = u16(kRound + kFrameCount) | u16(kRound + kFrameCount + 2) << 16;
  uint32_t n = 0;
  for (uint32_t f = 0; f < frames && f < 9000; ++f) n += (u16(kRound + kInputs + 2 * f) & kAttackA) ? 1 : 0;
  return n;
}

class PersonControlsTest : public ProgramRunTest {
 protected:
  // A row that fails runs on to this limit.
  static constexpr uint32_t kFrameLimit = 30000;

  void Play(const Row& row, const Device& device) {
    std::ofstream(PathOf("walk.txt")) << row.walk(device);
    const std::string record = row.attackARecorded ? " KS_REPLAY_RECORD=record.dat" : "";
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=walk.txt KS_TRACE=trace.txt" + record, kFrameLimit),
              0);
    EXPECT_EQ(Log(), "");
    ExpectSteps(Lines("trace.txt"), row.steps);
    if (row.attackARecorded) {
      EXPECT_GT(AttackAFrames(Read("record.dat")), 0u) << "the new key pressed no attack A";
    }
  }
};

}  // namespace person_controls
