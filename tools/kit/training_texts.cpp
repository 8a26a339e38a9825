/*
 * Draws the training screen's placeholder images in memory and assembles its texts as a flat list
 * of key and text pairs. The images come from a few small painters that fill, frame or dot a pixel
 * buffer. The texts start from a fixed list, then grow by keys derived from tables: help lines,
 * the training rows with their values, the fighters and finally the command lists. The keys are
 * built by joining strings, so the row names in the table, the suffixes and the comparisons in
 * ValueName have to stay in agreement.
 */
#include "tools/kit/training_texts.h"

#include <cmath>

#include "tools/kit/boot_packs.h"
#include "tools/kit/front_end_packs.h"

namespace kit {

namespace {

// Widens byte by byte without decoding, so the input has to be ASCII; a multi-byte UTF-8 character
// would come out as several wrong code units.
std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The pixel count is multiplied as size_t, so a large size does not wrap at 32 bits on a 64-bit
// build. The other fields of the image keep their defaults.
HipImage Filled(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

// Tests the middle of each pixel, hence the 0.5, so a centre on a whole number gives a symmetric
// disc. Pixels are replaced, not blended, which lets a later disc with a clear colour cut into an
// earlier one. The loops run over the image's own bounds, so a disc that hangs over the edge is
// simply clipped.
void Disc(HipImage& image, float cx, float cy, float radius, uint32_t colour) {
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x)
      if (std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) <= radius) image.pixels[size_t(y) * image.width + x] = colour;
}

// The input-history sheet: 4 x 4 cells of 64 pixels. Rows 0 and 1 the eight directions
// (8, 2, 4, 6, then 9, 3, 1, 7) as a dot at the cell's middle and a bar towards the
// direction; row 2 and cell (0, 3) the five buttons as coloured discs; cell (1, 3) the
// button events' ring.
HipImage InputSheet() {
  HipImage sheet = Filled(256, 256, 0x00000000);
  // Steps in x and y with y growing downwards, so 8 (up) is {0, -1}. The order decides which cell
  // a direction lands in.
  const int kDirections[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  for (int d = 0; d < 8; ++d) {
    // The middle of cell d, four cells to a row. Direction 3 is d = 5, which gives column 1 and
    // row 1, so its centre is (96, 96).
    const float cx = 32.0f + 64.0f * float(d % 4), cy = 32.0f + 64.0f * float(d / 4);
    Disc(sheet, cx, cy, 6.0f, 0xFFFFFFFF);
    // Overlapping discs one step apart form the bar. The last one reaches 22 + 4 = 26 pixels from
    // the centre along an axis, inside the 32 pixels to the cell's edge. A diagonal moves on both
    // axes at once, so its bar is longer but still ends within 26 pixels on each axis.
    for (int step = 0; step <= 22; ++step)
      Disc(sheet, cx + float(kDirections[d][0] * step), cy + float(kDirections[d][1] * step), 4.0f, 0xFFFFFFFF);
  }
  const uint32_t kButtons[5] = {0xFFFF4040, 0xFF40FF40, 0xFF4080FF, 0xFFFFE040, 0xFFE040FF};
  for (int b = 0; b < 5; ++b) {
    // Cells 0 to 7 hold the directions, so the buttons start at 8. The fifth button is cell 12,
    // which wraps to column 0 of row 3, centre (32, 224).
    const int cell = 8 + b;
    Disc(sheet, 32.0f + 64.0f * float(cell % 4), 32.0f + 64.0f * float(cell / 4), 14.0f, kButtons[b]);
  }
  // Cell 13. The white disc has to come first: the clear disc then erases its inside and leaves a
  // ring five pixels thick, from radius 19 to 24.
  Disc(sheet, 96.0f, 224.0f, 24.0f, 0xFFFFFFFF);
  Disc(sheet, 96.0f, 224.0f, 19.0f, 0x00000000);
  return sheet;
}

// Noise of a few grey levels over black, mostly clear.
HipImage BlueNoise() {
  HipImage image = Filled(64, 64, 0x00000000);
  // A fixed seed makes the picture the same on every run, so the packs built from it do not change
  // between builds.
  uint32_t seed = 57;
  for (uint32_t& p : image.pixels) {
    // A linear congruential step that relies on unsigned wrap-around at 32 bits. The test below
    // uses the upper half because the low bits of such a generator repeat after short periods;
    // about one pixel in seven is set.
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 7 == 0) p = 0x40206080;
  }
  return image;
}

// The maximum is the highest value, not a count: TrainingTexts writes value texts for 0 up to and
// including it. So 3 gives V0 to V3, 0 gives just V0, and -1 gives none.
struct TrainingRow {
  const char* name;
  int maximum;  // -1 an action; 0 numeric rows show their number instead
  const char* label;
};

// The name is both the key of the row's label and the stem of its help and value keys, and
// ValueName compares against some of these names. Renaming a row here without changing ValueName
// silently drops it to the generic "Off" and "On" names.
constexpr TrainingRow kTrainingRows[] = {
    {"TRI_CommandList", -1, "Command List"},
    {"TRI_KeyConfig", -1, "Button Settings"},
    {"TRI_MenuHide", -1, "Hide Menu"},
    {"TRI_SetToDefault", -1, "Restore Defaults"},
    {"TRI_CharacterSelect", -1, "Character Select"},
    {"BTPM_ReturnToMainMenu", -1, "Main Menu"},
    {"TRI_Close", -1, "Close"},
    {"TRI_HitPoint", 1, "Health Recovery"},
    {"TRI_HitPointMax1P", 0, "1P Health"},
    {"TRI_HitPointMax2P", 0, "2P Health"},
    {"TRI_HeatGageInitial", 0, "Heat Gauge"},
    {"TRI_Barrier", 1, "Barrier Recovery"},
    {"TRI_BarrierMax", 0, "Barrier Gauge"},
    {"TRI_BurstStock", 1, "Burst Stock"},
    {"TRI_CounterHit", 1, "Counter Hit"},
    {"TRI_GuardPrimerMax", 0, "Guard Primers"},
    {"TRI_GuardPrimerRecover", 1, "Primer Recovery"},
    {"TRI_GuardCrush", 1, "Guard Crush"},
    {"TRI_Negative", 2, "Negative Penalty"},
    {"TRI_InputInfo", 1, "Input Display"},
    {"TRI_AttackInfo", 1, "Damage Display"},
    {"TRI_Enemy", 3, "Enemy"},
    {"TRI_CPULevel", 0, "CPU Level"},
    {"TRI_Posing", 2, "Stance"},
    {"TRI_Guard", 4, "Guard"},
    {"TRI_GuardSwitch", 1, "Guard Switch"},
    {"TRI_GuardType", 4, "Guard Type"},
    {"TRI_ThrowReject", 3, "Throw Escape"},
    {"TRI_AirUkemi", 4, "Air Recovery"},
    {"TRI_QuickUkemi", 2, "Quick Recovery"},
    {"TRI_GetUp", 5, "Get Up"},
    {"TRI_StaggerRecover", 2, "Stagger Recovery"},
    {"TRI_ActiveSlot", 3, "Recording Slot"},
    {"TRI_RandomPlay", 1, "Random Playback"},
    {"TRI_RandomSlot1", 1, "Slot 1 in Random"},
    {"TRI_RandomSlot2", 1, "Slot 2 in Random"},
    {"TRI_RandomSlot3", 1, "Slot 3 in Random"},
    {"TRI_RandomSlot4", 1, "Slot 4 in Random"},
    {"TRI_DeleteSlot", -1, "Delete Recordings"},
    {"TRI_DravansPowerUp", 1, "Dravan: Power Up"},
    {"TRI_IlmardesWind", 1, "Ilmarde: Wind"},
    {"TRI_IlmardesFlog", 1, "Ilmarde: Fog"},
    {"TRI_PurrikasBlink", 1, "Purrika: Blink"},
    {"TRI_GorboldsSpark", 1, "Gorbold: Spark"},
    {"TRI_QuorrithsCurse", 0, "Quorrith: Curse"},
    {"TRI_QuorrithsRandomType", 3, "Quorrith: Random Type"},
    {"TRI_TessiksNail", 1, "Tessik: Nails"},
    {"TRI_TessiksNailMax", 0, "Tessik: Nail Count"},
    {"TRI_TessiksHurinkazan", 2, "Tessik: Hurinkazan"},
    {"TRI_OstrelsDoll", 1, "Ostrel: Doll"},
    {"TRI_ZenkraisPowerUp", 1, "Zenkrai: Power Up"},
    {"TRI_IvrenesGravity", 1, "Ivrene: Gravity"},
    {"TRI_MirekosInstall", 0, "Mireko: Install"},
    {"TRI_MirekosPowerUp", 5, "Mireko: Power Up"},
    {"TRI_GrausholtsWolf", 1, "Grausholt: Wolf"},
    {"TRI_TWItemRecover", 1, "Item Recovery"},
    {"TRI_TWItemA", 6, "Item A"},
    {"TRI_TWItemB", 6, "Item B"},
    {"TRI_OndrechtDoll", 1, "Ondrecht: Doll"},
};

// Value names of the rows the training mode itself reads; the others count from "Off".
std::string ValueName(const std::string& row, int v) {
  // The last branch of a chain like this takes whatever value remains, so raising a row's maximum
  // without adding a branch repeats the final name under a new key.
  if (row == "TRI_Enemy") return v == 0 ? "Dummy" : v == 1 ? "2P Controller" : v == 2 ? "CPU" : "Attack";
  if (row == "TRI_Posing") return v == 0 ? "Standing" : v == 1 ? "Crouching" : "Jumping";
  if (row == "TRI_Guard") return v == 0 ? "None" : v == 1 ? "All" : v == 2 ? "After First Hit" : v == 3 ? "Random" : "Blocking";
  // Values are counted from 0 but shown from 1: 0 to 3 become "Type 1" to "Type 4", and 4 is the
  // random choice.
  if (row == "TRI_GuardType") return v == 4 ? "Random" : "Type " + std::to_string(v + 1);
  if (row == "TRI_ActiveSlot") return "Slot " + std::to_string(v + 1);
  // With a start position of 0, rfind is a prefix test, so the four numbered slot rows share this
  // line. Here 0 is the including state, the reverse of the usual "Off".
  if (row.rfind("TRI_RandomSlot", 0) == 0) return v == 0 ? "Included" : "Left Out";
  if (row == "TRI_TWItemA" || row == "TRI_TWItemB") return v == 0 ? "None" : "Item " + std::to_string(v);
  // A row with maximum 5, such as TRI_GetUp, runs "Off", "On", "Level 2" to "Level 5".
  return v == 0 ? "Off" : v == 1 ? "On" : "Level " + std::to_string(v);
}

}  // namespace

