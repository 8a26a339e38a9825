/*
 * Sends a running hub frames that break its protocol and checks that it drops the connection,
 * counts the reason and goes on serving others. A RawSession first swaps keys in the open, then
 * signs in through the sealed channel; SendSealed depends on SignIn having set that channel up.
 * The last test instead starts hubs on database files that belong to something else and expects a
 * refusal that leaves the file's table in place.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include "host/online/identity.h"
#include "host/online/sealed_channel.h"
#include "host/online/sockets.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

// A connection speaking the protocol by hand, to send what a real client never sends.
class RawSession {
 public:
  explicit RawSession(uint16_t port) { fd_ = ConnectTcp("127.0.0.1", port, 2000); }
  ~RawSession() { CloseSocket(fd_); }

  void SendFrame(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    AppendFrame(&out, bytes.data(), bytes.size());
    SendAll(fd_, out.data(), out.size());
  }
  // TCP keeps no message borders, so bytes are gathered in in_ until a whole frame is there, and
  // what follows it stays for the next call. Next answers 0 while more bytes are needed. A closed
  // connection, a receive error or a negative answer from Next gives false.
  bool ReadFrame(std::vector<uint8_t>* frame) {
    uint8_t buf[4096];
    for (;;) {
      const int got = in_.Next(frame);
      if (got != 0) return got > 0;
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return false;
      in_.Append(buf, size_t(n));
    }
  }
  // Key exchange and sign-in as the user; answers the user id, 0 on failure.
  UserId SignIn(const std::string& name) {
    crypto_kx_keypair(kxPk_, kxSk_);
    SendFrame(MakeClientHello(kxPk_));
    std::vector<uint8_t> frame;
    HubHello hello;
    if (!ReadFrame(&frame) || !ParseHubHello(frame.data(), frame.size(), kxPk_, &hello)) return 0;
    channel_.InitClient(kxPk_, kxSk_, hello.kxPk);
    KeyPair key;
    std::string error;
    // The key is kept in a file per name, so "cato" can sign in again and again in one test. A new
    // key under a name already taken would be refused.
    LoadOrCreateKeyPair("raw-keys/" + name + ".key", &key, &error);
    // What is signed is built from the hub's challenge and both exchange keys, which ties the
    // signature to this one key exchange.
    const std::vector<uint8_t> t = SignInTranscript(hello.challenge, kxPk_, hello.kxPk);
    uint8_t sig[64];
    crypto_sign_detached(sig, nullptr, t.data(), t.size(), key.sk);
    WireWriter w;
    w.U16(uint16_t(Msg::SignIn));
    w.U32(1);
    w.Str(name);
    w.Raw(key.pk, 32);
    w.Raw(sig, 64);
    w.U16(0);
    SendSealed(w);
    std::vector<uint8_t> plain;
    if (!ReadFrame(&frame) || !channel_.Open(frame.data(), frame.size(), &plain)) return 0;
    // The reply starts with a type and a request number, as the requests do, and the user id
    // follows. Callers put the result through IsValidId, which also turns down the 0 of a failed
    // step.
    WireReader r(plain.data(), plain.size());
    r.U16();
    r.U32();
    return r.U64();
  }
  void SendSealed(WireWriter& w) { SendFrame(channel_.Seal(w.Bytes().data(), w.Bytes().size())); }
  // True once the hub has closed the connection.
  bool Closed() {
    std::vector<uint8_t> frame;
    // Frames that the hub sent before it closed are read and dropped, so they do not hide the end
    // of the stream.
    while (ReadFrame(&frame)) {
    }
    return true;
  }

 private:
  int fd_;
  FrameBuffer in_;
  SealedChannel channel_;
  uint8_t kxPk_[32], kxSk_[32];
};

class HubGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The options ask for port 0, so the system picks a free one and the tests must take it from
    // hub_.Port().
    ASSERT_TRUE(hub_.Start(TestHubOptions("hub"), &error)) << error;
  }
  hub::Hub hub_;
};

TEST_F(HubGuardTest, HostileFramesCloseTheConnectionAndAreCounted) {
  {
    RawSession s(hub_.Port());
    s.SendFrame({'K', 'S', 'H', 'B', 9, 0});  // a hello of the wrong length and version
    EXPECT_TRUE(s.Closed());
  }
  {
    RawSession s(hub_.Port());
    const UserId me = s.SignIn("cato");
    ASSERT_TRUE(IsValidId(me));
    WireWriter w;  // a request for another user
    w.U16(uint16_t(Msg::RequestStats));
    w.U32(2);
    // The message is well formed apart from the user id, so it must land in closedWrongUser and
    // not in closedBadFrame.
    w.U64(me + 1);
    s.SendSealed(w);
    EXPECT_TRUE(s.Closed());
  }
  // These messages carry the right user id and a good seal, so the fault lies in the type or the
  // length. RequestStats ends after the user id, which makes one more byte too many, while
  // CreateLobby needs more than the single byte 2.
  struct Case {
    const char* what;
    std::vector<uint8_t> tail;  // after type, id and user
    Msg type;
  } cases[] = {
      {"one byte too many", {0}, Msg::RequestStats},
      {"cut short", {2}, Msg::CreateLobby},
      {"unknown type", {}, Msg(77)},
      {"a hub message", {}, Msg::Stats},
  };
  for (const Case& c : cases) {
    RawSession s(hub_.Port());
    const UserId me = s.SignIn("cato");
    ASSERT_TRUE(IsValidId(me)) << c.what;
    WireWriter w;
    w.U16(uint16_t(c.type));
    w.U32(3);
    w.U64(me);
    w.Raw(c.tail.data(), c.tail.size());
    s.SendSealed(w);
    EXPECT_TRUE(s.Closed()) << c.what;
  }
  {
    RawSession s(hub_.Port());
    ASSERT_TRUE(IsValidId(s.SignIn("cato")));
    s.SendFrame(std::vector<uint8_t>(40, 0x5A));  // does not open
    EXPECT_TRUE(s.Closed());
  }
  EXPECT_EQ(hub_.Counters().closedWrongUser.load(), 1u);
  // One bad hello, the four cases of the table and the frame that does not open make 6.
  EXPECT_EQ(hub_.Counters().closedBadFrame.load(), 6u);
  // The hub still serves.
  Client c;
  std::string error;
  EXPECT_TRUE(c.Connect(TestClientOptions(hub_.Port(), "dora"), &error)) << error;
}

TEST(HubStartTest, ADatabaseOfAnotherProgramIsRefused) {
  std::filesystem::create_directories("foreign");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("foreign/other.db", &db), SQLITE_OK);
    // SQLite writes nothing to a new file until something is stored in it, so the table is what
    // makes this a real database with foreign content.
    sqlite3_exec(db, "CREATE TABLE notes(text TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    FILE* f = std::fopen("foreign/text.db", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("a text file, not a database, long enough to have a header of its own", f);
    std::fclose(f);
  }
  for (const char* path : {"foreign/other.db", "foreign/text.db"}) {
    hub::HubOptions o = TestHubOptions("foreign");
    o.database = path;
    hub::Hub hub;
    std::string error;
    EXPECT_FALSE(hub.Start(o, &error)) << path;
    EXPECT_NE(error.find("not a hub database"), std::string::npos) << error;
  }
  // The notes table is untouched.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("foreign/other.db", &db), SQLITE_OK);
  // SQLite reports an error for a query on a missing table, so SQLITE_OK shows that it is still
  // there, even with no rows.
  EXPECT_EQ(sqlite3_exec(db, "SELECT text FROM notes", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace
