// The list menus: every menu of the game is an object of a class derived from
// CMenuItemManager, built once before the game main runs (its constructor registers it in
// the one menu list) and opened and closed with SetActive. Once per frame UpdateAll runs
// the input and then the drawing of every open menu in ascending priority; a menu takes
// keys only while its name is on top of the focus stack. A menu's rows are CMenuItems of
// an array the menu owns; a menu given a MenuWindowLayout is drawn as a standard option
// window, one without from its items' own rectangles. Main thread only; nothing allocates.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct CResidentPack;
struct KS_TextTransform;
class CMenuItemManager;

// One of an item's twenty parts: an image, a text or an icon drawn with the row.
struct CMenuItemPart {
  enum : int32_t { kNone = 0, kImage = 1, kText = 2, kIcon = 3 };
  static constexpr int32_t kFirstPass = 10;
  static constexpr int32_t kSecondPass = 20;

  int32_t kind = kNone;
  VX_String64 name;      // shown on the cursor item
  VX_String64 nameIdle;  // shown elsewhere; empty: name at half brightness
  float offsetX = 0.0f, offsetY = 0.0f;
  int32_t align = 1;  // images: 1 centred; texts: 0 left, 1 centred, 2 right
  int32_t blink = 0;  // a pulsing copy of the image
  int32_t pass = kFirstPass;
  uint32_t colour = 0xFFFFFFFF;
  int32_t textParam = 0;  // the text's marquee value
  int32_t layer = -1;     // -1: the menu's
  CResidentPack* textureSource = nullptr;  // null: the item's
  int32_t fitWidth = 0;   // above 0: the text drawn no wider
  int32_t raw = 0;        // texts: drawn as they are (a number, a date), not looked up
};

struct CMenuItem {
  static constexpr int32_t kParts = 20;
  static constexpr int32_t kSelectable = 40;
  static constexpr int32_t kNoLink = 0x7FFFFFFF;
  enum : uint32_t {
    kShown = 0x1,
    kGauge = 0x2,
    kSwitch = 0x4,  // own window: an on/off item; layout list: a fighter row
    kSilent = 0x10,
    kNoLabel = 0x40,
    kOwnValueText = 0x80,
    kSteps = 0x200,
    kOnOff = 0x400,
    kVoiceOnOff = 0x800,
    kLetterR = 0x2000,
    kLetterG = 0x4000,
    kLetterB = 0x8000,
    kVersionName = 0x20000,
    kVersionOrZero = 0x40000,
    kAnyAtMinimum = 0x80000,
    kNumbered = 0x100000,
    kDrawnByMenu = 0x200000,
    kCurrentVersion = 0x400000,
    kTiledBack = 0x800000,
    kTipsForceOK = 0x1000000,
    kTipsHideOK = 0x2000000,
    kTipsKeepBack = 0x4000000,
    kTipsHideBack = 0x8000000,
    kTipsForceLR = 0x10000000,
    kTipsHideLR = 0x20000000,
    kMusicTrack = 0x40000000,
    kUnmarked = 0x80000000,
  };

  CMenuItem();

  // Fills the row: mode 0 takes the value, 2 keeps the current one brought to a
  // selectable value, any other keeps it; the given value becomes the one to revert to.
  void Set(const char* label, int32_t value, int32_t max, int32_t min, int32_t id, int32_t left, int32_t right,
           int32_t up, int32_t down, int32_t x, int32_t y, int32_t width, int32_t height, CResidentPack* source,
           int32_t mode);
  void SetFlags(uint32_t mask) { flags |= mask; }
  void ClearFlags(uint32_t mask) { flags &= ~mask; }
  uint32_t TestFlags(uint32_t mask) const { return flags & mask; }
  int IsSelectable(int32_t v) const;
  void ClampToSelectableValue();
  // One step left (-1) or right (+1) to the next selectable value, wrapping; nothing when
  // the walk comes back to the start.
  static void StepValue(CMenuItemManager* menu, CMenuItem* item, int32_t step);
  // The item's parts of one drawing pass (10 before the label, 20 after it).
  static void DrawParts(CMenuItem* item, const KS_TextTransform* transform, int32_t pass, float depth, float alpha,
                        int32_t layer, CMenuItemManager* menu);

