/*
 * Writes the sample ending's data: a UI script with its animations, and the images, texts, voices,
 * effects and music the script refers to. EndingScript refers to labels and sounds by name, and
 * WriteSampleEnding must write packs under those same names, so a name changed in one place has to
 * change in the other. The fighter codes drive both sides: each gives a script entry, an image
 * pack, voice and music packs, and a text pack per language. WriteSampleEnding carries on after a
 * failed write and reports the failure in its result.
 */
#include "tools/kit/ending_packs.h"

#include <vector>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/event_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/match_screen_packs.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

// Lower-case letters only, as EndingUpperCode shifts each character without a test. The position
// in this list sets the fighter's plate shade and tone pitches in WriteSampleEnding.
const char* const kEndingCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os",
                                    "zk", "iv", "mi", "vg", "ys", "rp", "gh", "tw", "od"};
const char* const kEndingLanguages[] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
constexpr int kEndingStaffLines = 6;

std::string EndingUpperCode(const std::string& code) {
  std::string upper = code;
  for (char& c : upper) c = char(c - 'a' + 'A');
  return upper;
}

std::u16string EndingWide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Light dot letters on a plate of the colour.
Bytes EndingCaption(const std::string& text, uint32_t dot, uint32_t colour) {
  HipImage image;
  // Six dots a letter, plus a dot of margin on each side; the height is seven dot rows with the
  // same margins. "STAFF" in 8-pixel dots gives 5 * 48 + 16 = 256 by 72, the size
  // WriteSampleEndingPack repeats for "staff.jon".
  image.width = uint32_t(text.size()) * 6 * dot + 2 * dot;
  image.height = 9 * dot;
  image.pixels.assign(size_t(image.width) * image.height, colour);
  DrawDotText(image, EndingWide(text), dot, dot, dot);
  return WriteHip(image);
}

Bytes EndingLayout(const std::string& image, float width, float height) {
  UiLayout layout;
  layout.images = {image};
  // The second rectangle is centred on the origin, so a script position names the picture's
  // middle: the 1280 x 768 backdrop at (640, 384) covers 0 to 1280 and 0 to 768.
  layout.parts = {{{0, 0, width, height}, {-width / 2, -height / 2, width, height}}};
  return WriteUiLayout(layout);
}

// Script names, by their index in the name table.
struct ScriptNameTable {
  // Refers to the script's own list, so the script must outlive this object.
  std::vector<std::string>& table;
  int32_t operator()(const std::string& name) {
    // A name used again gets its first index back, so the voice shared by scenes A and C takes one
    // slot.
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i] == name) return int32_t(i);
    table.push_back(name);
    return int32_t(table.size() - 1);
  }
};

// Animations of "ending.pac", in order.
enum : int32_t { kEdBackAnim, kEdFighterAnim, kEdAddAAnim, kEdAddBAnim, kEdAddCAnim, kEdScoreAnim, kEdStaffAnim, kEdAnimations };