std::vector<std::pair<std::string, HipImage>> TrainingImages() {
  // The top byte of a colour is its alpha: 0x30FFFFFF is white at 48 of 255, about 19 percent. The
  // file name is the key, so it has to match the name the screen asks for.
  return {
      {"training_choice.hip", FramedImage(640, 32, 0x60FFFFFF)},
      {"training_logo.hip", FramedImage(240, 40, 0xFF204080)},
      {"training_light.hip", Filled(16, 16, 0x40FFFFFF)},
      {"training_p1.hip", FramedImage(32, 16, 0xFFFFC000)},
      {"training_p2.hip", FramedImage(32, 16, 0xFF00C0FF)},
      {"training_2dotline.hip", Filled(32, 2, 0xC0FFFFFF)},
      {"training_carsol2.hip", FramedImage(32, 32, 0xFFC040C0)},
      {"white.hip", Filled(64, 64, 0x30FFFFFF)},  // a faint wash: the page colour tints it
      {"training_grd.hip", FramedImage(32, 768, 0x40000000)},
      {"training_circle.hip", FramedImage(24, 24, 0x80FFFFFF)},
      {"training_red.hip", Filled(12, 12, 0xFFFFFFFF)},
      {"training_red3.hip", Filled(16, 16, 0x20FFFFFF)},
      {"training_waku.hip", FramedImage(400, 32, 0x00000000)},
      {"training_bluenoise.hip", BlueNoise()},
      {"input.hip", InputSheet()},
      {"fill.hip", Filled(16, 16, 0xFFFFFFFF)},
      {"1_.hip", FramedImage(32, 32, 0x00FFFFFF)},
      {"invalid.hip", Filled(16, 16, 0x80000000)},
      {"arrow_2.hip", FramedImage(16, 16, 0xFFE0E0E0)},
      {"arrow_3.hip", FramedImage(16, 16, 0xFFE0E0E0)},
      {"bow_2.hip", Filled(4, 32, 0xFFFFFFFF)},
  };
}

