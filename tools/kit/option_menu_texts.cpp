/*
 * Turns a table of option rows into a flat list of ids and texts. OptionMenuTexts begins with
 * titles, questions and prompts whose ids are written in full, then expands each row of kRows into
 * a label, an optional help line and its values, and last adds the numbered system voices. The ids
 * are derived from the row's id, so the table's order of values decides which text belongs to
 * which number.
 */
#include "tools/kit/option_menu_texts.h"

#include <string>

namespace kit {

namespace {

// One menu row, from which OptionMenuTexts derives up to ten entries: the label, the help line and
// eight values. Unused places in values are left as empty strings, and the first of them marks the
// end of the list, so a gap in the middle would hide the values behind it. The pointers must not
// be null, as help is read without a test.
struct Row {
  const char* id;
  const char16_t* label;
  const char16_t* help;
  std::u16string values[8];
};

// Value order differs from row to row and has to be kept: MOSS_FpsDisplay has "Hide" at V0 and
// "Show" at V1, while MOSS_LightBloom has "On" at V0 and "Off" at V1. A row with {} gets no value
// texts from this table. MOSL_TextLanguage fills all eight places, so a ninth language would need
// a larger array and a larger limit in the loop that reads it.
const Row kRows[] = {
    {"MOGO_CPULevel", u"CPU Level", u"How strong computer opponents fight.",
     {u"Very Easy", u"Easy", u"Normal", u"Hard", u"Very Hard", u"Hardest"}},
    {"MOGO_RoundNumArcade", u"Rounds (Arcade)", u"Rounds to win a battle in arcade mode.",
     {u"1", u"2", u"3", u"4", u"5"}},
    {"MOGO_RoundNumVersus", u"Rounds (Versus)", u"Rounds to win a battle in versus mode.",
     {u"1", u"2", u"3", u"4", u"5"}},
    {"MOGO_TimeArcade", u"Time (Arcade)", u"Seconds in a round in arcade mode.",
     {u"30", u"45", u"60", u"75", u"99", u"Infinite"}},
    {"MOGO_TimeVersus", u"Time (Versus)", u"Seconds in a round in versus mode.",
     {u"30", u"45", u"60", u"75", u"99", u"Infinite"}},
    {"MOGO_SystemVoice", u"System Voice", u"The voice that calls the battle.", {}},
    {"MOGO_AstralHeatBGM", u"Finisher Music", u"Music during finishing moves.", {}},
    {"MOGO_Default", u"Default", u"Put the game options back to their defaults.", {}},
    {"MOGO_Exit", u"Exit", u"Back to the options.", {}},
    {"MOSS_FpsDisplay", u"Frame Rate", u"Show the frames per second.", {u"Hide", u"Show"}},
    {"MOSS_LightBloom", u"Light Bloom", u"The glow around bright light.", {u"On", u"Off"}},
    {"MOSS_AntiAliasing", u"Anti-Aliasing", u"Smooth edges (decide to apply).", {u"x4", u"x2", u"Off"}},
    {"MOSS_TopCockpit", u"Top Gauges", u"Move the upper battle gauges.", {}},
    {"MOSS_BottomCockpit", u"Bottom Gauges", u"Move the lower battle gauges.", {}},
    {"MOSS_Resolution", u"Resolution", u"The picture size (decide to apply).", {}},
    {"MOSS_ScreenMode", u"Screen Mode", u"Full screen or a window (decide to apply).", {u"Full Screen", u"Window"}},
    {"MOSS_Default", u"Default", u"Put the screen settings back to their defaults.", {}},
    {"MOSS_Exit", u"Exit", u"Back to the options.", {}},
    {"MOSL_BGMVolume", u"Music Volume", u"How loud the music plays.", {}},
    {"MOSL_VoiceVolume", u"Voice Volume", u"How loud the voices speak.", {}},
    {"MOSL_SEVolume", u"Effect Volume", u"How loud the sound effects play.", {}},
    {"MOSL_VoiceLanguage", u"Voice Language", u"The language the fighters speak.", {u"Japanese", u"English"}},
    {"MOSL_TextLanguage", u"Text Language", u"The language of every text.",
     {u"Japanese", u"English", u"Chinese", u"Korean", u"French", u"Italian", u"German", u"Spanish"}},
    {"MOSL_Default", u"Default", u"Put the volumes and languages back to their defaults.", {}},
    {"MOSL_Exit", u"Exit", u"Back to the options.", {}},
    {"SYOP_AutoSave", u"Auto Save", u"Save changes automatically.", {}},
    {"SYOP_Save", u"Save", u"Save now.", {}},
    {"SYOP_Default", u"Default", u"Put the system options back to their defaults.", {}},
    {"SYOP_Exit", u"Exit", u"Back to the options.", {}},
    {"NTOP_NetworkSide", u"Network Side", u"Which side you take in online matches.",
     {u"Player 1", u"Player 2", u"Either"}},
    {"NTOP_Default", u"Default", u"Put the network options back to their defaults.", {}},
    {"NTOP_Exit", u"Exit", u"Back to the options.", {}},
    {"STOP_MessageSpeed", u"Text Speed", u"How fast the story's text appears.",
     {u"Slow", u"Normal", u"Fast", u"Instant"}},
    {"STOP_WindowFrameType", u"Window Frame", u"The frame of the message window.", {u"None", u"Simple", u"Framed"}},
    {"STOP_WindowColorType", u"Window Colour", u"The colour of the message window.", {u"Black", u"Blue", u"Red"}},
    {"STOP_WindowTransparency", u"Window Clearness", u"How clear the message window is.", {}},
    {"STOP_QuorrithTranslation", u"Translation", u"Translate the words of one speaker.", {}},
    {"STOP_BeginnerMode", u"Beginner Controls", u"Easy controls in the story's battles.", {}},
    {"STOP_SkipMode", u"Skip", u"What the skip passes over.", {u"Read Text", u"All Text"}},
    {"STOP_CharacterSetting", u"Characters", u"Voices and text colours of the speakers.", {}},
    {"STOP_Default", u"Default", u"Put the story options back to their defaults.", {}},
    {"STOP_ReturnToSelect", u"Leave the Story", u"Back to the story menus.", {}},
    {"STOP_Exit", u"Exit", u"Back to the story.", {}},
    {"STCH_Default", u"Default", u"Every speaker's voice on and text white.", {}},
    {"STCH_Exit", u"Exit", u"Back to the story options.", {}},
    {"STCL_Red", u"Red", u"", {}},
    {"STCL_Green", u"Green", u"", {}},
    {"STCL_Blue", u"Blue", u"", {}},
    {"STCL_Default", u"Default", u"The speaker's text white and voice on.", {}},
    {"STCL_Exit", u"Exit", u"Back to the characters.", {}},
    {"KYCF_Exit", u"Exit", u"", {}},
    {"KYCF_Default", u"Default", u"", {}},
    {"KYCF_UP", u"Up", u"", {}},
    {"KYCF_DOWN", u"Down", u"", {}},
    {"KYCF_LEFT", u"Left", u"", {}},
    {"KYCF_RIGHT", u"Right", u"", {}},
    {"KYCF_AttackA", u"Attack A", u"", {}},
    {"KYCF_AttackB", u"Attack B", u"", {}},
    {"KYCF_AttackC", u"Attack C", u"", {}},
    {"KYCF_AttackD", u"Attack D", u"", {}},
    {"KYCF_AttackE", u"Attack E", u"", {}},
    {"KYCF_AttackAB", u"A+B", u"", {}},
    {"KYCF_AttackBC", u"B+C", u"", {}},
    {"KYCF_AttackABC", u"A+B+C", u"", {}},
    {"KYCF_AttackABCD", u"A+B+C+D", u"", {}},
    {"KYCF_Memory", u"Memory", u"", {}},
    {"KYCF_Play", u"Play", u"", {}},
};

}  // namespace

// Returns a new list on each call, in the order fixed texts, rows, voices. Ids are not checked for
// repeats, so a new row needs an id that no other entry or derived "T" or "V" id already uses.
LocalizeEntries OptionMenuTexts() {
  // The window titles are keyed by plain words with spaces, such as "Game Option", and not by a
  // prefixed id like the other entries. Id and text differ only in case there, but the id is the
  // key and must keep its spelling.
  LocalizeEntries texts = {
      {"Game Option", u"GAME OPTION"},
      {"Display Setting", u"DISPLAY SETTING"},
      {"Sound & Language", u"SOUND & LANGUAGE"},
      {"System Option", u"SYSTEM OPTION"},
      {"Network Option", u"NETWORK OPTION"},
      {"Story Option", u"STORY OPTION"},
      {"Character Option", u"CHARACTER OPTION"},
      {"Color Setting", u"COLOR SETTING"},
      {"STOP_ReturnToSelectYesNo", u"Leave the story? Progress since the last save is lost."},
      {"VOICE_ON", u"Voice On"},
      {"VOICE_OFF", u"Voice Off"},
      {"CTRL_DisplaySettingsSTEAM", u"^mUpDown; Select  ^mLeftRight; Change  ^mOK; Apply  ^mNG; Back"},
      {"SYOP_SaveInitConfirm", u"Reset all save data?"},
      {"SYOP_SaveInitConfirm2", u"Everything saved will be lost. Really reset?"},
      {"KYCF_ControlSTEAM", u"^mOK; Set  ^mNG; Back"},
      {"KYCF_KeyConfigTips", u"Choose a row, then press the key or button to use for it."},
      {"KYCF_PressAnyKey", u"Press the key or button to use"},
      {"KYCF_Entry", u"Connect a pad to set its buttons"},
      {"MSG_KeyboardSetting_IllegalKey", u"That key cannot be used."},
  };
  // For MOSS_FpsDisplay this gives four entries: MOSS_FpsDisplay for "Frame Rate",
  // MOSS_FpsDisplayT for the help line, MOSS_FpsDisplayV0 for "Hide" and MOSS_FpsDisplayV1 for
  // "Show".
  for (const Row& row : kRows) {
    texts.push_back({row.id, row.label});
    // A help text whose first character is the terminator adds no "T" entry at all, rather than an
    // entry without text.
    if (row.help[0]) texts.push_back({std::string(row.id) + "T", row.help});
    // The limit is tested before the string is read, so a row with all eight values ends without
    // reading past the array.
    for (int v = 0; v < 8 && !row.values[v].empty(); ++v)
      texts.push_back({std::string(row.id) + "V" + std::to_string(v), row.values[v]});
  }
  // The voices are numbered from 1, unlike the table's values, so there is a MOGO_SystemVoiceV1 up
  // to V31 but no V0. They are made here because 31 names do not fit in a row's eight places; the
  // row itself supplies the label and the help line.
  for (int v = 1; v <= 31; ++v) {
    std::u16string name = u"Voice ";
    // std::to_string gives narrow characters, and a digit has the same code in UTF-16, so widening
    // one at a time is enough: 12 becomes "Voice 12".
    for (char c : std::to_string(v)) name += char16_t(c);
    texts.push_back({"MOGO_SystemVoiceV" + std::to_string(v), name});
  }
  return texts;
}

}  // namespace kit
