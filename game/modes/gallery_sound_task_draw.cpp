// The sound page's drawing: the wait screen over a pack being read, the plate and the
// trailing cursor from the gallery's graphic group, and the rows with their values and
// arrows.
#include <algorithm>
#include <cstdio>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/fade_task.h"
#include "game/modes/gallery_images.h"
#include "game/modes/gallery_sound_tables.h"
#include "game/modes/gallery_sound_task.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kSoundPageLayer = 53, kSoundWaitLayer = 57, kSoundPlateLayer = 52;
// Rows whose label sits further right: they belong to the row above.
constexpr bool kIndentedSoundRows[SoundTask::kRows] = {false, true, false, true, true, true, true, false, false, false};

// Clamping keeps the alpha within one byte, and adding 0.5 rounds it: 0.5 becomes 128.
uint32_t SoundPageArgb(uint32_t rgb, float alpha) {
  return uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f) << 24 | (rgb & 0xFFFFFF);
}

// The level is not clamped, so it must lie in 0 to 1; 0.5 gives 0x808080.
uint32_t SoundPageGrey(float level, float alpha) {
  const uint32_t c = uint32_t(level * 255.0f + 0.5f);
  return SoundPageArgb(c << 16 | c << 8 | c, alpha);
}

// White turning toward yellow as the flash rises.
uint32_t SoundArrowColour(float flash, float alpha) {
  // Red and green stay full and only blue falls: flash 0 is white, flash 1 is 0xFFFF00. The flash
  // must stay within 0 to 1.
  const uint32_t blue = uint32_t((1.0f - flash) * 255.0f + 0.5f);
  return SoundPageArgb(0xFFFF00 | blue, alpha);
}

constexpr float kSoundTextScale = 0.4f;
constexpr float kSoundRowMiddle = 16.0f;

// A row's text at 0.4 scale, centred on the row's middle: a row is 32 pixels high from y
// and the cursor sits on its middle.
void PageText(const char* text, float x, float y, uint32_t colour, bool literal, uint32_t align, uint32_t layer) {
  KS_SpriteDrawParam p;
  p.x = x;
  // With vertical centring on, y names the text's middle, so half a row is added to the row's top.
  p.y = y + kSoundRowMiddle;
  p.centreVertically = 1;
  p.scale = kSoundTextScale;
  p.text = text;
  // Literal text is shown as it stands, such as digits and arrows; other text is a key to look up.
  p.literal = literal ? 1 : 0;
  p.colour = colour;
  p.align = align;
  p.renderLayer = layer;
  DrawLocalizeText(&p);
}

// An image of "gr_gallery" centred on (x, y).
void SoundPageImage(const char* name, float x, float y, float alpha) {
  DrawGalleryImage(name, x, y, SoundPageArgb(0xFFFFFF, alpha), kBlendNormal, kSoundPlateLayer, true);
}

// A flash of 1 drops to 0.6, 0.36 and so on, and the sixth call cuts it to exactly 0.
float DecayArrowFlash(float flash) {
  flash *= 0.6f;
  return flash < 0.05f ? 0.0f : flash;
}

}  // namespace

void SoundTask::ValueText(int32_t r, char* text, uint32_t size) const {
  char code[3];
  switch (r) {
    case kTrack:
      // Shows the position among listed tracks, not the track number: track 38 reads "32". An
      // unlisted track, whose position is -1, reads "00".
      std::snprintf(text, size, "%02d", std::max(GalleryTrackPosition(values[kTrack]), 0));
      return;
    case kRepeat:
      std::snprintf(text, size, "%s", values[kRepeat] ? "GS_MenuRepeatOne" : "GS_MenuRepeatOff");
      return;
    case kFighter:
      match_files::FighterCode(values[kFighter], code, true);
      std::snprintf(text, size, "Chara_Name%s_Short", code);
      return;
    case kLanguage:
      std::snprintf(text, size, "%s", values[kLanguage] ? "GS_Language_US" : "GS_Language_JP");
      return;
    case kVoiceType:
      std::snprintf(text, size, "%s", GalleryVoiceTypeKey(values[kVoiceType]).c_str());
      return;
    case kInterview:
      std::snprintf(text, size, "%s", GalleryInterviewNameKey(values[kInterview]).c_str());
      return;
    default:
      // Matches Decide, which ignores this row when the fighter has no effects.
      if (r == kFighterEffect && GalleryFighterEffectCount(values[kFighter]) == 0)
        std::snprintf(text, size, "-");
      else
        std::snprintf(text, size, "%03d", values[r]);
      return;
  }
}