// Entries are appended without looking for an existing key, so a key added to two of the sources
// below would be listed twice. The "^m...;" marks in the control lines are stored as they stand;
// nothing here expands them.
LocalizeEntries TrainingTexts() {
  LocalizeEntries texts = {
      {"TRI_PageTop", u"<< Page >>"},
      {"TRI_PageTopT", u"Change the page with left and right."},
      {"CTRL_Training_Page", u"^mUpDown; Select  ^mLeftRight; Page  ^mNG; Close"},
      {"CTRL_Training_Clickable", u"^mUpDown; Select  ^mOK; Decide  ^mNG; Close"},
      {"CTRL_Training_Gage", u"^mUpDown; Select  ^mLeftRight; Change  ^mNG; Close"},
      {"CTRL_Training_Default", u"^mUpDown; Select  ^mLeftRight; Change  ^mNG; Close"},
      {"TrainingEtc_TrainingDummy", u"Dummy"},
      {"TrainingEtc_StandBySlot1", u"Stand-by: slot 1"},
      {"TrainingEtc_StandBySlot2", u"Stand-by: slot 2"},
      {"TrainingEtc_StandBySlot3", u"Stand-by: slot 3"},
      {"TrainingEtc_StandBySlot4", u"Stand-by: slot 4"},
      {"TrainingEtc_Recording", u"Recording"},
      {"TrainingEtc_Playing", u"Playing"},
      {"TrainingEtc_PleasePushEnter", u"2P: press start"},
      {"TrainingEtc_Controler1", u"Controller 1"},
      {"TrainingEtc_Controler2", u"Controller 2"},
      {"TrainingEtc_Controler3", u"Controller 3"},
      {"TrainingEtc_Controler4", u"Controller 4"},
      {"TrainingEtc_CPU", u"CPU"},
      {"TrainingEtc_Attack", u"Attack"},
      {"TrainingEtc_OneDamage", u"Damage"},
      {"TrainingEtc_ComboDamage", u"Combo Damage"},
      {"TrainingEtc_MaxComboDamage", u"Max Combo Damage"},
      {"TrainingEtc_SetToDefaultWindow", u"Restore every setting and delete the recordings?"},
      {"TrainingEtc_DeleteSlot", u"Delete every recording?"},
      {"BTPM_CharacterSelectYesNo", u"Go back to the character select?"},
      {"BTPM_ReturnToMainMenuYesNo", u"Go back to the main menu?"},
      {"NTWK_DoYouGoBackToNetworkMenu", u"Go back to the network menu?"},
      {"NTWK_DoYouGoBackToRoom", u"Go back to the room?"},
      {"NTWK_GoBackToNetworkMenu", u"Network Menu"},
      {"NTWK_GoBackToRoom", u"Back to the Room"},
      {"TRI_SlotSave_NONE", u"Nothing is recorded in this slot."},
      // The battle pause menu: its title, rows (with their help lines) and questions.
      {"Pause Menu", u"PAUSE"},
      {"BTPM_PositionReset", u"Reset Positions"},
      {"BTPM_TutorialSamplePlay", u"Watch the Sample"},
      {"BTPM_TutorialCommandDisplay", u"Command Display"},
      {"BTPM_ChallengeDemoPlay", u"Watch the Demo"},
      {"BTPM_ChallengeCommandDisplay", u"Mission Recipe"},
      {"BTPM_ChallengeChangeMission", u"Change Mission"},
      {"BTPM_CommandList", u"Command List"},
      {"BTPM_KeyConfig", u"Button Settings"},
      {"BTPM_CharacterSelect", u"Character Select"},
      {"BTPM_HideMenu", u"Hide Menu"},
      {"BTPM_ExitRankedMatch", u"Leave the Ranked Match"},
      {"BTPM_ExitPlayerMatch", u"Leave the Player Match"},
      {"BTPM_Restart", u"Restart"},
      {"BTPM_ReturnToReplayTheater", u"Replay Theater"},
      {"BTPM_ReturnToStorySelect", u"Story Select"},
      {"BTPM_TutorialRestart", u"Restart the Lesson"},
      {"BTPM_ReturnToTutorialSelect", u"Lesson Select"},
      {"BTPM_ReturnToChallengeSelect", u"Mission Select"},
      {"BTPM_ReturnToLegion", u"Legion Map"},
      {"BTPM_Exit", u"Back to the Battle"},
      {"BTPM_ReturnToMainMenuYesNoEx", u"Leave the battle and go back to the main menu?"},
      {"BTPM_ReturnToReplayTheaterYesNo", u"Go back to the replay theater?"},
      {"BTPM_ReturnToStorySelectYesNo", u"Go back to the story select?"},
      {"BTPM_ReturnToTutorialSelectYesNo", u"Go back to the lesson select?"},
      {"BTPM_ReturnToChallengeSelectYesNo", u"Go back to the mission select?"},
      {"BTPM_ReturnToLegionYesNo", u"Go back to the legion map?"},
      {"Mission Spec.", u"MISSION"},
      {"CTRL_ChallengeCommand", u"^mOK; Text / Commands  ^mNG; Back"},
      {"TIPS_ChallengeCommand", u"The steps of this mission, in order."},
  };
  // Adds the same help line under the key plus "T" for the listed pause menu rows.
  // BTPM_ReturnToMainMenu is absent because it is a training row as well, and the loop over
  // kTrainingRows supplies both its label and its help.
  for (const char* key : {"BTPM_PositionReset", "BTPM_TutorialSamplePlay", "BTPM_ChallengeDemoPlay",
                          "BTPM_ChallengeCommandDisplay", "BTPM_ChallengeChangeMission", "BTPM_CommandList",
                          "BTPM_KeyConfig", "BTPM_CharacterSelect", "BTPM_HideMenu", "BTPM_ReturnToReplayTheater",
                          "BTPM_ReturnToStorySelect", "BTPM_TutorialRestart", "BTPM_ReturnToTutorialSelect",
                          "BTPM_ReturnToChallengeSelect", "BTPM_ReturnToLegion", "BTPM_Exit"})
    texts.push_back({std::string(key) + "T", u"Choose with the decide button."});
  // One row yields a label, a help line and its value texts. TRI_Posing, with maximum 2, gives
  // TRI_Posing, TRI_PosingT and TRI_PosingV0 to TRI_PosingV2, six... five entries in all.
  for (const TrainingRow& row : kTrainingRows) {
    const std::string name = row.name;
    texts.push_back({name, U(row.label)});
    texts.push_back({name + "T", U(std::string(row.label) + ": change it to train as you like.")});
    for (int v = 0; v <= row.maximum; ++v) texts.push_back({name + "V" + std::to_string(v), U(ValueName(name, v))});
  }
  // Two texts per roster code, the saved-recording line and the name. The codes pass through U, so
  // they have to be ASCII; the line for an empty slot, TRI_SlotSave_NONE, is in the fixed list
  // above.
  for (int f = 0; f < kRosterFighters; ++f) {
    const std::string code = kRosterCodes[f];
    texts.push_back({"TRI_SlotSave_" + code, U("Recorded with " + code + ".")});
    texts.push_back({"Chara_Name" + code, U("Fighter " + code)});
  }
  // Held in a local because both iterators of the insert have to come from the same object; two
  // separate calls would return two unrelated lists.
  const LocalizeEntries lists = CommandListTexts();
  texts.insert(texts.end(), lists.begin(), lists.end());
  return texts;
}