  uint32_t flags;
  int32_t value;
  int32_t highlight;  // 0..5, towards 5 on the cursor item
  int32_t leftFlash, rightFlash;
  VX_String64 label;
  int32_t storedValue;
  int32_t max, min;
  int32_t id;
  int32_t linkLeft, linkRight, linkUp, linkDown;
  int32_t x, y, width, height;
  VX_String64 backImage;
  // A second image name some menus keep with the row; the drawing reads only backImage.
  VX_String64 frontImage;
  CResidentPack* textureSource;
  int32_t labelAlign;
  float labelOffset;
  float valueWidth;
  // An own window's on/off row: its icon and label on the cursor row (On) and elsewhere (Off).
  VX_String64 switchIconOn, switchLabelOn, switchIconOff, switchLabelOff;
  VX_String32 valueText;
  CMenuItemPart valueSlots[kParts];
  float visibility;  // 0..1, from the band
  int32_t iconIndex;
  uint8_t selectable[kSelectable];
  float highlightFade;
  float bounce;
};

// Key repeat of the direction keys: a direction fires on its first held frame, then on
// every fourth from 12 to 116, then on every odd frame from 121.
struct MenuKeyRepeat {
  enum : int32_t { kNone = -1, kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
  static constexpr int32_t kAxisLock = 8;

  void Update(int up, int down, int left, int right, int reset);
  int IsUpFired() const { return Fired(kUp); }
  int IsDownFired() const { return Fired(kDown); }
  int IsLeftFired() const { return Fired(kLeft); }
  int IsRightFired() const { return Fired(kRight); }
  int Fired(int32_t d) const;
  // No direction until every direction key is up.
  void Cancel() { direction = kNone, heldFrames = 0, waitRelease = 1; }

  int32_t direction = kNone;
  int32_t heldFrames = 0;
  int32_t waitRelease = 0;
  int32_t lockLeftRight = 0;
  int32_t lockUpDown = 0;
};

// The standard option window a menu may draw its list through.
struct MenuWindowLayout {
  enum : uint32_t {
    kHudPreview = 0x1,
    kPadKeys = 0x2,
    kSecondSide = 0x4,
    kLessonMarks = 0x8,
    kTopEdge = 0x10,
    kReverseSlide = 0x20,
    kClassMarks = 0x40,
    kFocusFade = 0x80,
    kAlternateScrollBar = 0x100,
    kChallengeMarks = 0x200,
    kNoShadow = 0x400,
    kPadIcon = 0x800,
    kShopRows = 0x1000,
    kShopRows2 = 0x4000,
    kKeyboardKeys = 0x10000,
    kSecondKeyboard = 0x20000,
    kPressAnyKey = 0x40000,
  };
  static constexpr int32_t kMaxFocusFade = 12;

  static void Init(MenuWindowLayout* layout);
  // The ten geometry numbers (Setup writes them again, keeping flags and scroll state).
  static void SetGeometry(MenuWindowLayout* layout);
  static void SetFlags(MenuWindowLayout* layout, uint32_t mask) { layout->flags |= mask; }
  static void ClearFlags(MenuWindowLayout* layout, uint32_t mask) { layout->flags &= ~mask; }
  static uint32_t TestFlags(const MenuWindowLayout* layout, uint32_t mask) { return layout->flags & mask; }
  static void Update(MenuWindowLayout* layout, CMenuItemManager* menu);

  int32_t centreY;
  int32_t left;
  int32_t extraHeight;  // the header above the first row
  int32_t rowHeight;
  int32_t unsetWord;
  int32_t visibleRows;
  int32_t titleOffsetX;
  int32_t labelInset;
  int32_t labelShare;  // percent of the width where the value area begins
  int32_t width;
  int32_t spareWord;
  CMenuItemManager* menu;
  int32_t shownCount;
  uint32_t flags;
  int32_t cursorRow;
  float spareFloat;
  int32_t firstRow;
  float scrollSmooth;
  int32_t focusFade;
  float openOffset;
  float openAlpha;
  VX_String64 name;
};

// MoveToward: target when within the step, else current moved by the step toward it.
float MoveToward(float current, float target, float step);

class CMenuItemManager {
 public:
  static constexpr int32_t kCapacity = 100;
  static constexpr int32_t kTimerLimit = 9999;
  static constexpr int32_t kOpenFramesLimit = 20;
  static constexpr int32_t kFirstInputFrame = 16;
  static constexpr int32_t kRegainLockout = 12;
  static constexpr int32_t kCurrentSide = -100;
  enum : uint32_t {
    kNoFocusPush = 0x1,
    kDimBehind = 0x2,
    kCancelKeepsOpen = 0x4,
    kButton6Cancels = 0x8,
    kHelpIsName = 0x10,
    kRepeatWraps = 0x20,
  };

