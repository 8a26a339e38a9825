// The hub's lasting records in one SQLite file (write-ahead log, one transaction per
// change, each change durable before it is acknowledged): users with their signing keys,
// statistics, achievements and stored files. A file that is not a hub database is refused.
// One thread only (the hub's).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/online/ids.h"

struct sqlite3;

namespace host::online::hub {

class HubStore {
 public:
  struct FileRow {
    uint32_t owner = 0;
    std::string name;
    ShareHandle handle = 0;
    std::vector<uint8_t> data;
  };

  HubStore() = default;
  ~HubStore();
  HubStore(const HubStore&) = delete;
  HubStore& operator=(const HubStore&) = delete;

  // Opens or creates the database; false with a message for another program's database.
  bool Open(const std::string& path, std::string* error);
  void Close();

  // The account of the key, 0 when unknown.
  uint32_t FindUserByKey(const uint8_t pk[32], std::string* name);
  // True when another key holds the name.
  bool NameTaken(const std::string& name, const uint8_t pk[32]);
  // A new account for the key and name; 0 on failure.
  uint32_t AddUser(const std::string& name, const uint8_t pk[32]);

  bool GetStat(uint32_t account, const std::string& name, int32_t* value);
  bool GetAchievement(uint32_t account, const std::string& name, uint8_t* unlocked);
  // Stores the values together in one transaction.
  bool StoreStats(uint32_t account, const std::vector<std::pair<std::string, int32_t>>& stats,
                  const std::vector<std::pair<std::string, uint8_t>>& achievements);

  // Writes a file (its share handle kept, or made on first write).
  bool WriteFile(uint32_t owner, const std::string& name, const uint8_t* data, uint32_t size);
  bool ReadFile(uint32_t owner, const std::string& name, FileRow* out);
  bool FindFileByHandle(ShareHandle handle, FileRow* out);
  bool DeleteFile(uint32_t owner, const std::string& name);
  uint64_t UsedBytes(uint32_t owner);

  struct ScoreRow {
    uint32_t account = 0;
    std::string name;
    int32_t rank = 0;
    int32_t score = 0;
    std::vector<int32_t> details;
    ShareHandle file = kInvalidShareHandle;
  };
  // Keeps the better score (keepBest) or replaces it; answers the entry's rank after.
  bool UploadScore(const std::string& board, uint32_t account, bool keepBest, int32_t score,
                   const std::vector<int32_t>& details, int32_t* rank, bool* changed);
  bool AttachFile(const std::string& board, uint32_t account, ShareHandle file);
  int32_t EntryCount(const std::string& board);
  // 1-based rank of the account's entry, 0 when it has none.
  int32_t RankOf(const std::string& board, uint32_t account);
  // The entries ranked first to last (1-based, both included), at most limit of them.
  std::vector<ScoreRow> Entries(const std::string& board, int32_t first, int32_t last, uint32_t limit);

 private:
  bool Exec(const char* sql);
  sqlite3* db_ = nullptr;
};

}  // namespace host::online::hub
