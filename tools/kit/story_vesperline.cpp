/*
 * Writes one complete story scene as the game's data files: a compiled event script, a text pack
 * for each language and a voice pack for each voice folder. The script refers to the texts by
 * message key and to the voices by pack name, so the keys in VesperlineTexts and the file names in
 * WriteVesperlineStory have to stay in step with it. One table of texts feeds both the text pack
 * and the voice pack. The common, background and portrait packs that the script names are not
 * written here.
 */
#include "tools/kit/story_vesperline.h"

#include "tools/kit/event_script.h"
#include "tools/kit/languages.h"
#include "tools/kit/pac.h"
#include "tools/kit/story_sample.h"
#include "tools/kit/story_text_pack.h"

namespace kit {

namespace {

// Both fighters stand in the room; "vs" speaks first. After the battle the adventure scene
// is built anew, so the portraits are set again before the closing line.
constexpr const char* kVesperlineScript =
    "mainhead\n"
    "checkpoint\n"
    "set_cmnpac \"story_common.pac\"\n"
    "set_voicepac \"voice_s21.pac\"\n"
    "set_imagepac \"story_sample.pac\"\n"
    "set_bg \"story_bg_room.pac\" \"story_bg_room_img.pac\" 0\n"
    "add_avatarpac \"avatar_vs.pac\" \"vs\" 0\n"
    "add_avatarpac \"avatar_pk.pac\" \"pk\" 0\n"
    "textwin 0\n"
    "textwindraw 1\n"
    "initscene 0\n"
    "call \"both\"\n"
    "message \"S21_0000\" 0 0\n"
    "message \"S21_0001\" 0 0\n"
    "message \"S21_0002\" 0 0\n"
    "message \"S21_0003\" 0 0\n"
    "setbtl_id 21\n"
    "setbtl_roundnum 1\n"
    "setbtl_time 60\n"
    "setbtl_cpulv 1\n"
    "setbtl_char 2 4\n"
    "checkpoint\n"
    "battlescene\n"
    "call \"both\"\n"
    "message \"S21_0004\" 0 0\n"
    "gameclear 0\n"
    "mainend\n"
    "subhead \"both\"\n"
    "create_avatar \"vs\"\n"
    "set_avatarbase \"vs\" \"normal\" \"normal\"\n"
    "set_avatarmask \"vs\" \"def\"\n"
    "set_avatar_pos \"vs\" -380 -160 -10\n"
    "create_avatar \"pk\"\n"
    "set_avatarbase \"pk\" \"normal\" \"normal\"\n"
    "set_avatarmask \"pk\" \"def\"\n"
    "set_avatar_pos \"pk\" 380 -160 -10\n"
    "subend\n";

}  // namespace

std::vector<AtfEntry> VesperlineTexts() {
  struct Line {
    const char* key;
    const char16_t* text;
    const char16_t* code;
    const char16_t* name;
  };
  // The keys are those the script's message commands show: 0000 to 0003 before the battle and 0004
  // after it. The codes match the avatar names the script creates, "vs" and "pk".
  static constexpr Line kLines[] = {
      {"S21_0000", u"THE BELLS OF VESPERLINE RING AT DUSK AGAIN.", u"vs", u"VESS"},
      {"S21_0001", u"THEY RING FOR WHOEVER STILL STANDS AT NIGHTFALL.", u"pk", u"PIKE"},
      {"S21_0002", u"THEN WE WILL SEE WHICH OF US THAT IS.", u"vs", u"VESS"},
      {"S21_0003", u"COME, THEN. THE BELLS ARE WAITING.", u"pk", u"PIKE"},
      {"S21_0004", u"THE LAST BELL HAS RUNG. THE TOWN SLEEPS.", u"vs", u"VESS"},
  };
  std::vector<AtfEntry> texts;
  for (const Line& line : kLines) {
    // Each line becomes three entries, the bare key and its two prefixed companions, so the five
    // lines give fifteen.
    texts.push_back({line.key, line.text});
    texts.push_back({std::string("CHID_") + line.key, line.code});
    texts.push_back({std::string("NAME_") + line.key, line.name});
  }
  return texts;
}

bool WriteVesperlineStory(const std::string& dataRoot) {
  Bytes script;
  std::string error;
  // The script is compiled before anything is written, so a script that does not compile leaves
  // the files on disk untouched.
  if (!CompileEventScript(kVesperlineScript, EventSet::kStory, &script, &error)) return false;
  bool ok = WriteFile(dataRoot + "/story/script/storyscr_vesperline.pac",
                      WritePac({{"storyscr_vesperline.scr", script}}));
  const std::vector<AtfEntry> texts = VesperlineTexts();
  // Built once with the default 16 by 24 cells; each language folder receives the same bytes, so
  // the texts are the same in all of them.
  const Bytes text = StoryTextPack(texts);
  for (const char* language : kLanguages)
    ok &= WriteFile(dataRoot + "/story/text/" + language + "/storytext_vesperline.pac", text);
  const Bytes voices = SampleStoryVoicePack(texts);
  // The file name must equal the one the script gives to set_voicepac. As with the text packs, a
  // failed write does not stop the remaining ones.
  for (const char* folder : {"/story/voice/", "/story/voiceEng/"}) ok &= WriteFile(dataRoot + folder + "voice_s21.pac", voices);
  return ok;
}

}  // namespace kit
