// Runs of the real program, headless, with one sample file broken (removed, cut in half,
// emptied, or overwritten with garbage of its own size) and the program taken into what
// reads it: the localisation pack at start-up, a battle's packs by a versus battle of the
// sample fighters on the plain stage, a replay file by KS_REPLAY_PLAY. The run goes on (or,
// for a replay, stops with exit status 1), and the error log names the file exactly once,
// each of its lines beginning with the file's path.
#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "program/test/program_run_fixture.h"

enum class Break { kRemoved, kHalf, kEmpty, kGarbage };

// What the program does with the broken file.
enum class Reader {
  kStartUp,     // read at start-up; the program goes on to the title and the menus
  kBattle,      // a pack the battle goes on without
  kBattleNeeds, // a pack the battle cannot start without: the program goes on in the menus
  kReplay,      // the replay KS_REPLAY_PLAY plays: refused, the program stops with status 1
};

struct DamagedFile {
  const char* what;
  const char* path;  // as the game asks for it
  Reader reader;
  // Broken alike where the game picks one of the two (a fighter's two voice sets): the log
  // names the one it read.
  const char* twin = nullptr;
};

// The files of the versus battle (the sample's fighters vs and pk, stage 33, music 22) and
// the others the table breaks.
inline const std::vector<DamagedFile>& DamagedFiles() {
  static const std::vector<DamagedFile> files = {
      {"LocalisationPack", "data/localize/eng.pac", Reader::kStartUp},
      {"FighterImages", "data/char/char_vs_img.pac", Reader::kBattleNeeds},
      {"ExtraImages", "data/char/char_pk_vri.pac", Reader::kBattleNeeds},
      {"Scripts", "data/char/char_vs_scr.pac", Reader::kBattleNeeds},
      {"Palettes", "data/char/char_pk_pal.pac", Reader::kBattleNeeds},
      {"Collision", "data/char/char_vs_col.pac", Reader::kBattleNeeds},
      {"CommonFighterImages", "data/char/char_e0_img.pac", Reader::kBattleNeeds},
      {"Voices", "data/sound/voice_eng/vbtl_vs_0.pac", Reader::kBattle, "data/sound/voice_eng/vbtl_vs_1.pac"},
      {"PairVoices", "data/sound/voice_eng/vbtl_pk_vs.pac", Reader::kBattle},
      {"FighterSounds", "data/sound/se/sepk.pac", Reader::kBattle},
      {"EffectModels", "data/eff3d/eff3d_vs.pac", Reader::kBattle},
      {"EffectImages", "data/eff3d/eff3d_pk_img.pac", Reader::kBattle},
      {"CommonEffectModels", "data/eff3d/eff3d_e0.pac", Reader::kBattle},
      {"Music", "data/sound/bgm/24_bgm_pk.pac", Reader::kBattle},
      {"Hud", "data/etc/cockpit.pac", Reader::kBattleNeeds},
      {"HudImages", "data/etc/cockpit_img.pac", Reader::kBattleNeeds},
      {"HudDynamicImages", "data/etc/cockpit_dynamicimg.pac", Reader::kBattleNeeds},
      {"HudPortraits", "data/etc/cmn_ch_e.pac", Reader::kBattleNeeds},
      {"HudNamePlates", "data/etc/cmn_nm_c.pac", Reader::kBattleNeeds},
      {"StageModel", "data/bg/cmn/bg_base.pac", Reader::kBattleNeeds},
      {"StageImages", "data/bg/cmn/bg_base_img.pac", Reader::kBattleNeeds},
      {"StageFinish", "data/bg/cmn/bg_exultimatefinish.pac", Reader::kBattleNeeds},
      {"Replay", "match.rec", Reader::kReplay},
  };
  return files;
}

inline const char* BreakName(Break b) {
  switch (b) {
    case Break::kRemoved: return "Removed";
    case Break::kHalf: return "Half";
    case Break::kEmpty: return "Empty";
    case Break::kGarbage: return "Garbage";
  }
  return "";
}

struct DamagedCase {
  DamagedFile file;
  Break how;
};

inline void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.file.what << BreakName(c.how); }
inline std::string CaseName(const ::testing::TestParamInfo<DamagedCase>& info) {
  return std::string(info.param.file.what) + BreakName(info.param.how);
}

class DamagedFileRunTest : public ProgramRunTest, public ::testing::WithParamInterface<DamagedCase> {
 protected:
  // Battle frames a battle that starts runs before the run ends.
  static constexpr uint32_t kBattleFrames = 20;

