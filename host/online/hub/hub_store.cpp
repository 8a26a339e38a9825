/*
 * Keeps users, statistics, files and board scores in SQLite through short-lived prepared
 * statements. Open must succeed before the other calls; it checks whose database the file is, then
 * creates the tables that are absent. Single writes rely on SQLite's own transaction per
 * statement, while StoreStats opens one around its whole batch. Files and scores are linked only
 * by the share handle kept in a score row. Ranks are not stored but worked out from the scores on
 * each query, so RankOf and Entries have to sort alike.
 */
#include "host/online/hub/hub_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace host::online::hub {

namespace {

constexpr int kApplicationId = 0x4B534842;  // "KSHB"

// A prepared statement that finalizes itself.
class Statement {
 public:
  // If the SQL does not compile, s_ stays null. Step then reports SQLITE_ERROR, so callers see the
  // failure at their first Step or Done and need no check here.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  // Parameter numbers start at 1 in the binding methods, but column numbers start at 0 in the Col
  // methods. Each binding returns the statement so that calls can be chained.
  Statement& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& Text(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may go away before
    // Step.
    sqlite3_bind_text(s_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Blob(int i, const void* p, int n) {
    sqlite3_bind_blob(s_, i, p, n, SQLITE_TRANSIENT);
    return *this;
  }
  int Step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
  bool Done() { return Step() == SQLITE_DONE; }
  int64_t ColInt(int c) { return sqlite3_column_int64(s_, c); }
  std::string ColText(int c) {
    const auto* t = sqlite3_column_text(s_, c);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  std::vector<uint8_t> ColBlob(int c) {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s_, c));
    // SQLite gives a null pointer for both NULL and a zero-length blob, and both become an empty
    // vector.
    return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(s_, c)) : std::vector<uint8_t>();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

}  // namespace

HubStore::~HubStore() { Close(); }

void HubStore::Close() {
  // sqlite3_close refuses to close while a statement is still open, so Statement objects must be
  // gone by now. They are locals of the methods that use them.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool HubStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool HubStore::Open(const std::string& path, std::string* error) {
  Close();
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = "cannot open the database \"" + path + "\"";
    // SQLite usually hands out a handle even when opening fails, and it has to be released.
    Close();
    return false;
  }
  // Waits up to 5000 ms for a lock held by another connection before a call fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  int appId = -1;
  int tables = -1;
  {
    Statement s(db_, "PRAGMA application_id");
    if (s.Step() == SQLITE_ROW) appId = int(s.ColInt(0));
  }
  {
    Statement s(db_, "SELECT count(*) FROM sqlite_master");
    if (s.Step() == SQLITE_ROW) tables = int(s.ColInt(0));
  }
  // Accepts our own id, or id 0 with no tables, which is what a new file shows. An id of 0 with 3
  // tables belongs to someone else and is refused before anything is written.
  if (tables < 0 || (appId != kApplicationId && !(appId == 0 && tables == 0))) {
    *error = "\"" + path + "\" is not a hub database";
    Close();
    return false;
  }
  // The id is written before the tables. If setup is cut short between them, the next Open knows
  // the file by its id and adds the rest; with tables but no id it would be refused.
  const bool ok =
      Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
      Exec("PRAGMA application_id=1263749186") &&
      Exec("CREATE TABLE IF NOT EXISTS users(account INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL, "
           "key BLOB UNIQUE NOT NULL)") &&
      Exec("CREATE TABLE IF NOT EXISTS stats(account INTEGER, name TEXT, value INTEGER, PRIMARY KEY(account, name))") &&
      Exec("CREATE TABLE IF NOT EXISTS achievements(account INTEGER, name TEXT, unlocked INTEGER, "
           "PRIMARY KEY(account, name))") &&
      Exec("CREATE TABLE IF NOT EXISTS files(owner INTEGER, name TEXT, handle INTEGER UNIQUE, data BLOB, "
           "PRIMARY KEY(owner, name))") &&
      Exec("CREATE TABLE IF NOT EXISTS scores(board TEXT, account INTEGER, score INTEGER, details BLOB, "
           "file INTEGER, PRIMARY KEY(board, account))");
  static_assert(kApplicationId == 1263749186);
  if (!ok) {
    *error = std::string("cannot prepare the database: ") + sqlite3_errmsg(db_);
    Close();
  }
  return ok;
}

uint32_t HubStore::FindUserByKey(const uint8_t pk[32], std::string* name) {
  Statement s(db_, "SELECT account, name FROM users WHERE key = ?");
  s.Blob(1, pk, 32);
  if (s.Step() != SQLITE_ROW) return 0;
  *name = s.ColText(1);
  return uint32_t(s.ColInt(0));
}

// The key that already holds the name gets false and can go on using it. The size test comes first
// because memcmp reads 32 bytes.
bool HubStore::NameTaken(const std::string& name, const uint8_t pk[32]) {
  Statement s(db_, "SELECT key FROM users WHERE name = ?");
  s.Text(1, name);
  if (s.Step() != SQLITE_ROW) return false;
  const std::vector<uint8_t> key = s.ColBlob(0);
  return key.size() != 32 || std::memcmp(key.data(), pk, 32) != 0;
}

// The UNIQUE columns make the insert fail for a name or key already present, which returns 0.
// Generated accounts start at 1, so 0 is free to mean failure.
uint32_t HubStore::AddUser(const std::string& name, const uint8_t pk[32]) {
  Statement s(db_, "INSERT INTO users(name, key) VALUES(?, ?)");
  s.Text(1, name).Blob(2, pk, 32);
  return s.Done() ? uint32_t(sqlite3_last_insert_rowid(db_)) : 0;
}

// A missing row gives 0 and false, a stored zero gives 0 and true.
bool HubStore::GetStat(uint32_t account, const std::string& name, int32_t* value) {
  Statement s(db_, "SELECT value FROM stats WHERE account = ? AND name = ?");
  s.Int(1, account).Text(2, name);
  *value = 0;
  if (s.Step() != SQLITE_ROW) return false;
  *value = int32_t(s.ColInt(0));
  return true;
}

bool HubStore::GetAchievement(uint32_t account, const std::string& name, uint8_t* unlocked) {
  Statement s(db_, "SELECT unlocked FROM achievements WHERE account = ? AND name = ?");
  s.Int(1, account).Text(2, name);
  *unlocked = 0;
  if (s.Step() != SQLITE_ROW) return false;
  *unlocked = uint8_t(s.ColInt(0) != 0);
  return true;
}

bool HubStore::StoreStats(uint32_t account, const std::vector<std::pair<std::string, int32_t>>& stats,
                          const std::vector<std::pair<std::string, uint8_t>>& achievements) {
  // IMMEDIATE takes the write lock now, so any wait for it happens before the first row is
  // written.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const auto& [name, value] : stats) {
    Statement s(db_, "INSERT OR REPLACE INTO stats(account, name, value) VALUES(?, ?, ?)");
    // After one failure the short circuit skips the remaining writes. If the second of three
    // fails, the third is not run and the rollback removes the first.
    ok = ok && s.Int(1, account).Text(2, name).Int(3, value).Done();
  }
  for (const auto& [name, flag] : achievements) {
    Statement s(db_, "INSERT OR REPLACE INTO achievements(account, name, unlocked) VALUES(?, ?, ?)");
    ok = ok && s.Int(1, account).Text(2, name).Int(3, flag).Done();
  }
  if (!ok) {
    Exec("ROLLBACK");
    return false;
  }
  return Exec("COMMIT");
}

