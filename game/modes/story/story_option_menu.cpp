/*
 * Runs three nested option windows whose rows are working copies of words in the live save.
 * Opening a window copies the words into its rows, and a changed row is written straight back, so
 * there is no apply step and nothing to undo on closing. The story window opens the character
 * window, which hands itself to the colour window as opener so that its cursor row selects the
 * speaker. Restoring defaults changes the save first and then reads the rows again.
 */
#include "game/modes/story/story_option_menu.h"

#include <algorithm>
#include <string>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "engine/core/color.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr int32_t kOptionCloseDelay = 8;

// Offsets count bytes, so 4 * 25 is word 25, at byte 100. Zero is taken as the mark for a row
// without a value, so the word at offset 0 could not be edited through this table.
struct OptionRow {
  const char* label;
  uint32_t offset;  // 0: no save word
};
// The order must match the enum in CStoryOptionManager, because Decide and the flag settings
// address the rows by those names.
constexpr OptionRow kStoryRows[CStoryOptionManager::kItems] = {
    {"STOP_MessageSpeed", 4 * 25},
    {"STOP_WindowFrameType", 4 * 26},
    {"STOP_WindowColorType", 4 * 27},
    {"STOP_WindowTransparency", 4 * 28},
    {"STOP_QuorrithTranslation", kSaveTranslation},
    {"STOP_BeginnerMode", kSaveBeginnerMode},
    {"STOP_SkipMode", kSaveSkipMode},
    {"STOP_CharacterSetting", 0},
    {"STOP_Default", 0},
    {"STOP_ReturnToSelect", 0},
    {"STOP_Exit", 0},
};
// The first seven rows, 0 to 6, are the ones with a save word. A new value row has to go before
// kCharacterSetting, or it is neither read nor written.
constexpr int32_t kEditedRows = CStoryOptionManager::kCharacterSetting;

// Row n edits the voice switch and the text colour of the speaker of save position n: the
// roster fighters, six of the story's own characters, and everyone else.
constexpr const char* kSpeakerCodes[CCharacterOptionManager::kSpeakers] = {
    "DV", "KD", "VS", "IM", "PK", "GB", "SM", "QR", "TS", "OS", "ZK", "IV", "MI",
    "VG", "YS", "RP", "GH", "TW", "OD", "SD", "SE", "SA", "SB", "SK", "SJ", "OTHER"};

constexpr const char* kColourLabels[3] = {"STCL_Red", "STCL_Green", "STCL_Blue"};
constexpr uint32_t kColourLetters[3] = {CMenuItem::kLetterR, CMenuItem::kLetterG, CMenuItem::kLetterB};

CSaveDataBlock& Live() { return CSaveDataManager::GetInstance()->Live(); }

uint32_t VoiceWord(int32_t speaker) { return kSaveSpeakerVoiceSwitches + 4 * uint32_t(speaker); }
uint32_t ColourWord(int32_t speaker) { return kSaveColours + 4 * uint32_t(speaker); }

// Row i of a ring of count rows with a value range (a switch or a component) and no links
// left or right.
void SetRangeRow(CMenuItem* item, const char* label, int32_t def, int32_t max, int32_t i, int32_t count) {
  // Up and down wrap round. With 5 rows, row 0 links up to 4 and down to 1, and row 4 links up to
  // 3 and down to 0. Adding count before the modulo keeps row 0 from giving a negative index.
  item->Set(label, def, max, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + count - 1) % count, (i + 1) % count, 0,
            0, 0, 0, OptionRowSource(), 0);
  item->SetFlags(CMenuItem::kSteps);
}

void Close(CMenuItemManager* menu) {
  menu->SetActive(0);
  PlayMenuSE_00();
}

}  // namespace

CColorWindowManager::CColorWindowManager() {
  Setup("Color Setting", rows, kItems, OptionRowSource(), &window);
  Build();
  closeDelay = kOptionCloseDelay;
  priority = kPriority;
}

