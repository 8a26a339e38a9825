// The hub protocol shared by the hub and its clients. On TCP every frame is a u32 length
// and that many bytes. Two clear frames open a connection (the client's hello with its
// key-exchange key; the hub's hello with its signing key, its key-exchange key, a
// signature over both exchange keys and a sign-in challenge); every later frame is sealed
// and holds {u16 type, u32 request id, fields}. A request's first field is the user it
// speaks for; replies carry the request id, events id 0.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/online/ids.h"
#include "host/online/wire.h"

namespace host::online {

constexpr uint16_t kProtocolVersion = 1;
constexpr char kHelloMagic[4] = {'K', 'S', 'H', 'B'};
constexpr uint32_t kMaxFrame = 2u << 20;
constexpr uint32_t kMaxFileSize = 1u << 20;
constexpr size_t kMaxKey = 63;
constexpr size_t kMaxValue = 255;
constexpr size_t kMaxName = 31;
constexpr uint32_t kMaxLobbyData = 64;
constexpr uint32_t kMaxMembers = 250;
constexpr uint32_t kMaxSearchResults = 50;
constexpr uint32_t kMaxFilters = 32;

enum class Msg : uint16_t {
  // client to hub
  SignIn = 1, CreateLobby, JoinLobby, LeaveLobby, SetLobbyData, SetMemberData, RequestLobbyList,
  Invite, RequestStats, StoreStats, FileWrite, FileRead, FileDelete, FileInfo, Quota, FileShare,
  UgcDownload, ServerTime, FindBoard, UploadScore, DownloadScores, AttachFile,
  // hub to client
  SignedIn = 100, Refused, LobbyCreated, LobbyEntered, LobbyList, LobbyUpdate, PeerKey, PeerGone,
  JoinRequested, Stats, Result, FileData, FileInfoReply, QuotaReply, ShareReply, UgcData, Time,
  BoardFound, ScoreUploaded, ScoresDownloaded,
};

constexpr uint32_t kBoardDetails = 16;
constexpr uint32_t kMaxBoardEntries = 101;
// Which entries a download asks for.
enum BoardRange : uint8_t { kRangeGlobal = 0, kRangeAroundUser = 1, kRangeFriends = 2 };
// How an upload treats a stored score: keep the better one, or replace it.
enum UploadMethod : uint8_t { kKeepBest = 1, kForceUpdate = 2 };

struct BoardEntry {
  UserId user = 0;
  std::string name;
  int32_t globalRank = 0;
  int32_t score = 0;
  int32_t details[kBoardDetails] = {};
  uint32_t detailCount = 0;
  ShareHandle file = kInvalidShareHandle;
};

using KeyValues = std::vector<std::pair<std::string, std::string>>;

struct LobbyMember {
  UserId user = 0;
  std::string name;
  KeyValues data;
};

struct LobbySnapshot {
  LobbyId id = 0;
  UserId owner = 0;
  uint16_t maxMembers = 0;
  uint8_t type = 0;
  KeyValues data;
  std::vector<LobbyMember> members;
};

// Search filter kinds and the comparison codes of the platform.
enum FilterKind : uint8_t { kFilterNear = 0, kFilterNumeric = 1, kFilterString = 2 };
enum Comparison : int8_t {
  kEqualOrLess = -2, kLess = -1, kEqual = 0, kGreater = 1, kEqualOrGreater = 2, kNotEqual = 3,
};

struct LobbyFilter {
  uint8_t kind = kFilterNumeric;
  int8_t comparison = kEqual;
  std::string key;
  int64_t number = 0;
  std::string text;
};

struct PeerKeyInfo {
  UserId peer = 0;
  uint32_t ipv4 = 0;  // network order
  uint16_t port = 0;  // host order
  uint8_t key[32] = {};
};

// Statistics and achievements of one user: names with values or unlocked flags.
struct StatSet {
  std::vector<std::pair<std::string, int32_t>> stats;
  std::vector<std::pair<std::string, uint8_t>> achievements;
};

void WriteKeyValues(WireWriter& w, const KeyValues& kv);
bool ReadKeyValues(WireReader& r, KeyValues* kv);
void WriteLobby(WireWriter& w, const LobbySnapshot& lobby);
bool ReadLobby(WireReader& r, LobbySnapshot* lobby);
void WriteFilter(WireWriter& w, const LobbyFilter& f);
bool ReadFilter(WireReader& r, LobbyFilter* f);
void WriteStatSet(WireWriter& w, const StatSet& s);
bool ReadStatSet(WireReader& r, StatSet* s);
void WriteBoardEntry(WireWriter& w, const BoardEntry& e);
bool ReadBoardEntry(WireReader& r, BoardEntry* e);

// A storage file name: 1 to 63 characters of letters, digits, '.', '_' and '-', not
// starting with '.'. It is a key, never a path.
bool IsValidFileName(const std::string& name);
// A persona name: 1 to 31 printable characters.
bool IsValidPersonaName(const std::string& name);

}  // namespace host::online