// An overwrite keeps the old handle, so links already given out still lead to the file. No quota
// is applied here.
bool HubStore::WriteFile(uint32_t owner, const std::string& name, const uint8_t* data, uint32_t size) {
  FileRow old;
  ShareHandle handle = ReadFile(owner, name, &old) ? old.handle : 0;
  for (int tries = 0; handle == 0 && tries < 8; ++tries) {
    const ShareHandle h = NewShareHandle();
    FileRow clash;
    // The clash test matters because handle is UNIQUE and INSERT OR REPLACE would delete the other
    // file's row. After eight clashes the write is given up.
    if (!FindFileByHandle(h, &clash)) handle = h;
  }
  if (handle == 0) return false;
  Statement s(db_, "INSERT OR REPLACE INTO files(owner, name, handle, data) VALUES(?, ?, ?, ?)");
  return s.Int(1, owner).Text(2, name).Int(3, int64_t(handle)).Blob(4, data, int(size)).Done();
}

bool HubStore::ReadFile(uint32_t owner, const std::string& name, FileRow* out) {
  Statement s(db_, "SELECT handle, data FROM files WHERE owner = ? AND name = ?");
  s.Int(1, owner).Text(2, name);
  if (s.Step() != SQLITE_ROW) return false;
  out->owner = owner;
  out->name = name;
  out->handle = ShareHandle(s.ColInt(0));
  out->data = s.ColBlob(1);
  return true;
}

bool HubStore::FindFileByHandle(ShareHandle handle, FileRow* out) {
  Statement s(db_, "SELECT owner, name, data FROM files WHERE handle = ?");
  s.Int(1, int64_t(handle));
  if (s.Step() != SQLITE_ROW) return false;
  out->owner = uint32_t(s.ColInt(0));
  out->name = s.ColText(1);
  out->handle = handle;
  out->data = s.ColBlob(2);
  return true;
}

bool HubStore::DeleteFile(uint32_t owner, const std::string& name) {
  Statement s(db_, "DELETE FROM files WHERE owner = ? AND name = ?");
  // A DELETE that matches nothing also ends in SQLITE_DONE, so the change count tells whether a
  // file was there. Score rows holding its handle are left as they are.
  return s.Int(1, owner).Text(2, name).Done() && sqlite3_changes(db_) > 0;
}