  void Damage(const std::string& relative, Break how) const {
    const std::string path = PathOf(relative);
    std::vector<uint8_t> bytes = Get(relative);
    ASSERT_FALSE(bytes.empty()) << relative;
    switch (how) {
      case Break::kRemoved:
        std::filesystem::remove(path);
        return;
      case Break::kHalf:
        bytes.resize(bytes.size() / 2);
        break;
      case Break::kEmpty:
        bytes.clear();
        break;
      case Break::kGarbage:
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131 + 7);
        break;
    }
    Put(relative, bytes);
  }

  // The program run headless and unpaced. A run that would not end by itself (the menus
  // after a battle that could not start) runs a second longer once the log names one of
  // `paths` (a file named again every frame would show) and is then asked to end.
  int RunUntilNamed(const std::string& environment, const std::vector<std::string>& paths, uint32_t frames,
                    bool endsByItself) const {
    return RunUntil("KS_RENDERER=null KS_UNPACED=1 " + environment, frames,
                    [&] { return !endsByItself && Named(paths) > 0; }, std::chrono::seconds(1));
  }

  // How many times the log names the files, and whether each of its lines begins with one.
  size_t Named(const std::vector<std::string>& paths) const {
    const std::string log = Log();
    size_t named = 0;
    for (const std::string& path : paths)
      for (size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) ++named;
    return named;
  }
  bool LinesBeginWithOneOf(const std::vector<std::string>& paths) const {
    for (const std::string& line : Lines("assert.txt"))
      if (std::none_of(paths.begin(), paths.end(), [&](const std::string& p) { return line.rfind(p + ": ", 0) == 0; }))
        return false;
    return true;
  }

  // Breaks the case's file, runs the program into its reader and checks the outcome.
  void RunCase() {
    const DamagedCase& c = GetParam();
    const std::string path = c.file.path;
    std::vector<std::string> paths = {path};
    if (c.file.twin) paths.push_back(c.file.twin);
    std::string environment;
    uint32_t frames = kFrameLimit;
    if (c.file.reader == Reader::kStartUp) {
      frames = 600;
    } else {
      // A versus battle of two people: the pad walks there, and a battle that starts ends the
      // run at its 20th frame.
      std::ofstream(PathOf("walk.txt")) << ThroughTheMenuToVersus("a", 30000, 40, 1500) << "sync\n"
                                        << kBattleFrames << " -\n";
      environment = "KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt KS_SHOTS=" + std::to_string(kBattleFrames) +
                    ":end.png";
    }
    if (c.file.reader == Reader::kReplay) {
      ASSERT_NO_FATAL_FAILURE(Put(path, Get("Save/Replay/replay0.dat")));
      environment += " KS_REPLAY_PLAY=" + path;
    }
    for (const std::string& p : paths) ASSERT_NO_FATAL_FAILURE(Damage(p, c.how));

    const int status = RunUntilNamed(environment, paths, frames, c.file.reader != Reader::kBattleNeeds);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), c.file.reader == Reader::kReplay ? 1 : 0) << Log();
    EXPECT_EQ(Named(paths), 1u) << Log();
    EXPECT_TRUE(LinesBeginWithOneOf(paths)) << "a line that does not begin with the file:\n" << Log();
    const size_t battleFrames = Lines("hashes.txt").size();
    if (c.file.reader == Reader::kBattle) {
      EXPECT_GT(battleFrames, kBattleFrames) << "the battle goes on without it";
    } else {
      EXPECT_EQ(battleFrames, 0u) << "no battle starts";
    }
  }
};

// The default run's cases: each kind of refusal (removed, emptied, garbage) once for the
// localisation pack, for a replay and for the battle's packs (a pack the battle goes on
// without, emptied; two it cannot start without). The table's other cases are long tests.
inline bool InDefaultRun(const DamagedCase& c) {
  static const std::pair<std::string, Break> chosen[] = {
      {"data/localize/eng.pac", Break::kRemoved},     {"data/localize/eng.pac", Break::kEmpty},
      {"data/localize/eng.pac", Break::kGarbage},     {"match.rec", Break::kRemoved},
      {"match.rec", Break::kEmpty},                   {"match.rec", Break::kGarbage},
      {"data/char/char_vs_img.pac", Break::kRemoved}, {"data/sound/bgm/24_bgm_pk.pac", Break::kEmpty},
      {"data/etc/cockpit_img.pac", Break::kGarbage},
  };
  return std::find(std::begin(chosen), std::end(chosen), std::make_pair(std::string(c.file.path), c.how)) !=
         std::end(chosen);
}

// The table's cases of some readers (every file of theirs with every break) that the default
// run takes, or those it leaves to the long tests.
inline std::vector<DamagedCase> DamagedCases(const std::vector<Reader>& readers, bool defaultRun) {
  std::vector<DamagedCase> cases;
  for (const DamagedFile& file : DamagedFiles())
    if (std::find(readers.begin(), readers.end(), file.reader) != readers.end())
      for (Break how : {Break::kRemoved, Break::kHalf, Break::kEmpty, Break::kGarbage})
        if (InDefaultRun({file, how}) == defaultRun) cases.push_back({file, how});
  return cases;
}
