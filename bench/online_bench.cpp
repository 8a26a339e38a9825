// The lan platform's hot paths: sealing and opening one 1,056-byte game datagram (the
// largest message the game sends; target under 5 µs for both), and one lobby search over
// 1,000 lobbies that each carry the 25 room keys, with a ranked search's filters and a
// near sort (target under 2 ms).
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "host/online/datagram.h"
#include "host/online/hub/lobby_search.h"

namespace {

using namespace host::online;

// Measures two separate costs: a datagram's round trip through sealing and opening, and a lobby
// search. The round trip follows the receiver's order of header, replay check, opening and
// marking, with one key and payload throughout. The search prepares its lobbies and filters once
// and times only the call.
void BM_SealAndOpenDatagram(benchmark::State& state) {
  // sodium_init returns 1 when the library is already set up, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return state.SkipWithError("no crypto library");
  uint8_t key[32];
  randombytes_buf(key, sizeof key);
  uint8_t payload[1056], sealed[kMaxDatagram], opened[kMaxDatagram];
  randombytes_buf(payload, sizeof payload);
  uint64_t counter = 0;
  ReplayWindow window;
  for (auto _ : state) {
    // The counter rises before each seal, so the first datagram carries 1. A repeated number would
    // fail the window's freshness check and end the run with an error.
    const size_t n = SealDatagram(key, MakeUserId(7), ++counter, payload, sizeof payload, sealed);
    UserId sender = 0;
    uint64_t c = 0;
    size_t got = 0;
    if (!ReadDatagramHeader(sealed, n, &sender, &c) || !window.IsFresh(c) ||
        !OpenDatagram(key, sealed, n, opened, &got))
      return state.SkipWithError("a datagram did not open");
    // Marked only after the datagram has opened, so one that fails to open does not use up its
    // counter.
    window.Mark(c);
    benchmark::DoNotOptimize(opened);
  }
}
BENCHMARK(BM_SealAndOpenDatagram);

void BM_SearchThousandLobbies(benchmark::State& state) {
  static const char* const kKeys[] = {
      "BTL_ENABLE_UNLIMCHAR", "BTL_POLICY_LEVEL", "BTL_POLICY_VOICECHAT", "BTL_ROUNDS", "BTL_ROUNDTIME",
      "BTL_ROTATIONTYPE", "BTL_SPECTATOR_MAX", "BTL_SPECTATOR_NOW", "GAME_VERSION", "PLAYER_ID", "PLAYER_AREA",
      "SEARCH_AREA_FILTER", "SEARCH_INCOMPLETER", "RTT_FILTER", "SEARCH_PSR_MAX", "SEARCH_PSR_MIN", "PLAYER_PSR",
      "BTL_CATALOG_VERSION", "SEARCH_INCOMP_FILTER", "MATCH_TYPE", "PRIVATE_MAX", "PRIVATE_NOW", "MEMBER_MAX",
      "HOST_NAME", "BTL_STARTED"};
  // Sized up front and never grown, because `all` keeps pointers to its elements.
  std::vector<LobbySnapshot> lobbies(1000);
  std::vector<const LobbySnapshot*> all;
  for (uint32_t i = 0; i < lobbies.size(); ++i) {
    LobbySnapshot& l = lobbies[i];
    l.id = MakeLobbyId(i + 1);
    l.owner = MakeUserId(i + 1);
    l.maxMembers = 6;
    l.type = hub::kLobbyPublic;
    l.members.push_back({l.owner, "host" + std::to_string(i), {}});
    // Spreads the ratings over 500 to 3499 in a fixed order: lobby 0 gets 500, lobby 1 gets 2419,
    // lobby 4 gets 2176.
    const int psr = 500 + int(i * 7919 % 3000);
    for (const char* k : kKeys) {
      std::string v = "0";
      const std::string key = k;
      if (key == "PLAYER_PSR") v = std::to_string(psr);
      else if (key == "SEARCH_PSR_MAX") v = std::to_string(psr + 400);
      else if (key == "SEARCH_PSR_MIN") v = std::to_string(psr - 400);
      else if (key == "GAME_VERSION") v = "4096";
      else if (key == "HOST_NAME") v = "host" + std::to_string(i);
      else if (key == "BTL_STARTED") v = i % 5 == 0 ? "1" : "0";
      l.data.emplace_back(key, v);
    }
    all.push_back(&l);
  }
  // Both pairs of rating limits come to 1400 to 2200, as each lobby accepts its own rating plus or
  // minus 400. Lobby 4, at 2176, accepts 1776 to 2576 and passes; lobby 1, at 2419, starts at 2019
  // and fails. Every fifth lobby has started and is dropped. The version, host name and match type
  // filters hold for all the lobbies, so they add comparisons without shrinking the result.
  const std::vector<LobbyFilter> filters = {
      {kFilterNumeric, kEqual, "GAME_VERSION", 4096, {}},
      {kFilterNear, kEqual, "PLAYER_PSR", 1800, {}},
      {kFilterNumeric, kEqualOrGreater, "SEARCH_PSR_MAX", 1800, {}},
      {kFilterNumeric, kEqualOrLess, "SEARCH_PSR_MIN", 1800, {}},
      {kFilterNumeric, kEqualOrGreater, "PLAYER_PSR", 1400, {}},
      {kFilterNumeric, kEqualOrLess, "PLAYER_PSR", 2200, {}},
      {kFilterNumeric, kEqual, "BTL_STARTED", 0, {}},
      {kFilterString, kNotEqual, "HOST_NAME", 0, "searcher"},
      {kFilterNumeric, kEqual, "MATCH_TYPE", 0, {}},
  };
  for (auto _ : state) benchmark::DoNotOptimize(hub::SearchLobbies(all, filters, kMaxSearchResults));
}
BENCHMARK(BM_SearchThousandLobbies)->Unit(benchmark::kMicrosecond);

}  // namespace