// The window's own geometry goes over the defaults Setup wrote.
void CColorWindowManager::Build() {
  MenuWindowLayout::Init(&window);
  window.left = 680;
  window.labelShare = 20;
  window.width = 500;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kReverseSlide);
  // The default table has three bytes per speaker, so speaker 4 starts at byte 12. The clamp keeps
  // the pointer inside the table.
  const int32_t entry = std::clamp(speaker, 0, int32_t(kSaveColourCount) - 1);
  const uint8_t* defaults = CSaveDataManager::GetDefaultColorTable() + 3 * entry;
  for (int32_t k = 0; k < 3; ++k) {
    // The row's default belongs to the current speaker, which is why the window is built again on
    // each opening and not just in the constructor.
    SetRangeRow(&rows[k], kColourLabels[k], defaults[k], 255, k, kItems);
    rows[k].SetFlags(CMenuItem::kGauge | kColourLetters[k]);
  }
  SetPlainRow(&rows[kDefault], "STCL_Default", kDefault, kItems);
  SetPlainRow(&rows[kExit], "STCL_Exit", kExit, kItems);
}

// Alpha has no row and is dropped here; OnValueChanged takes it from the save again.
void CColorWindowManager::ReadColour() {
  int a = 0, r = 0, g = 0, b = 0;
  VX_ColorSplit(Live().GetU32(ColourWord(speaker)), &a, &r, &g, &b);
  rows[kRed].value = r;
  rows[kGreen].value = g;
  rows[kBlue].value = b;
}

// The speaker must be settled first, since Build takes its defaults and ReadColour its save word
// from it. Without an opener the previous speaker stays.
int32_t CColorWindowManager::OnOpen() {
  if (opener) speaker = std::clamp(opener->cursor, 0, int32_t(kSaveColourCount) - 1);
  Build();
  ReadColour();
  return 0;
}

int32_t CColorWindowManager::OnValueChanged(int32_t itemIndex) {
  // The default and exit rows carry no component. The check also keeps the index into c within its
  // four entries.
  if (itemIndex < kRed || itemIndex > kBlue) return 0;
  int c[4] = {};  // alpha, red, green, blue
  // The word is split and joined again so that only one component changes. With 0xFF102030 stored
  // and green moved to 0x80, the result is 0xFF108030.
  VX_ColorSplit(Live().GetU32(ColourWord(speaker)), &c[0], &c[1], &c[2], &c[3]);
  c[1 + itemIndex] = rows[itemIndex].value;
  const uint32_t word = uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | uint32_t(c[3]);
  Live().SetU32(ColourWord(speaker), word);
  return 0;
}

int32_t CColorWindowManager::Decide() {
  if (cursor == kDefault) {
    // Resets this speaker alone. The rows still hold the old colour afterwards, so ReadColour has
    // to follow.
    CSaveDataManager::GetInstance()->SetColorDefaults(speaker);
    ReadColour();
    DefaultsRestored(this);
  } else if (cursor == kExit) {
    LeaveOptionMenu(this);
  }
  return 0;
}

int32_t CColorWindowManager::OnStart() {
  Close(this);
  return 0;
}

CCharacterOptionManager::CCharacterOptionManager() {
  Setup("Character Option", rows, kItems, OptionRowSource(), &window);
  Build();
  closeDelay = kOptionCloseDelay;
  priority = kPriority;
}

void CCharacterOptionManager::Build() {
  MenuWindowLayout::Init(&window);
  window.labelShare = 67;
  window.width = 520;
  for (int32_t n = 0; n < kSpeakers; ++n) {
    // The label is put together from the speaker code, "STCH_CharDV" for row 0. The switch runs
    // from 0 to 1 and defaults to on.
    SetRangeRow(&rows[n], ("STCH_Char" + std::string(kSpeakerCodes[n])).c_str(), 1, 1, n, kItems);
    rows[n].SetFlags(CMenuItem::kSwitch | CMenuItem::kVoiceOnOff | CMenuItem::kTipsForceOK);
  }
  SetPlainRow(&rows[kDefault], "STCH_Default", kDefault, kItems);
  SetPlainRow(&rows[kExit], "STCH_Exit", kExit, kItems);
}

void CCharacterOptionManager::ReadVoices() {
  // Any non-zero word counts as on, which keeps the row inside its range of 0 to 1.
  for (int32_t n = 0; n < kSpeakers; ++n) rows[n].value = Live().GetU32(VoiceWord(n)) ? 1 : 0;
}

int32_t CCharacterOptionManager::OnOpen() {
  Build();
  ReadVoices();
  return 0;
}

int32_t CCharacterOptionManager::OnValueChanged(int32_t itemIndex) {
  if (itemIndex >= 0 && itemIndex < kSpeakers) Live().SetU32(VoiceWord(itemIndex), uint32_t(rows[itemIndex].value));
  return 0;
}

