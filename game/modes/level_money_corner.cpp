/*
 * Draws the player's level, money and currency label, right-aligned in the top right corner, from
 * the save data.
 */
#include "game/modes/level_money_corner.h"

#include <cstdio>

#include "Scene/Consumer/cons_MenuFont.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr float kMoneyCornerDepth = 0.5f;
constexpr int32_t kAlignRight = 2;

// Expects alpha in 0..1, as it does not clamp; 0.5 gives 0x80FFFFFF.
uint32_t White(float alpha) { return (uint32_t(alpha * 255.0f + 0.5f) << 24) | 0xFFFFFFu; }

}  // namespace

void DrawPlayerLevelAndMoney(int32_t layer, float alpha) {
  // Also keeps negative alphas away from the unsigned conversion in White.
  if (alpha <= 0.0f) return;
  const CSaveDataManager* manager = CSaveDataManager::GetInstance();
  const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  char text[24];
  std::snprintf(text, sizeof text, "Lv%d", manager->GetLevel());
  DrawFontText(text, 1255.0f, 22.0f, kMoneyCornerDepth, White(alpha), 1, layer, kAlignRight, 0, 0.5f, 0.5f, 1);
  std::snprintf(text, sizeof text, "%u", save->GetU32(kSaveMoney));
  // Ends 37 pixels left of the label's right edge, leaving room for "P$".
  DrawFontText(text, 1218.0f, 44.0f, kMoneyCornerDepth, White(alpha), 1, layer, kAlignRight, 0, 0.8f * 0.5f, 0.8f * 0.5f, 1);
  DrawFontText("P$", 1255.0f, 50.0f, kMoneyCornerDepth, White(alpha), 1, layer, kAlignRight, 0, 0.5f, 0.5f, 1);
}
