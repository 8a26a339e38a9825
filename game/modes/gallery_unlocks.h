// The gallery's unlock rules over the save's item flags (0 locked, 1 new, 2 seen): what
// decide on a locked item does (offer the purchase, refuse silently, or say why not), the
// purchase itself, the completion rate and the two achievements the unlock count earns.
#pragma once
#include <cstdint>

#include "game/modes/gallery_content.h"

enum class GalleryPurchase {
  kOffer,           // a confirmation window: the price is paid on its first button
  kRefuseSilently,  // not for sale: only the refusal sound
  kNotEnoughLevel,  // the refusal sound and "GV_NotEnoughLevel"
  kNotEnoughMoney,  // the refusal sound and "GV_NotEnoughMoney"
};

constexpr uint32_t kGalleryHalfAchievement = 19;
constexpr uint32_t kGalleryFullAchievement = 20;

// The answer for an item of this price and level to a player of this level and money.
GalleryPurchase JudgeGalleryPurchase(uint32_t price, uint32_t level, int playerLevel, uint32_t money);
// The window text of a refusal, null for the others.
const char* GalleryRefusalText(GalleryPurchase answer);
// Pays the cell's price from the save's money and unlocks its flag as new, then counts
// the unlocks. Answers false, changing nothing, for a cell that is not a locked item the
// player can afford at their level.
bool BuyGalleryItem(int cell);
// Counts the unlocked flags 0 to 497; from 249 reports achievement 19 and at 498 also 20.
int CountGalleryUnlocks();
// The share of unlocked items over the 498 item cells, 0 to 100.
float GalleryCompletionRate();