uint64_t HubStore::UsedBytes(uint32_t owner) {
  // sum over no rows is NULL, which coalesce turns into 0. A file about to be overwritten still
  // counts with its old size.
  Statement s(db_, "SELECT coalesce(sum(length(data)), 0) FROM files WHERE owner = ?");
  s.Int(1, owner);
  return s.Step() == SQLITE_ROW ? uint64_t(s.ColInt(0)) : 0;
}

bool HubStore::UploadScore(const std::string& board, uint32_t account, bool keepBest, int32_t score,
                           const std::vector<int32_t>& details, int32_t* rank, bool* changed) {
  *changed = true;
  {
    Statement s(db_, "SELECT score FROM scores WHERE board = ? AND account = ?");
    s.Text(1, board).Int(2, account);
    // A tie keeps the old entry and its details: with 500 stored, keepBest rejects 500 and accepts
    // 501. Without keepBest the new score is written even if it is lower.
    if (s.Step() == SQLITE_ROW && keepBest && s.ColInt(0) >= score) *changed = false;
  }
  if (*changed) {
    // The update part leaves out file, so an attached file survives a new score. INSERT OR REPLACE
    // would reset it to kInvalidShareHandle.
    Statement s(db_,
                "INSERT INTO scores(board, account, score, details, file) VALUES(?, ?, ?, ?, ?) "
                "ON CONFLICT(board, account) DO UPDATE SET score = excluded.score, details = excluded.details");
    s.Text(1, board).Int(2, account).Int(3, score).Int(5, int64_t(kInvalidShareHandle));
    s.Blob(4, details.data(), int(details.size() * sizeof(int32_t)));
    if (!s.Done()) return false;
  }
  *rank = RankOf(board, account);
  return true;
}

// Works only on an existing entry, so the score must be uploaded first; otherwise no row changes
// and the answer is false.
bool HubStore::AttachFile(const std::string& board, uint32_t account, ShareHandle file) {
  Statement s(db_, "UPDATE scores SET file = ? WHERE board = ? AND account = ?");
  return s.Int(1, int64_t(file)).Text(2, board).Int(3, account).Done() && sqlite3_changes(db_) > 0;
}

int32_t HubStore::EntryCount(const std::string& board) {
  Statement s(db_, "SELECT count(*) FROM scores WHERE board = ?");
  s.Text(1, board);
  return s.Step() == SQLITE_ROW ? int32_t(s.ColInt(0)) : 0;
}

// One plus the number of entries ahead, where the lower account wins a tie. If accounts 1 and 2
// have 90 and account 3 has 70, their ranks are 1, 2 and 3.
int32_t HubStore::RankOf(const std::string& board, uint32_t account) {
  Statement s(db_,
              "SELECT 1 + (SELECT count(*) FROM scores o WHERE o.board = m.board AND "
              "(o.score > m.score OR (o.score = m.score AND o.account < m.account))) "
              "FROM scores m WHERE m.board = ? AND m.account = ?");
  s.Text(1, board).Int(2, account);
  return s.Step() == SQLITE_ROW ? int32_t(s.ColInt(0)) : 0;
}

std::vector<HubStore::ScoreRow> HubStore::Entries(const std::string& board, int32_t first, int32_t last,
                                                  uint32_t limit) {
  std::vector<ScoreRow> out;
  if (first < 1) first = 1;
  if (last < first) return out;
  // For first 11, last 20 and limit 5 this is min(10, 5) = 5; the offset is 10, and the rows get
  // ranks 11 to 15.
  const int64_t count = std::min<int64_t>(int64_t(last) - first + 1, limit);
  Statement s(db_,
              "SELECT s.account, u.name, s.score, s.details, s.file FROM scores s JOIN users u "
              "ON u.account = s.account WHERE s.board = ? ORDER BY s.score DESC, s.account ASC LIMIT ? OFFSET ?");
  s.Text(1, board).Int(2, count).Int(3, first - 1);
  for (int32_t rank = first; s.Step() == SQLITE_ROW; ++rank) {
    ScoreRow row;
    row.account = uint32_t(s.ColInt(0));
    row.name = s.ColText(1);
    row.rank = rank;
    row.score = int32_t(s.ColInt(2));
    const std::vector<uint8_t> blob = s.ColBlob(3);
    // Each detail takes 4 bytes and at most 16 are returned; leftover bytes are dropped, so a
    // 10-byte blob gives 2.
    row.details.resize(std::min<size_t>(blob.size() / 4, 16));
    std::memcpy(row.details.data(), blob.data(), row.details.size() * 4);
    row.file = ShareHandle(s.ColInt(4));
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace host::online::hub