// A key is CMDLIST, the fighter, the field and the move's id, whose letter is its kind and whose
// digits number the moves within it, as in C01 and C02. Each move has NAME, CMD and HELP; ICON and
// GAUGE are present just where the move has something to show. The D01 move of VS therefore takes
// four entries that share one id.
LocalizeEntries CommandListTexts() {
  return {
      {"CTRL_CMDLIST", u"^mUpDown; Scroll  ^mLeftRight; Fighter  ^mNG; Close"},
      {"UNLIMITED_TEXT", u"Training"},
      {"CMDLIST_VS_NAME_A01", u"Straight Punch"},
      {"CMDLIST_VS_CMD_A01", u"A"},
      {"CMDLIST_VS_HELP_A01", u"A quick jab."},
      {"CMDLIST_VS_NAME_B01", u"Rising Kick"},
      {"CMDLIST_VS_CMD_B01", u"2 + B"},
      {"CMDLIST_VS_ICON_B01", u"Anti-air"},
      {"CMDLIST_VS_HELP_B01", u"Stops a jump."},
      {"CMDLIST_VS_NAME_C01", u"Spinning Throw"},
      {"CMDLIST_VS_CMD_C01", u"6 + C near"},
      {"CMDLIST_VS_HELP_C01", u"Throws the opponent behind you."},
      {"CMDLIST_VS_NAME_C02", u"Air Dash"},
      {"CMDLIST_VS_CMD_C02", u"66 in the air"},
      {"CMDLIST_VS_HELP_C02", u"Closes the distance."},
      {"CMDLIST_VS_NAME_D01", u"Overdrive"},
      {"CMDLIST_VS_CMD_D01", u"236236 + D"},
      {"CMDLIST_VS_GAUGE_D01", u"Heat 100"},
      {"CMDLIST_VS_HELP_D01", u"Spends the whole heat gauge."},
      {"CMDLIST_VS_NAME_X01", u"Taunt"},
      {"CMDLIST_VS_CMD_X01", u"E"},
      {"CMDLIST_VS_HELP_X01", u"Does nothing useful."},
      {"CMDLIST_PK_NAME_A01", u"Claw"},
      {"CMDLIST_PK_CMD_A01", u"A"},
      {"CMDLIST_PK_HELP_A01", u"A short swipe."},
      {"CMDLIST_PK_NAME_D01", u"Pounce"},
      {"CMDLIST_PK_CMD_D01", u"214 + D"},
      {"CMDLIST_PK_GAUGE_D01", u"Heat 50"},
      {"CMDLIST_PK_HELP_D01", u"Leaps onto the opponent."},
  };
}

}  // namespace kit
