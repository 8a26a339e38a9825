// Player cards: a player's online record as a paged card (personal data, three rankings
// of the fighters, one page per fighter) that the network menus draw from their extra-draw
// operation every frame. Every card on screen shows the one shared page, which the left
// and right page keys turn while a card was drawn in the previous frame (the front-end
// frame runs UpdatePlayerCardPage). Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "game/online/player_profile.h"

struct PlayerCardData {
  enum : int32_t { kFetching = 0, kValid = 1, kFailed = 2 };

  GAME_CPlayerProfile profile;
  char name[32];
  int32_t state;
  ReplayListEntry replaySummary;
};

// A player data block received from another player (its profile): the card takes the
// whole 1,024-byte block and, decoded, the replay entry of the summary at byte 128.
void CopyPlayerData(PlayerCardData* out, const GAME_CPlayerProfile& in);

struct PlayerCardPageState {
  int32_t page = 0;
  int32_t drawnThisFrame = 0;
};

// Four summary pages and one a fighter up to the settings' highest selectable one.
int32_t GetPlayerCardPageCount();
PlayerCardPageState* GetPlayerCardPageState();

// One card whose top-left corner is (x - 256, y - 256); side 0 or 1 labels it "Player1"
// or "Player2", any other side none.
void DrawPlayerCardPage(float x, float y, float z, int32_t layer, const PlayerCardData* card, int32_t side,
                        int32_t isYou, int32_t isReady);
void UpdatePlayerCardPage(PlayerCardPageState* state);
// The text ID of a card's rank title: the series of its most used fighter (0 to 18) and
// the grade of its level.
std::string PlayerCardTitleKey(int32_t topFighter, int32_t level);
// The 32-pixel colour icon of a fighter of the roster (or of one of the settings' extra
// ones), "icon2_<code>_color.hip".
std::string FighterColourIcon(int32_t fighter);