int32_t CCharacterOptionManager::Decide() {
  if (cursor >= 0 && cursor < kSpeakers) {
    // The opener has to be set before the window is activated, because its OnOpen reads the
    // speaker from the opener's cursor.
    GetColorWindowManager()->opener = this;
    GetColorWindowManager()->SetActive(1);
    ResetTimer();
    PlayMenuSE_04();
  } else if (cursor == kDefault) {
    // Every speaker entry of the save data, also the two the window does not list.
    CSaveDataManager::GetInstance()->SetColorDefaults(-1);
    ReadVoices();
    DefaultsRestored(this);
  } else if (cursor == kExit) {
    LeaveOptionMenu(this);
  }
  return 0;
}

int32_t CCharacterOptionManager::OnStart() {
  Close(this);
  return 0;
}

CStoryOptionManager::CStoryOptionManager() {
  MenuWindowLayout::Init(&window);
  Setup("Story Option", rows, kItems, OptionRowSource(), &window);
  for (int32_t i = 0; i < kItems; ++i) {
    if (kStoryRows[i].offset)
      SetOptionWordRow(&rows[i], kStoryRows[i].label, kStoryRows[i].offset, i, kItems);
    else
      SetPlainRow(&rows[i], kStoryRows[i].label, i, kItems);
  }
  rows[kWindowTransparency].SetFlags(CMenuItem::kGauge);
  rows[kTranslation].SetFlags(CMenuItem::kOnOff);
  rows[kBeginnerMode].SetFlags(CMenuItem::kOnOff);
  closeDelay = kOptionCloseDelay;
  priority = kPriority;
}

// Values come through ShownOptionWord and go back through WriteOptionWord, not as raw words, so
// the two calls must stay a pair.
void CStoryOptionManager::ReadValues() {
  for (int32_t i = 0; i < kEditedRows; ++i) rows[i].value = ShownOptionWord(kStoryRows[i].offset);
}

int32_t CStoryOptionManager::OnOpen() {
  ReadValues();
  CMenuTextRecord::Init(GetHelpLine());
  CMenuTextRecord::Init(GetControlTipsLine());
  return 0;
}

int32_t CStoryOptionManager::OnValueChanged(int32_t itemIndex) {
  if (itemIndex >= 0 && itemIndex < kEditedRows) WriteOptionWord(kStoryRows[itemIndex].offset, rows[itemIndex].value);
  return 0;
}

int32_t CStoryOptionManager::Decide() {
  switch (cursor) {
    case kExit:
      LeaveOptionMenu(this);
      break;
    case kCharacterSetting:
      GetCharacterOptionManager()->SetActive(1);
      ResetTimer();
      PlayMenuSE_04();
      break;
    case kDefault:
      CSaveDataManager::GetInstance()->SetStoryOptionDefaults();
      ReadValues();
      DefaultsRestored(this);
      break;
    case kReturnToSelect: {
      GAME_CMessageBoxParam question;
      question.text.Assign("STOP_ReturnToSelectYesNo");
      MsgWindow_SetYesNo(&question);
      // Only the ticket is kept here. The answer arrives in a later frame and is picked up by
      // IsInputBlocked.
      leaveQuestion = MsgWindow_Open(GetMessageWindow(0), question);
      ResetTimer();
      break;
    }
    default:
      break;
  }
  return 0;
}

int32_t CStoryOptionManager::OnStart() {
  Close(this);
  return 0;
}

// Yes leaves the story: the mode controller ends the scene, the window stays open until then.
int32_t CStoryOptionManager::IsInputBlocked() {
  // Without a question, or with any result but 1, input goes on as usual. After a yes the ticket
  // is kept, so input stays blocked for as long as the message window reports that result.
  if (!leaveQuestion || MsgWindow_GetResultIf(GetMessageWindow(0), leaveQuestion) != 1) return 0;
  if (cursor == kReturnToSelect) GAME_GetGameWork().RequestedTopMode = kTopModeStoryMenus;
  return 1;
}

// Each window is built when its getter is first called and then lives to the end of the program.
// The windows reach each other only from Decide, so no constructor depends on another window.
CStoryOptionManager* GetStoryOptionManager() {
  static CStoryOptionManager menu;
  return &menu;
}

CCharacterOptionManager* GetCharacterOptionManager() {
  static CCharacterOptionManager menu;
  return &menu;
}

CColorWindowManager* GetColorWindowManager() {
  static CColorWindowManager menu;
  return &menu;
}

void OpenStoryOptionMenu(int32_t on) { GetStoryOptionManager()->SetActive(on); }

int32_t IsStoryOptionOpen() { return GetStoryOptionManager()->active; }
