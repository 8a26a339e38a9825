// A player's rating with one fighter: the 16-byte record inside the profile block (magic,
// deviation x 100, float rating, time of the last update), the one-game rating update
// that ranked matches apply to both players' records, and the displayed PSR. A record
// that arrives in the opposite byte order is converted when read.
#pragma once
#include <cstdint>
#include <ctime>

constexpr uint32_t GAME_kRatingRecordSize = 16;

// How fast an unused record's deviation grows back (per day, squared).
struct GAME_RatingGrowth {
  float c = 30.0f;
};

// A new record: rating 1500, deviation 320, updated at now.
void InitRatingRecord(uint8_t* record, int64_t now = std::time(nullptr));
// The magic holds (in either byte order) and the rating is 0 to 10,000; null is invalid.
bool IsRatingRecordValid(const uint8_t* record);
float GetRatingValue(const uint8_t* record);
// Updates both records of one game (score of A: 1 win, 0.5 draw, 0 loss) after growing
// their deviations for the time they were not used; nothing changes unless both are valid.
void UpdateRatings(const GAME_RatingGrowth& growth, uint8_t* a, uint8_t* b, float scoreA,
                   int64_t now = std::time(nullptr));
// The one-game update of a rating and deviation against an opponent's.
void RatingUpdateOne(float rating, float deviation, float opponentRating, float opponentDeviation,
                     float* newRating, float* newDeviation, float score);
// 0 to 999: the rating's share of 2645, scaled by the matches played up to 100.
int32_t CalcPSR(const uint8_t* record, int32_t matches);
