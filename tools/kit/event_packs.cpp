#include "tools/kit/event_packs.h"

#include <cstdio>

#include "tools/kit/battle_packs.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/event_script.h"
#include "tools/kit/hip.h"
#include "tools/kit/languages.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/match_screen_packs.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"

namespace kit {
namespace {

// A fighter's arcade events, "01" to "05", and the endings of their voice packs' names.
constexpr int kArcadeEvents = 5;
const char* const kVoiceEnds[kArcadeEvents] = {"b04", "b08", "b09", "b10", "end"};

Bytes Compile(const std::string& source, EventSet set) {
  Bytes out;
  std::string error;
  CompileEventScript(source, set, &out, &error);  // the kit's own sources always compile
  return out;
}

std::string Upper(std::string code) {
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return code;
}

// A portrait card of one colour with a lighter frame and the fighter's code, in the middle
// of a clear 256-pixel square: the event places the square half off the screen's side, so
// the card keeps 64 clear pixels round it and stands whole beside its window.
Bytes Portrait(uint32_t colour, const std::u16string& code) {
  constexpr uint32_t kSide = 256, kMargin = 64, kCard = kSide - 2 * kMargin, kDot = 6;
  HipImage image;
  image.width = image.height = kSide;
  image.pixels.assign(size_t(kSide) * kSide, 0);
  for (uint32_t y = kMargin; y < kMargin + kCard; ++y)
    for (uint32_t x = kMargin; x < kMargin + kCard; ++x) {
      const bool frame = x < kMargin + 3 || x >= kMargin + kCard - 3 || y < kMargin + 3 || y >= kMargin + kCard - 3;
      image.pixels[size_t(y) * kSide + x] = frame ? 0xFFFFFFFFu : colour;
    }
  const uint32_t wide = uint32_t(code.size()) * 6 * kDot - kDot;
  DrawDotText(image, code, (kSide - wide) / 2, (kSide - 7 * kDot) / 2, kDot);
  return WriteHip(image);
}

// An arcade event's two-digit number ("01" to "05").
std::string EventNumber(int event) {
  char n[8];
  std::snprintf(n, sizeof n, "%02d", event);
  return n;
}

}  // namespace

std::string SampleArcadeEventSource(const std::string& code) {
  // Appended rather than a literal + a temporary, which GCC 12 at -O3 takes for an overlap.
  std::string face = "\"";
  face += Upper(code);
  face += '"';
  std::string source;
  for (int event = 1; event <= kArcadeEvents; ++event) {
    const std::string n = EventNumber(event);
    source += "EventHead \"ArcadeEvent" + n + "_A\"\n"
              "Btl_CreateMsgWindow\n"
              "Btl_SetMsgWindowFace 0 " + face + " 0\n"
              "Btl_SetMsgWindowFace 1 \"EX\" 1\n"
              "Btl_RequstMessage 0 \"ARCEVE" + n + "_A_0\"\n"
              "Btl_RequstMessage 1 \"ARCEVE" + n + "_A_1\"\n"
              "Btl_RequstEventVoice 0 \"arceve" + n + "_a_0\" 10\n"
              "Btl_WaitMessage\n"
              "Btl_SetFadeColor 255 255 255\n"
              "Btl_ReqFadeOut 20\n"
              "Wait 20\n"
              "Btl_DeleteMsgWindow\n"
              "Btl_ReqFadeIn 20\n"
              "Wait 20\n"
              "EventEnd\n"
              "EventHead \"ArcadeEvent" + n + "_B\"\n"
              "Btl_CreateMsgWindow\n"
              "Btl_SetMsgWindowFace 0 " + face + " 2\n"
              "Btl_RequstMessage 0 \"ARCEVE" + n + "_B_0\"\n"
              "Btl_WaitMessage\n"
              "EventEnd\n";
  }
  return source;
}

Bytes SampleArcadeEventPack(const std::string& code) {
  return WritePac({{"event_arc" + code + ".scr", Compile(SampleArcadeEventSource(code), EventSet::kArcade)}});
}

namespace {

const std::u16string kArcadeLines[] = {u"SO YOU MADE IT THIS FAR.", u"STAND ASIDE. I HAVE A FIGHT TO WIN.",
                                       u"THAT SETTLES IT."};

}  // namespace

std::vector<std::pair<std::string, std::u16string>> SampleArcadeTexts() {
  std::vector<std::pair<std::string, std::u16string>> texts;
  for (int event = 1; event <= kArcadeEvents; ++event) {
    const std::string n = "ARCEVE0" + std::to_string(event);
    texts.insert(texts.end(),
                 {{n + "_A_0", kArcadeLines[0]}, {n + "_A_1", kArcadeLines[1]}, {n + "_B_0", kArcadeLines[2]}});
  }
  return texts;
}

// The story font's layout with readable dot letters, as the ending's pack of the same name.
Bytes SampleArcadeTextPack() { return WriteSampleTextPack(SampleArcadeTexts()); }

std::vector<ToneEntry> SampleArcadeVoiceTones() {
  std::vector<ToneEntry> voices;
  for (int event = 1; event <= kArcadeEvents; ++event)
    voices.push_back({"arceve0" + std::to_string(event) + "_a_0", 22050, 330.0f});
  return voices;
}

Bytes SampleArcadeVoicePack() { return WriteSoundPack(SampleArcadeVoiceTones(), SoundCodec::Wave, 1, 22050); }

std::string SampleStoryStaging(const std::string& voicePack) {
  return "set_cmnpac \"story_common.pac\"\n"
         "set_voicepac \"" + voicePack + "\"\n"
         "set_imagepac \"story_sample.pac\"\n"
         "set_bg \"story_bg_room.pac\" \"story_bg_room_img.pac\" 0\n"
         "add_avatarpac \"avatar_vs.pac\" \"vs\" 0\n"
         "add_avatarpac \"avatar_pk.pac\" \"pk\" 0\n"
         "textwin 0\n"
         "textwindraw 1\n"
         "initscene 0\n";
}

std::string SampleStorySpeaker(const std::string& code, int x) {
  const std::string name = "\"" + code + "\"";
  return "create_avatar " + name + "\n"
         "set_avatarbase " + name + " \"normal\" \"normal\"\n"
         "set_avatarmask " + name + " \"def\"\n"
         "set_avatar_pos " + name + " " + std::to_string(x) + " -160 -10\n";
}

// The sample scenario: a first scene of voiced messages, the speakers' mouths moving to
// them, and a choice (two pictures of the image pack, one in indexed colours, between the
// portraits of both speakers, before a 3-D background that stays for the scenes after it),
// a save point into
// a second scene (the portrait of "vs"), a battle of one round against "pk" at 1 % health
// (so the first hit of "vs" ends it), the interlude of stage 32 under its camera sweep, a
// message after it, the story movie and the clear.
Bytes SampleStoryScript() {
  return Compile(
      "mainhead\n"
      "flag_local 1 0\n"
      "checkpoint\n" +
      SampleStoryStaging("voice_s00.pac") +
      "create_obj_spr \"room\" \"story_room\"\n"
      "set_obj_pos \"room\" 640 120 0\n"
      "create_obj_spr \"sign\" \"story_sign\"\n"
      "set_obj_pos \"sign\" 640 260 0\n"
      "call \"show_vs\"\n" +
      SampleStorySpeaker("pk", 380) +
      "message \"S00_0000\" 0 0\n"
      "message \"S00_0001\" 0 0\n"
      "select \"S00_SEL0\" \"S00_SEL1\"\n"
      "if_select 0\n"
      "flag_tmp 0 1\n"
      "message \"S00_0002\" 0 0\n"
      "if_select 1\n"
      "flag_tmp 0 2\n"
      "message \"S00_0003\" 0 0\n"
      "endif\n"
      "savepoint \"S00_TITLE\"\n"
      "initscene 0\n"
      "call \"show_vs\"\n"
      "message \"S00_0004\" 0 0\n"
      "call \"battle_setup\"\n"
      "checkpoint\n"
      "battlescene\n"
      "if_btlrep 0\n"
      "addflag_local 1 1\n"
      "endif\n"
      "checkpoint\n"
      "extrascene 2\n"
      "message \"S00_0005\" 0 0\n"
      "moviestart \"ks15story00\"\n"
      "wait_moviefinish\n"
      "gameclear 0\n"
      "mainend\n"
      "subhead \"show_vs\"\n" +
      SampleStorySpeaker("vs", -380) +
      "subend\n"
      "subhead \"battle_setup\"\n"
      "setbtl_id 1\n"
      "setbtl_roundnum 1\n"
      "setbtl_time 60\n"
      "setbtl_cpulv 1\n"
      "setbtl_char 2 4\n"
      "setbtl_life -1 1\n"
      "setbtl_addskillcounter 0 \"NmlAtk5A\" 2\n"
      "subend\n",
      EventSet::kStory);
}

Bytes SampleOpeningScript() {
  return Compile(
      "mainhead\n"
      "checkpoint\n"
      "set_cmnpac \"story_common.pac\"\n"
      "set_voicepac \"voice_s18.pac\"\n"
      "textwin 0\n"
      "textwindraw 1\n"
      "initscene 0\n"
      "message \"S18_0000\" 0 0\n"
      "gameclear 0\n"
      "mainend\n",
      EventSet::kStory);
}

bool WriteSampleEventPacks(const std::string& dataRoot) {
  bool ok = WriteFile(dataRoot + "/etc/cmn_ch_p.pac",
                      WritePac({{"cmn_ch_p_vs_0.hip", Portrait(0xFF3050A0u, u"VS")},
                                {"cmn_ch_p_pk_0.hip", Portrait(0xFFA04030u, u"PK")},
                                {"cmn_ch_p_ts_0.hip", Portrait(0xFF40A050u, u"TS")}}));
  for (const char* code : kSampleFighters) {
    ok &= WriteFile(dataRoot + "/event/event_arc" + code + ".pac", SampleArcadeEventPack(code));
    // Each event has its own text and voice pack; the sample's all hold every event's.
    for (int event = 1; event <= kArcadeEvents; ++event) {
      const std::string n = EventNumber(event);
      for (const char* language : kLanguages)
        ok &= WriteFile(dataRoot + "/etc/text/" + language + "/arceve" + code + n + ".pac", SampleArcadeTextPack());
      for (const char* folder : {"/sound/voice/", "/sound/voice_eng/"})
        ok &= WriteFile(dataRoot + folder + "varc_" + code + "_" + kVoiceEnds[event - 1] + ".pac",
                        SampleArcadeVoicePack());
    }
  }
  return ok;
}

namespace {

// A lesson step that uses the whole lesson command set.
std::string SampleLessonSource() {
  return "EventHead \"Tutorial01_00_01\"\n"
         "Btl_CreateMsgWindow\nBtl_SetMsgWindowFace 0 \"EX\" 1\nBtl_RequstMessage 0 \"TUT_GUIDE_01\"\n"
         "Btl_RequstEventVoice 0 \"coach_01\" 10\nBtl_WaitMessage\nBtl_ButtonPushWait\n"
         "Btl_DeleteMsgWindowFace\nBtl_DeleteMsgWindow\nBtl_WaitCamMove\n"
         "Btl_SuccessCondition 0 \"airdash\"\nBtl_AllClearFigure 0 3\nBtl_SuccessTime 0 2\n"
         "Btl_HpSet 0 50\nBtl_HeatSet 0 100\nBtl_HpHeal 0 \"ON\"\nBtl_HeatHeal 0 \"ON\"\nBtl_BarstHeal 0 \"OFF\"\n"
         "Btl_EnemyGuard 0 \"ALLON\"\nBtl_EnemyStatus 0 \"STAND\"\nBtl_EnemyUkemi 0 \"ON\"\nBtl_SetCounter 0 \"ON\"\n"
         "Btl_SetSpecialGauge 2 \"TS\"\nBtl_SuccessComboSet 0 \"NmlAtk5A\" \"CHA_STEP_1\"\n"
         "Btl_SuccessComboSet 4 \"JC\" \"CHA_STEP_2\"\nBtl_SuccessText 0 \"TUT_SUCCESS_01\"\n"
         "Btl_TitleText 0 \"TUT_TITLE_01\"\nBtl_CPEffectPlay 0 \"Spark\"\nBtl_CPEffectDelete\n"
         "Btl_SetPlayerSample 0 \"lesson01_pl\"\nBtl_SetCoachSample 0 \"lesson01_co\"\n"
         "Btl_PlaySamplePlay 0 \"OFF\"\nBtl_FlashIcon 0 \"CMDA\"\nBtl_GotoNextLesson\n"
         "Btl_SetLessonType 0 \"MAINLAST\"\nBtl_SetAstralMission 0 \"OFF\"\nBtl_SetCorner 0 \"PLAYER\"\n"
         "Wait 2\nEventEnd\n";
}

// Two frames of input codes and the end mark, little-endian.
Bytes SampleDemo(uint32_t code) { return {uint8_t(code), uint8_t(code >> 8), 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace

bool WriteEventScriptFuzzSeeds(const std::string& root) {
  {
    // The lesson target reads two u32 lengths (script pack, player pack), then the script
    // pack and the two sample packs: one lesson using every command, and the sample's
    // class A lesson 1 (a recipe mission leading to the next).
    const auto seed = [](const Bytes& scripts, const Bytes& player, const Bytes& coach) {
      Bytes out;
      for (uint32_t n : {uint32_t(scripts.size()), uint32_t(player.size())})
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(n >> (8 * b)));
      for (const Bytes* part : {&scripts, &player, &coach}) out.insert(out.end(), part->begin(), part->end());
      return out;
    };
    const Bytes every = WritePac({{"lesson.scr", Compile(SampleLessonSource(), EventSet::kLesson)}});
    if (!WriteFile(root + "/lesson_script_fuzz/lesson.bin",
                   seed(every, WritePac({{"lesson01_pl", SampleDemo(0x16)}}), WritePac({{"lesson01_co", SampleDemo(0x14)}}))))
      return false;
    const Bytes recipe = WritePac({{"m1.scr", Compile(SampleLessonClassASource(1), EventSet::kLesson)},
                                   {"m2.scr", Compile(SampleLessonClassASource(2), EventSet::kLesson)}});
    const Bytes player = WritePac({{"tut01_01_pl", WriteDemo(SampleAttackDemo())}});
    if (!WriteFile(root + "/lesson_script_fuzz/recipe.bin", seed(recipe, player, player))) return false;
  }
  const std::string folder = root + "/event_script_fuzz/";
  // The fuzz target reads the first byte as the engine (0 arcade, 1 story, 2 lesson).
  auto seed = [](uint8_t engine, Bytes script) {
    script.insert(script.begin(), engine);
    return script;
  };
  bool ok = WriteFile(folder + "arcade.bin", seed(0, Compile(SampleArcadeEventSource("vs"), EventSet::kArcade)));
  ok &= WriteFile(folder + "story.bin", seed(1, SampleStoryScript()));
  ok &= WriteFile(root + "/story_script_fuzz/sample.bin", SampleStoryScript());
  ok &= WriteFile(folder + "lesson.bin",
                  seed(2, Compile("EventHead \"Tutorial01_00_01\"\nWait 3\nEventEnd\n", EventSet::kLesson)));
  return ok;
}

}  // namespace kit