// Also advances the wait fade and the arrow flashes, so their speed follows the number of draws,
// not of updates.
void SoundTask::Draw() {
  static const char* const kLabels[kRows] = {
      "GS_BGM_Num",    "GS_Repeat",       "GS_Character",   "GS_VoiceLanguage",  "GS_VoiceType",
      "GS_VoiceNum",   "GS_PrivateSENum", "GS_CommonSENum", "GS_CommonVoiceNum", "GS_SECRETVOICE"};
  // The wait screen appears at full strength on the first waiting frame and fades over about ten
  // draws once waitFrames is back at 0.
  waitAlpha = waitFrames >= 1 ? 1.0f : std::max(waitAlpha - 0.1f, 0.0f);
  if (waitAlpha > 0.0f) {
    GAME_DrawScreenRect(kSoundPageLayer, 0.0f, 0.0f, 1280.0f, 768.0f, SoundPageArgb(0, waitAlpha * 0.8f));
    // Half a row is taken off because PageText adds it back, which puts the text on the screen's
    // middle at 384.
    PageText("GS_PleaseWait", 640.0f, 384.0f - kSoundRowMiddle, SoundPageArgb(0xFFFFFF, waitAlpha), false,
             KS_SpriteDrawParam::kAlignCentre, kSoundWaitLayer);
    // The loading mark shows while the screen is fully dark.
    if (waitAlpha >= 0.95f) GAME_CETCManager::GetInstance()->stateBits |= GAME_CETCManager::kSceneLoading;
  }
  // Tested after the wait screen, which can therefore show even with the menu faded out.
  if (menuAlpha <= 0.0f) return;
  // The tenth row moves the list up by half a row, so 9 rows (268 to 556) and 10 rows (252 to 572)
  // are both centred on 412.
  const float top = secretRow ? 252.0f : 268.0f;
  SoundPageImage("black.hip", 640.0f, 409.0f, menuAlpha);
  SoundPageImage("plate1.hip", 640.0f, 409.0f, menuAlpha * 0.7f);
  SoundPageImage("plate2.hip", 640.0f, 409.0f, menuAlpha);
  // Runs from the oldest copy to the newest, so the cursor itself is drawn last.
  for (int32_t i = kTrail - 1; i >= 0; --i) SoundPageImage("select_carsor.hip", 640.0f, trailY[i], trailAlpha[i] * menuAlpha);
  char value[48];
  for (int32_t r = 0; r < RowCount(); ++r) {
    const float y = top + 32.0f * float(r);
    const float x = kIndentedSoundRows[r] ? 324.0f : 300.0f;
    const float level = r == row ? 1.0f : 0.5f;
    ValueText(r, value, sizeof value);
    // These rows hold digits or "-"; the values of the others are text keys.
    const bool literal = r == kTrack || (r >= kVoice && r <= kCommonVoice);
    // A dark copy at half strength, two pixels right and down, goes first as the label's shadow.
    PageText(kLabels[r], x + 2.0f, y + 2.0f, SoundPageGrey(0.1f, menuAlpha * 0.5f), false, KS_SpriteDrawParam::kAlignLeft,
             kSoundPageLayer);
    PageText(kLabels[r], x, y, SoundPageGrey(level, menuAlpha), false, KS_SpriteDrawParam::kAlignLeft, kSoundPageLayer);
    PageText(value, 802.0f, y + 2.0f, SoundPageGrey(0.1f, menuAlpha * 0.5f), literal, KS_SpriteDrawParam::kAlignCentre,
             kSoundPageLayer);
    PageText(value, 800.0f, y, SoundPageGrey(level, menuAlpha), literal, KS_SpriteDrawParam::kAlignCentre, kSoundPageLayer);
    // A fresh flash pushes the arrow 8 pixels outward, here from 640 to 632, and it slides back as
    // the flash fades.
    PageText("<<", 640.0f - 8.0f * leftFlash[r], y, SoundArrowColour(leftFlash[r], menuAlpha), true,
             KS_SpriteDrawParam::kAlignCentre, kSoundPageLayer);
    PageText(">>", 960.0f + 8.0f * rightFlash[r], y, SoundArrowColour(rightFlash[r], menuAlpha), true,
             KS_SpriteDrawParam::kAlignCentre, kSoundPageLayer);
    // Decays after drawing, so a step's full flash of 1 is seen for one draw.
    leftFlash[r] = DecayArrowFlash(leftFlash[r]);
    rightFlash[r] = DecayArrowFlash(rightFlash[r]);
  }
}