Bytes EndingScript() {
  UiScript script;
  ScriptNameTable name{script.names};
  std::vector<UiEntry>& e = script.entries;
  auto add = [&](const std::string& entry, std::vector<UiCommand> commands) {
    e.push_back({entry, std::move(commands)});
    // The index is what CreateChild takes, so an entry must be added before the entries that
    // create it.
    return int32_t(e.size() - 1);
  };
  auto held = [](int32_t animation, int32_t x, int32_t y) {
    // The position is set once, ahead of the label; the wait and jump then repeat, holding the
    // picture until the parent deletes its children.
    return std::vector<UiCommand>{Ui("ChangeAnimation", {animation}), Ui("SetPosition", {x, y, 0}), Ui("SetLabel", {0}),
                                  Ui("Wait", {600}), Ui("JumpToLabel", {0})};
  };
  const int32_t back = add("Backdrop", held(kEdBackAnim, 640, 384));
  const int32_t fighter = add("FighterArt", held(kEdFighterAnim, 640, 300));
  const int32_t text = add("Text", {Ui("SetPosition", {640, 620, 0}), Ui("SetLabel", {0}), Ui("Wait", {600}),
                                    Ui("JumpToLabel", {0})});
  // Sets no position of its own: the staff roll passes x and y with each line.
  const int32_t line = add("StaffLine", {Ui("SetLabel", {0}), Ui("Wait", {600}), Ui("JumpToLabel", {0})});
  // A part: its picture, a text child, its sound, then it ends with its children.
  auto part = [&](const std::string& entry, std::vector<UiCommand> first, const std::string& label,
                  std::vector<UiCommand> sound, int32_t frames) {
    std::vector<UiCommand> c = {Ui("CreateChild", {back})};
    c.insert(c.end(), first.begin(), first.end());
    c.push_back(Ui("EdChildEndingText", {text, name(label)}));
    c.insert(c.end(), sound.begin(), sound.end());
    c.push_back(Ui("Wait", {frames}));
    c.push_back(Ui("DeleteChildren"));
    add(entry, c);
  };
  for (const char* code : kEndingCodes) {
    const std::string upper = EndingUpperCode(code);
    // The sound argument is built before part looks up the label, so the first fighter's voice,
    // music and "ARC_DV" get name indices 0, 1 and 2.
    part("Ending_" + upper, {Ui("CreateChild", {fighter})}, "ARC_" + upper,
         {Ui("EdPlayVoice", {name(std::string("varc_") + code + "_end")}),
          Ui("EdPlayMusic", {name(std::string("bgm_end_") + code)}), Ui("EdMusicVolume", {100, 1})},
         kSampleEndingFrames);
  }
  const int32_t addA = add("AddA", held(kEdAddAAnim, 640, 200)), addB = add("AddB", held(kEdAddBAnim, 640, 200)),
                addC = add("AddC", held(kEdAddCAnim, 640, 200));
  // C borrows A's voice, since WriteSampleEnding writes just two additional voices.
  const struct {
    const char* suffix;
    int32_t picture;
    const char* voice;
  } kAdditional[] = {{"A", addA, "varc_00_adda"}, {"B", addB, "varc_00_addb"}, {"C", addC, "varc_00_adda"}};
  for (const auto& a : kAdditional)
    part(std::string("Ending_175Add_") + a.suffix, {Ui("CreateChild", {a.picture})}, std::string("ADD_") + a.suffix,
         {Ui("EdPlayVoice", {name(a.voice)}), Ui("EdPlayEffect", {name("seend_00")})}, kSampleEndingFrames);
  const int32_t score = add("ScoreCaption", held(kEdScoreAnim, 640, 300));
  part("Ending_00", {Ui("CreateChild", {score})}, "ARC_00", {}, kSampleEndingFrames);
  const int32_t staff = add("StaffCaption", held(kEdStaffAnim, 640, 120));
  for (const char* roll : {"StaffRollVR2ForCons", "StaffRollCons", "StaffRollConsCt"}) {
    std::vector<UiCommand> c = {Ui("CreateChild", {back}), Ui("CreateChild", {staff})};
    // The three rolls use the same labels and so the same name indices; what they show differs by
    // the text pack in use. Lines sit 64 apart, from y 240 to 560 for the sixth, which leaves the
    // thanks at 680 clear.
    for (int n = 0; n < kEndingStaffLines; ++n) {
      const std::string label = "STAFF_0" + std::to_string(n);
      c.push_back(Ui(n % 2 ? "EdChildStaffText" : "EdChildStaffTextCentred", {line, name(label), 640, 240 + 64 * n}));
    }
    c.push_back(Ui("EdChildStaffTextB", {line, name("THANKS"), 640, 680}));
    c.push_back(Ui("Wait", {kSampleStaffRollFrames}));
    c.push_back(Ui("DeleteChildren"));
    add(roll, c);
  }
  return WriteUiScript(script);
}

std::vector<std::pair<std::string, std::u16string>> EndingStaffTexts(const std::string& roll, int pack) {
  // Needs a role for each of the kEndingStaffLines: a missing one would be a null pointer, from
  // which no std::string can be made.
  static const char* const kRoles[kEndingStaffLines] = {"DIRECTOR", "PROGRAM", "ART", "SOUND", "SCRIPT", "TEST"};
  std::vector<std::pair<std::string, std::u16string>> texts;
  // The keys must match the script's "STAFF_0n" labels. Pack 1 holds the role in brackets, as
  // "(ART)", while packs 0 and 2 add the roll's name, as "ART  VR2".
  for (int n = 0; n < kEndingStaffLines; ++n)
    texts.push_back({"STAFF_0" + std::to_string(n),
                     EndingWide(pack == 1 ? std::string("(") + kRoles[n] + ")" : std::string(kRoles[n]) + "  " + roll)});
  texts.push_back({"THANKS", u"THANK YOU FOR PLAYING"});
  return texts;
}

Bytes EndingMusicPack(const std::string& name, float hertz) {
  return WriteSoundPack({{name + ".ogg", 88200, hertz}}, SoundCodec::OggVorbis, 2, 44100);
}

}  // namespace

Bytes WriteSampleEndingPack() {
  // The order must follow the kEd...Anim enum, because the script selects animations by number:
  // "back.jon" is 0 and "staff.jon" is 6.
  std::vector<PacEntry> animations = {{"back.jon", EndingLayout("ed_back.bmp", 1280, 768)},
                                      {"fighter.jon", EndingLayout("ed_fighter.bmp", 384, 384)},
                                      {"adda.jon", EndingLayout("ed_add_a.bmp", 18 * 6 * 6 + 12, 54)},
                                      {"addb.jon", EndingLayout("ed_add_b.bmp", 18 * 6 * 6 + 12, 54)},
                                      {"addc.jon", EndingLayout("ed_add_c.bmp", 18 * 6 * 6 + 12, 54)},
                                      {"score.jon", EndingLayout("ed_score.bmp", 11 * 6 * 8 + 16, 72)},
                                      {"staff.jon", EndingLayout("ed_staff.bmp", 5 * 6 * 8 + 16, 72)}};
  // The animations form a pack inside the pack; compression is applied once, around the whole.
  return WriteCompressedPac(WritePac({{"animations.pac", WritePac(animations)}, {"ending.etc", EndingScript()}}));
}

bool WriteSampleEnding(const std::string& dataRoot) {
  const std::string etc = dataRoot + "/etc/";
  // Combining results with &= rather than && keeps the later writes running after one fails.
  bool ok = WriteFile(etc + "ending.pac", WriteSampleEndingPack());
  // The common images; fighter 18's set has a backdrop of its own.
  for (const auto& [file, colour] : {std::pair<const char*, uint32_t>{"edimg_00.pac", 0xFF101420u},
                                     std::pair<const char*, uint32_t>{"edimg_02.pac", 0xFF201018u}}) {
    HipImage back;
    back.width = 1280;
    back.height = 768;
    back.pixels.assign(size_t(back.width) * back.height, colour);
    // Both common packs use the same entry names, so the same layouts serve with either; just the
    // backdrop colour differs.
    ok &= WriteFile(etc + file, WritePac({{"ed_back.hip", WriteHip(back)},
                                          {"ed_add_a.hip", EndingCaption("ANOTHER ROAD  A", 6, 0xFF302018u)},
                                          {"ed_add_b.hip", EndingCaption("ANOTHER ROAD  B", 6, 0xFF183020u)},
                                          {"ed_add_c.hip", EndingCaption("ANOTHER ROAD  C", 6, 0xFF182030u)},
                                          {"ed_score.hip", EndingCaption("FINAL SCORE", 8, 0xFF182030u)},
                                          {"ed_staff.hip", EndingCaption("STAFF", 8, 0xFF182030u)}}));
  }
  for (size_t f = 0; f < std::size(kEndingCodes); ++f) {
    const std::string code = kEndingCodes[f], upper = EndingUpperCode(code);
    // Puts the index into the red byte, from 0x40 for the first fighter to 64 + 9 * 18 = 226 for
    // the last. The byte holds out to index 21, at 253; beyond that the red would wrap.
    const uint32_t shade = 0xFF003050u | uint32_t(0x40 + 9 * f) << 16;
    ok &= WriteFile(etc + "edimg_" + code + ".pac", WritePac({{"ed_fighter.hip", EndingCaption(upper + " ENDING", 8, shade)}}));
    // The fifth arcade event's voices share the pack.
    std::vector<ToneEntry> tones = SampleArcadeVoiceTones();
    // The entry name equals the file name and the name the script plays. Pitches climb 10 a
    // fighter, from 330 to 510, so neighbours can be told apart by ear.
    tones.push_back({"varc_" + code + "_end", 22050, 330.0f + 10.0f * float(f)});
    const Bytes voice = WriteSoundPack(tones, SoundCodec::Wave, 1, 22050);
    for (const char* folder : {"/sound/voice/", "/sound/voice_eng/"})
      ok &= WriteFile(dataRoot + folder + "varc_" + code + "_end.pac", voice);
    ok &= WriteFile(dataRoot + "/sound/bgm_end/bgm_end_" + code + ".pac",
                    EndingMusicPack("bgm_end_" + code, 220.0f + 5.0f * float(f)));
  }
  for (const char* language : kEndingLanguages) {
    const std::string folder = etc + "text/" + language + "/";
    // The additional scenes and the score mode read their labels from the fighter's text,
    // which the fifth arcade event shares.
    for (const char* code : kEndingCodes) {
      const std::string upper = EndingUpperCode(code);
      // "ARC_" labels differ by fighter, while the additional and score labels are repeated in
      // each pack. All the language folders get the same English text.
      std::vector<std::pair<std::string, std::u16string>> texts = {
          {"ARC_" + upper, EndingWide(upper + " WALKS ON.\nTHE FIGHT IS OVER.")},
          {"ADD_A", u"MEANWHILE, FAR AWAY..."},
          {"ADD_B", u"SOMEWHERE, SOMEONE WAITS."},
          {"ADD_C", u"THE GATE STIRS."},
          {"ARC_00", u"YOUR RUN IS OVER."}};
      for (const auto& text : SampleArcadeTexts()) texts.push_back(text);
      ok &= WriteFile(folder + "arceve" + code + "05.pac", WriteSampleTextPack(texts));
    }
    const struct {
      const char* roll;
      const char* packs[3];
    } kRolls[] = {{"VR2", {"staffrollVR2_0", "staffrollVR2_1", "staffrollVR2_2"}},
                  {"STORY", {"staffrollcons0", "staffrollcons1", "staffrollcons2"}},
                  {"CLASSIC", {"staffroll0", "staffroll1", "staffroll2"}}};
    for (const auto& r : kRolls)
      for (int p = 0; p < 3; ++p)
        ok &= WriteFile(folder + r.packs[p] + ".pac", WriteSampleTextPack(EndingStaffTexts(r.roll, p)));
  }
  for (const char* folder : {"/sound/voice/", "/sound/voice_eng/"}) {
    ok &= WriteFile(dataRoot + folder + "varc_00_adda.pac",
                    WriteSoundPack({{"varc_00_adda", 22050, 262.0f}}, SoundCodec::Wave, 1, 22050));
    ok &= WriteFile(dataRoot + folder + "varc_00_addb.pac",
                    WriteSoundPack({{"varc_00_addb", 22050, 294.0f}}, SoundCodec::Wave, 1, 22050));
  }
  ok &= WriteFile(dataRoot + "/sound/se/seend.pac",
                  WriteSoundPack({{"seend_00", 4410, 523.0f}}, SoundCodec::Wave, 1, 22050));
  // Each name serves as both the file's name and, with ".ogg" added, its entry's name.
  const struct {
    const char* file;
    float hertz;
  } kMusic[] = {{"76_ending_c", 262.0f}, {"96_ending_ex", 247.0f}, {"07_ending_b", 233.0f}, {"08_staffroll_a", 294.0f},
                {"09_staffroll_b", 311.0f}, {"61_ending15", 277.0f}, {"41_horror", 110.0f}};
  for (const auto& m : kMusic) ok &= WriteFile(dataRoot + "/sound/bgm/" + m.file + ".pac", EndingMusicPack(m.file, m.hertz));
  return ok;
}

bool WriteEndingFuzzSeeds(const std::string& root) {
  // A short ending text beside a 600-letter staff line, far longer than the sample's own lines;
  // the second seed is an ordinary staff-roll pack.
  bool ok = WriteFile(root + "/ending_texts_fuzz/ending.pac",
                      WriteSampleTextPack({{"ARC_DV", u"DV WALKS ON."}, {"STAFF_00", std::u16string(600, u'S')}}));
  ok &= WriteFile(root + "/ending_texts_fuzz/staff.pac", WriteSampleTextPack(EndingStaffTexts("VR2", 0)));
  return ok;
}

}  // namespace kit
