// The online platform as the game calls it. Two variants, chosen by KS_ONLINE at start-up:
// "offline" (the default: every call answers as a platform that is not running) and "lan"
// (a hub at KS_HUB, signed in as KS_ONLINE_USER; an unreachable hub leaves the game
// offline with one log line). Results of started calls and all callbacks reach the game
// only through RunCallbacks, on the main thread, as events handed to the listeners. The
// other calls are safe from a task thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/online/client.h"

namespace host::online {

// Answers 1 when the platform client started, 0 when it is not running.
int StartPlatform();
void ShutdownPlatform();
// Delivers pending platform callbacks; called once per idle pass of the main loop.
void RunCallbacks();
// The lan client while signed in, else null (tests reach the link and the hub through it).
Client* LanClient();

// Receives every event of RunCallbacks; call results carry the id their call answered.
class PlatformListener {
 public:
  virtual ~PlatformListener() = default;
  virtual void OnPlatformEvent(const ClientEvent& event) = 0;
};
void AddListener(PlatformListener* listener);
void RemoveListener(PlatformListener* listener);

// User and utilities.
bool IsLoggedOn();
UserId GetUserId();
std::string GetPersonaName();
// A lobby member's name as the hub gave it; "" when unknown.
std::string GetFriendPersonaName(UserId user);
uint32_t GetServerRealTime();
uint32_t GetAppId();
// Opens the invitation dialog: "LobbyInvite" invites the persona KS_INVITE names to the
// lobby last entered or created.
void ActivateGameOverlay(const std::string& dialog);
// Whether the platform shows its own overlay (ratings, quick messages and the message
// list need it): neither the offline nor the lan variant has one.
bool IsOverlayEnabled();

// Lobbies. Started calls answer 0 when the platform is not running.
CallId CreateLobby(uint8_t type, uint16_t maxMembers);
CallId JoinLobby(LobbyId lobby);
void LeaveLobby(LobbyId lobby);
void AddRequestLobbyListDistanceFilter(int mode);
void AddRequestLobbyListNearValueFilter(const std::string& key, int64_t value);
void AddRequestLobbyListNumericalFilter(const std::string& key, int64_t value, int comparison);
void AddRequestLobbyListStringFilter(const std::string& key, const std::string& value, int comparison);
CallId RequestLobbyList();
// The n-th lobby of the last list result.
LobbyId GetLobbyByIndex(int n);
bool SetLobbyData(LobbyId lobby, const std::string& key, const std::string& value);
std::string GetLobbyData(LobbyId lobby, const std::string& key);
int GetLobbyDataCount(LobbyId lobby);
bool GetLobbyDataByIndex(LobbyId lobby, int n, std::string* key, std::string* value);
void SetLobbyMemberData(LobbyId lobby, const std::string& key, const std::string& value);
std::string GetLobbyMemberData(LobbyId lobby, UserId member, const std::string& key);
int GetNumLobbyMembers(LobbyId lobby);
UserId GetLobbyMemberByIndex(LobbyId lobby, int n);
UserId GetLobbyOwner(LobbyId lobby);

// Peer datagrams (lobby members only). Channel 0 is the game's.
bool SendP2PPacket(UserId to, const void* data, uint32_t size, int channel);
bool ReadP2PPacket(void* buffer, uint32_t capacity, uint32_t* size, UserId* from, int channel);
bool AcceptP2PSessionWithUser(UserId user);

// Remote storage (blocking; for the task thread).
bool IsCloudEnabled();
bool FileWrite(const std::string& name, const void* data, uint32_t size);
// The file's bytes from `offset` on, at most `size`; 0 past its end or when it cannot be read.
int32_t FileRead(const std::string& name, void* buffer, uint32_t size, uint32_t offset = 0);
bool FileExists(const std::string& name);
int32_t GetFileSize(const std::string& name);
bool FileDelete(const std::string& name);
bool GetQuota(uint64_t* total, uint64_t* available);
CallId FileShare(const std::string& name);
CallId UGCDownload(ShareHandle handle);
int32_t UGCRead(ShareHandle handle, void* buffer, uint32_t size, uint32_t offset);

// Boards. A board handle is found by name (0: none); a download's entries are read by the
// id of its call, whose result also gives the board's entry count.
using BoardHandle = uint64_t;
CallId FindLeaderboard(const std::string& name);
std::string GetLeaderboardName(BoardHandle board);
int32_t GetLeaderboardEntryCount(BoardHandle board);
CallId UploadLeaderboardScore(BoardHandle board, int method, int32_t score, const int32_t* details, int count);
CallId DownloadLeaderboardEntries(BoardHandle board, int range, int32_t first, int32_t last);
bool GetDownloadedLeaderboardEntry(CallId download, int index, BoardEntry* out);
CallId AttachLeaderboardUGC(BoardHandle board, ShareHandle file);

// Voice of the signed-in user: captured at 11,000 Hz mono, compressed as Opus frames.
enum VoiceResult { kVoiceOk = 0, kVoiceNotInitialized = 1, kVoiceNotRecording = 2, kVoiceNoData = 3,
                   kVoiceDataCorrupted = 5 };
void StartVoiceRecording();
void StopVoiceRecording();
int GetAvailableVoice(uint32_t* compressedBytes);
// Compressed voice captured since the last call, whole frames that fit the buffer.
int GetVoice(void* dest, uint32_t capacity, uint32_t* written);
// 16-bit samples at the rate (11,000 Hz only) into dest; written in bytes.
int DecompressVoice(const void* data, uint32_t size, void* dest, uint32_t capacity, uint32_t* written,
                    uint32_t rate);
int CountVoiceCaptureDevices();

// Statistics and achievements of the signed-in user.
bool RequestCurrentStats();
bool GetStat(const std::string& name, int32_t* value);
bool SetStat(const std::string& name, int32_t value);
bool GetAchievement(const std::string& name, bool* unlocked);
bool SetAchievement(const std::string& name);
bool StoreStats();

}  // namespace host::online
