/*
 * Rules on the purchase of a locked item, carries it out on the save and measures progress.
 * JudgeGalleryPurchase works on plain numbers alone, so a caller can ask it before offering a
 * window, and BuyGalleryItem asks it again before it spends. A purchase ends in
 * CountGalleryUnlocks, which also reports achievements.
 */
#include "game/modes/gallery_unlocks.h"

#include "game/framework/achievement_queue.h"
#include "game/framework/save_data_manager.h"

GalleryPurchase JudgeGalleryPurchase(uint32_t price, uint32_t level, int playerLevel, uint32_t money) {
  // A negative player level is refused before the cast, which would turn -1 into a huge level that
  // meets any demand.
  const bool levelMet = playerLevel >= 0 && level <= uint32_t(playerLevel);
  if (levelMet && price > 0 && price <= money) return GalleryPurchase::kOffer;
  // Only a price of 0 gets here, since an affordable positive price was offered above.
  if (levelMet && price <= money) return GalleryPurchase::kRefuseSilently;
  return levelMet ? GalleryPurchase::kNotEnoughMoney : GalleryPurchase::kNotEnoughLevel;
}

const char* GalleryRefusalText(GalleryPurchase answer) {
  if (answer == GalleryPurchase::kNotEnoughLevel) return "GV_NotEnoughLevel";
  if (answer == GalleryPurchase::kNotEnoughMoney) return "GV_NotEnoughMoney";
  return nullptr;
}

bool BuyGalleryItem(int cell) {
  const GalleryContentRecord* record = GalleryContent::GetCell(cell);
  if (!record || GalleryContent::GetGroup(record->kind) == kGalleryNoGroup) return false;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int flag = GalleryContent::GetFlagIndex(cell);
  if (save->IsSeen(flag)) return false;
  // Judged anew at payment, so the price is known to be covered before SpendMoney runs.
  if (JudgeGalleryPurchase(record->price, record->level, save->GetLevel(), save->GetMoney()) != GalleryPurchase::kOffer)
    return false;
  save->SpendMoney(record->price);
  save->MarkSeen(flag);
  CountGalleryUnlocks();
  return true;
}

int CountGalleryUnlocks() {
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  int unlocked = 0;
  for (int flag = 0; flag < kGalleryItems; ++flag) unlocked += save->IsSeen(flag) ? 1 : 0;
  // Separate tests, so a count of 498 pushes both.
  if (unlocked >= kGalleryItems / 2) AchievementManager::PushFromSave(kGalleryHalfAchievement);
  if (unlocked >= kGalleryItems) AchievementManager::PushFromSave(kGalleryFullAchievement);
  return unlocked;
}

float GalleryCompletionRate() {
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  int items = 0, unlocked = 0;
  for (int cell = 0; cell < kGalleryCells; ++cell) {
    const GalleryContentRecord* record = GalleryContent::GetCell(cell);
    if (GalleryContent::GetGroup(record->kind) == kGalleryNoGroup) continue;
    ++items;
    unlocked += save->IsSeen(GalleryContent::GetFlagIndex(cell)) ? 1 : 0;
  }
  return items ? float(unlocked) / float(items) * 100.0f : 0.0f;
}
