/*
 * Each lobby passes three steps: a check that it is public, occupied and not full, then the
 * filters in the order given, up to the first that fails, then a distance for each near filter.
 * What is left is sorted by those distances and cut to the count asked for. The hits point into
 * the caller's snapshots, so these must stay alive and unchanged during the call.
 */
#include "host/online/hub/lobby_search.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace host::online::hub {

namespace {

const std::string* Find(const KeyValues& kv, const std::string& key) {
  for (const auto& [k, v] : kv)
    if (k == key) return &v;
  return nullptr;
}

bool Number(const std::string* text, int64_t* out) {
  if (!text || text->empty()) return false;
  char* end = nullptr;
  *out = std::strtoll(text->c_str(), &end, 10);
  // The whole text must be a number: "12" passes, while "12a" stops at the 'a' and fails.
  return *end == 0;
}

template <typename T>
bool Compare(T a, T b, int8_t comparison) {
  switch (comparison) {
    case kEqualOrLess: return a <= b;
    case kLess: return a < b;
    case kEqual: return a == b;
    case kGreater: return a > b;
    case kEqualOrGreater: return a >= b;
    case kNotEqual: return a != b;
  }
  // A comparison value outside the known ones matches nothing, so such a filter leaves out each
  // lobby it is asked about.
  return false;
}

}  // namespace

std::vector<LobbyId> SearchLobbies(const std::vector<const LobbySnapshot*>& lobbies,
                                   const std::vector<LobbyFilter>& filters, uint32_t maxResults) {
  struct Hit {
    const LobbySnapshot* lobby;
    // One slot per near filter; the cap of 4 on near keeps the index within this array.
    uint64_t distance[4];
  };
  std::vector<const LobbyFilter*> near;
  for (const LobbyFilter& f : filters)
    if (f.kind == kFilterNear && near.size() < 4) near.push_back(&f);
  std::vector<Hit> hits;
  for (const LobbySnapshot* lobby : lobbies) {
    if (lobby->type != kLobbyPublic || lobby->members.empty() || lobby->members.size() >= lobby->maxMembers) continue;
    bool keep = true;
    for (const LobbyFilter& f : filters) {
      const std::string* v = Find(lobby->data, f.key);
      if (f.kind == kFilterNumeric) {
        int64_t n = 0;
        keep = Number(v, &n) && Compare(n, f.number, f.comparison);
      } else if (f.kind == kFilterString) {
        // A missing key counts as empty text. The sign of compare is then tested against 0, so
        // kLess keeps lobbies whose text sorts before the filter's.
        const int c = (v ? *v : std::string()).compare(f.text);
        keep = Compare(c, 0, f.comparison);
      }
      if (!keep) break;
    }
    if (!keep) continue;
    Hit h{lobby, {}};
    for (size_t i = 0; i < near.size(); ++i) {
      int64_t n = 0;
      // The smaller number is subtracted from the larger in unsigned arithmetic, because the gap
      // between two int64 values may not fit in an int64. A value of 5 near 8 gives 3. A lobby
      // without a number gets the largest distance and sorts last.
      h.distance[i] = Number(Find(lobby->data, near[i]->key), &n)
                          ? (n > near[i]->number ? uint64_t(n) - uint64_t(near[i]->number)
                                                 : uint64_t(near[i]->number) - uint64_t(n))
                          : ~0ull;
    }
    hits.push_back(h);
  }
  const size_t nearCount = near.size();
  auto less = [nearCount](const Hit& a, const Hit& b) {
    for (size_t i = 0; i < nearCount; ++i)
      if (a.distance[i] != b.distance[i]) return a.distance[i] < b.distance[i];
    // Equal distances fall back to the id, so the order does not depend on how the lobbies were
    // passed in.
    return a.lobby->id < b.lobby->id;
  };
  const size_t keep = std::min<size_t>(hits.size(), maxResults);
  std::partial_sort(hits.begin(), hits.begin() + long(keep), hits.end(), less);
  std::vector<LobbyId> out;
  for (size_t i = 0; i < keep; ++i) out.push_back(hits[i].lobby->id);
  return out;
}

}  // namespace host::online::hub
