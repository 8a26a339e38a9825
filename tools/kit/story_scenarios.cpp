#include "tools/kit/story_scenarios.h"

#include <string>
#include <vector>

#include "tools/kit/atf.h"
#include "tools/kit/event_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/languages.h"
#include "tools/kit/pac.h"
#include "tools/kit/story_sample.h"
#include "tools/kit/story_text_pack.h"

namespace kit {

namespace {

// The staging both scenarios share: the sample story's packs with the scenario's voices,
// both speakers standing in the room ("both"), and the text window.
std::string Staging(const std::string& voicePack) { return SampleStoryStaging(voicePack) + "call \"both\"\n"; }

// The subroutine Staging calls.
std::string BothSpeakers() {
  return "subhead \"both\"\n" + SampleStorySpeaker("vs", -380) + SampleStorySpeaker("pk", 380) + "subend\n";
}

// The "message" lines of `count` lines of the texts from line `first` (three entries a line).
std::string Messages(const std::vector<AtfEntry>& texts, size_t first, size_t count) {
  std::string lines;
  for (size_t i = first; i < first + count; ++i) lines += "message \"" + texts[3 * i].label + "\" 0 0\n";
  return lines;
}

struct SpokenLine {
  const char* key;
  const char16_t* text;
  const char16_t* code;
  const char16_t* name;
};

template <size_t N>
std::vector<AtfEntry> SpokenTexts(const SpokenLine (&lines)[N]) {
  std::vector<AtfEntry> texts;
  for (const SpokenLine& line : lines) {
    texts.push_back({line.key, line.text});
    texts.push_back({std::string("CHID_") + line.key, line.code});
    texts.push_back({std::string("NAME_") + line.key, line.name});
  }
  return texts;
}

// One scenario's script pack, its text pack in every language folder and its voice pack in
// both voice folders.
bool WriteScenario(const std::string& dataRoot, const std::string& name, const std::string& source,
                   const std::string& textPack, const std::vector<AtfEntry>& texts, const std::string& voicePack) {
  Bytes script;
  std::string error;
  if (!CompileEventScript(source, EventSet::kStory, &script, &error)) return false;
  bool ok = WriteFile(dataRoot + "/story/script/" + name + ".pac", WritePac({{name + ".scr", script}}));
  const Bytes text = StoryTextPack(texts);
  for (const char* language : kLanguages) ok &= WriteFile(dataRoot + "/story/text/" + language + "/" + textPack, text);
  const Bytes voices = SampleStoryVoicePack(texts);
  for (const char* folder : {"/story/voice/", "/story/voiceEng/"})
    ok &= WriteFile(dataRoot + folder + voicePack, voices);
  return ok;
}

std::vector<AtfEntry> VesperlineTexts() {
  static constexpr SpokenLine kLines[] = {
      {"S21_0000", u"THE BELLS OF VESPERLINE RING AT DUSK AGAIN.", u"vs", u"VESS"},
      {"S21_0001", u"THEY RING FOR WHOEVER STILL STANDS AT NIGHTFALL.", u"pk", u"PIKE"},
      {"S21_0002", u"THEN WE WILL SEE WHICH OF US THAT IS.", u"vs", u"VESS"},
      {"S21_0003", u"COME, THEN. THE BELLS ARE WAITING.", u"pk", u"PIKE"},
      {"S21_0004", u"THE LAST BELL HAS RUNG. THE TOWN SLEEPS.", u"vs", u"VESS"},
  };
  return SpokenTexts(kLines);
}

std::vector<AtfEntry> FirstLessonTexts() {
  static constexpr SpokenLine kLines[] = {
      {"S32_0000", u"A GUARD HOLDS WHEN YOU LEAN AWAY FROM THE BLOW.", u"pk", u"PIKE"},
      {"S32_0001", u"AND A THROW BREAKS A GUARD THAT HOLDS TOO LONG.", u"vs", u"VESS"},
      {"S32_0002", u"THEN KEEP THEM GUESSING. THAT IS THE WHOLE LESSON.", u"pk", u"PIKE"},
  };
  return SpokenTexts(kLines);
}

}  // namespace

bool WriteStoryScenarios(const std::string& dataRoot) {
  // Vesperline: four lines, the story battle of the sample fighters, the portraits set again
  // in the adventure scene built after it, the closing line and the clear.
  const std::vector<AtfEntry> vesperline = VesperlineTexts();
  const std::string vesperlineSource = "mainhead\ncheckpoint\n" + Staging("voice_s21.pac") +
                                       Messages(vesperline, 0, 4) +
                                       "setbtl_id 21\nsetbtl_roundnum 1\nsetbtl_time 60\nsetbtl_cpulv 1\n"
                                       "setbtl_char 2 4\ncheckpoint\nbattlescene\ncall \"both\"\n" +
                                       Messages(vesperline, 4, 1) + "gameclear 0\nmainend\n" + BothSpeakers();
  bool ok = WriteScenario(dataRoot, "storyscr_vesperline", vesperlineSource, "storytext_vesperline.pac", vesperline,
                          "voice_s21.pac");
  // The first lesson of the teaching menu: three lines and the clear. The previous
  // edition's lessons share one text pack.
  const std::vector<AtfEntry> lesson = FirstLessonTexts();
  const std::string lessonSource = "mainhead\ncheckpoint\n" + Staging("voice_s32.pac") + Messages(lesson, 0, 3) +
                                   "gameclear 0\nmainend\n" + BothSpeakers();
  ok &= WriteScenario(dataRoot, "storyscr_tips11", lessonSource, "storytext_tips15.pac", lesson, "voice_s32.pac");
  return ok;
}

}  // namespace kit