  CMenuItemManager();
  // A destroyed menu leaves the list (menus live for the run; tests make their own).
  virtual ~CMenuItemManager();
  CMenuItemManager(const CMenuItemManager&) = delete;
  CMenuItemManager& operator=(const CMenuItemManager&) = delete;

  // The operations a derived menu overrides, in slot order; each answers 0 here.
  virtual int32_t OnOpen();
  virtual int32_t OnClose();
  virtual int32_t Decide();
  virtual int32_t Cancel();
  virtual int32_t OnButton11();
  virtual int32_t OnButton14();
  virtual int32_t OnPage(int32_t side);
  virtual int32_t OnButton17();
  virtual int32_t OnButton18();
  virtual int32_t OnButton20();
  virtual int32_t OnDirection(int32_t direction);
  virtual int32_t OnStart();
  virtual int32_t OnButton6();
  virtual int32_t OnValueChanged(int32_t itemIndex);
  virtual int32_t OnCursorMoved(int32_t direction);
  virtual int32_t PreUpdate();
  virtual int32_t IsInputBlocked();
  virtual int32_t PostUpdate();
  virtual int32_t DrawExtra(const KS_TextTransform* transform);
  virtual int32_t IsControlTipsHidden();
  virtual int32_t DrawItemValue(const KS_TextTransform* transform, uint32_t colour, int32_t isCursor, int32_t word,
                                int32_t itemId);
  virtual int32_t DrawWindowExtra();
  virtual int32_t OnLeftPressed();
  virtual int32_t OnRightPressed();

  // The defaults of every field; registers the menu (fatal past 100 menus).
  void InitBase();
  static void Register(CMenuItemManager* menu);
  // Input and drawing of every open menu in priority order (sorted on the first frame).
  static void UpdateAll();
  // Every menu inactive; no OnClose, no pop (the caller resets the focus stack).
  static void CloseAll();
  static int32_t GetCount();
  static CMenuItemManager* GetMenu(int32_t index);

  CMenuItemManager* Setup(const char* menuName, CMenuItem* itemArray, int32_t count, CResidentPack* source,
                          MenuWindowLayout* windowLayout);
  // Opens (non-zero) or closes the menu; a pending delayed close finishes first.
  void SetActive(int32_t open);
  int HasFocus() const;
  void SelectFirstItem();
  void ResetCursor();
  void FixCursor();
  void RevertItemValues();
  void SetFlags(uint32_t mask) { flags |= mask; }
  void ClearFlags(uint32_t mask) { flags &= ~mask; }
  MenuWindowLayout* GetWindowLayout() const { return layout; }
  void ResetTimer() { framesSinceOpenSub = 0; }
  // The item the cursor is on, or null.
  CMenuItem* CurrentItem() const;
  // The focus key as the stack holds it: the name's first 31 characters.
  VX_String32 FocusName() const;

  void UpdateInput();
  void Draw();

  uint32_t flags;
  int32_t active;
  VX_String64 name;
  CMenuItem* itemsBase;
  CMenuItem* items;
  int32_t itemCount;
  int32_t cursor;
  CResidentPack* textureSource;
  float cursorRect[4];
  int32_t clipBottom, clipTop;
  int32_t scroll;
  int32_t noCursorJump;
  VX_String64 cursorImage;
  int32_t cursorOnTop;
  int32_t cursorStyle;
  float cursorPad[2];
  VX_String64 frameImage;
  float frameRect[4];
  int32_t frameLayer;
  int32_t openFrames;
  int32_t frameCount;
  int32_t focusLockout;
  int32_t closeCounter;
  int32_t closeDelay;
  int32_t closing;
  VX_String64 titleImage;
  int32_t titlePos[2];
  int32_t priority;
  int32_t frameStyle;
  int32_t userWord0;
  int32_t userWord1;
  int32_t openStyle;
  int32_t layer;
  int32_t userWord2;
  int32_t framesSinceDecide;
  int32_t framesSinceOpenSub;
  int32_t framesSinceMove;
  int32_t waitsForNetworkUI;
  int32_t cursorLocked;
  int32_t itemAnimStyle;
  float itemAppearStep;
  int32_t itemAppearPeriod;
  int32_t itemAppearDelay;
  int32_t player;
  int32_t listHidden;
  MenuWindowLayout* layout;
  MenuKeyRepeat repeat;

 private:
  // Step 1 of opening and closing: a pending delayed close completes.
  void FinishPendingClose();
  void MoveCursor(int32_t direction);
  void HandleButtons();
  void DrawClassic();
  void DrawTips();
};

// The shared do-nothing body of the menus' default operations.
int32_t ReturnZero();
