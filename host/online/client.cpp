/*
 * Keeps one encrypted, signed-in TCP connection to a hub and turns the hub's messages into answers
 * and events. Connect does the handshake on the caller's thread; after that a reader thread does
 * the receiving, with ReadLoop opening frames and OnMessage sorting the messages. A request listed
 * in waiting_ is answered through WaitReply, one in started_ becomes a ClientEvent for TakeEvents.
 * mutex_ guards these tables, the events and the cached lobbies, stats, scores and downloads;
 * sendMutex_ guards sealing and sending.
 */
#include "host/online/client.h"

#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>

#include "host/online/identity.h"
#include "host/online/sockets.h"

namespace host::online {

namespace {

constexpr uint16_t kDefaultHubPort = 27100;

// One holder for the fields of every message type. What result, a and b mean depends on the type:
// in ScoreUploaded a is the score and b the rank, in QuotaReply they are the total and the
// available bytes.
struct Decoded {
  uint32_t result = 0;
  uint64_t a = 0, b = 0;
  std::string text;
  LobbySnapshot snap;
  std::vector<LobbySnapshot> lobbies;
  PeerKeyInfo peer;
  StatSet stats;
  std::vector<uint8_t> data;
  std::vector<BoardEntry> entries;
  uint8_t changed = 0;
};

// Reads a message body, without its type and id, into the fields its type uses. On the reader
// thread a false answer ends the connection, so a new hub message needs a case here before the hub
// may send it.
bool Decode(Msg type, WireReader& r, Decoded* d) {
  const uint8_t* blob = nullptr;
  uint32_t size = 0;
  switch (type) {
    case Msg::SignedIn:
      d->a = r.U64();
      d->text = r.Str(kMaxName);
      d->result = r.U16();
      break;
    case Msg::Refused:
      d->text = r.Str(kMaxValue);
      break;
    case Msg::LobbyCreated:
      d->result = r.U32();
      d->a = r.U64();
      break;
    case Msg::LobbyEntered:
      d->a = r.U64();
      d->result = r.U32();
      // A snapshot is read only after result 1; any other result ends the message here.
      if (d->result == 1 && !ReadLobby(r, &d->snap)) return false;
      break;
    case Msg::LobbyList: {
      const uint16_t n = r.U16();
      // The count is checked before the resize, so a message cannot make the vector grow past the
      // limit.
      if (n > kMaxSearchResults) return false;
      d->lobbies.resize(n);
      for (LobbySnapshot& s : d->lobbies)
        if (!ReadLobby(r, &s)) return false;
      break;
    }
    case Msg::LobbyUpdate:
      if (!ReadLobby(r, &d->snap)) return false;
      d->a = r.U64();
      break;
    case Msg::PeerKey:
      d->peer.peer = r.U64();
      d->peer.ipv4 = r.U32();
      d->peer.port = r.U16();
      r.Raw(d->peer.key, 32);
      break;
    case Msg::PeerGone:
      d->a = r.U64();
      break;
    case Msg::JoinRequested:
      d->a = r.U64();
      d->b = r.U64();
      break;
    case Msg::Stats:
      d->result = r.U32();
      if (!ReadStatSet(r, &d->stats)) return false;
      break;
    case Msg::Result:
    case Msg::Time:
      d->result = r.U32();
      break;
    case Msg::FileData:
      d->result = r.U32();
      if (r.Blob(&blob, &size, kMaxFileSize)) d->data.assign(blob, blob + size);
      break;
    case Msg::FileInfoReply:
      d->result = r.U8();
      d->a = r.U32();
      break;
    case Msg::QuotaReply:
      d->a = r.U64();
      d->b = r.U64();
      break;
    case Msg::ShareReply:
      d->result = r.U32();
      d->a = r.U64();
      break;
    case Msg::BoardFound:
      d->result = r.U32();
      d->a = r.U32();
      break;
    case Msg::ScoreUploaded:
      d->result = r.U32();
      d->a = r.U32();
      d->b = r.U32();
      d->changed = r.U8();
      break;
    case Msg::ScoresDownloaded: {
      d->result = r.U32();
      d->a = r.U32();
      const uint16_t n = r.U16();
      if (n > kMaxBoardEntries) return false;
      d->entries.resize(n);
      for (BoardEntry& e : d->entries)
        if (!ReadBoardEntry(r, &e)) return false;
      break;
    }
    case Msg::UgcData:
      d->result = r.U32();
      d->a = r.U64();
      d->text = r.Str(kMaxKey);
      if (r.Blob(&blob, &size, kMaxFileSize)) d->data.assign(blob, blob + size);
      break;
    default:
      return false;
  }
  return r.Complete();
}

}  // namespace

// Takes a whole decrypted message with its type and id, runs it through the decoder the reader
// thread uses, and keeps only whether it parsed.
bool ParseHubMessage(const uint8_t* data, size_t size) {
  WireReader r(data, size);
  const Msg type = Msg(r.U16());
  r.U32();
  Decoded d;
  return !r.Failed() && Decode(type, r, &d);
}

Client::~Client() { Disconnect(); }

// Drops any earlier connection, then goes through key exchange, the check of the hub's key,
// sign-in and the start of the reader thread, each step needing the one before. On false, *error
// holds the reason and no socket is left open.
bool Client::Connect(const ClientOptions& options, std::string* error) {
  Disconnect();
  options_ = options;
  if (sodium_init() < 0) {
    *error = "the crypto library did not start";
    return false;
  }
  const std::string dir = options.dataDir.empty() ? OnlineDataDir() : options.dataDir;
  KeyPair key;
  // The name is checked before it becomes part of the key file's path.
  if (!IsValidPersonaName(options.user)) {
    *error = "the user name is not valid";
    return false;
  }
  if (!LoadOrCreateKeyPair(dir + "/users/" + options.user + ".key", &key, error)) return false;
  std::string host;
  uint16_t port = 0;
  if (!ParseHostPort(options.hub, kDefaultHubPort, &host, &port)) {
    *error = "the hub address \"" + options.hub + "\" is not valid";
    return false;
  }
  fd_ = ConnectTcp(host, port, options.timeoutMs);
  if (fd_ < 0) {
    *error = "the hub at " + options.hub + " cannot be reached";
    return false;
  }
  // timeval takes seconds and microseconds: 2500 ms becomes 2 s and 500000 us. The limit holds for
  // each recv, so a silent hub cannot block the sign-in for good.
  timeval tv{options.timeoutMs / 1000, (options.timeoutMs % 1000) * 1000};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  uint8_t kxPk[32], kxSk[32];
  // This key pair is made anew for each connection. Its secret half is wiped once channel_ has
  // been set up from it, or when the handshake fails.
  crypto_kx_keypair(kxPk, kxSk);
  std::vector<uint8_t> out;
  const std::vector<uint8_t> hello = MakeClientHello(kxPk);
  AppendFrame(&out, hello.data(), hello.size());
  FrameBuffer in;
  std::vector<uint8_t> frame;
  // Next answers above 0 for a whole frame, 0 when it needs more bytes and below 0 for a stream it
  // cannot use. A timeout, a closed connection and a receive error all come back as false.
  auto readFrame = [&]() {
    uint8_t buf[4096];
    for (;;) {
      const int got = in.Next(&frame);
      if (got != 0) return got > 0;
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return false;
      in.Append(buf, size_t(n));
    }
  };
  HubHello hub;
  // Some calls pass *error itself, already filled in by the function that failed; std::string
  // allows that self-assignment.
  auto fail = [&](const std::string& why) {
    *error = why;
    CloseSocket(fd_);
    fd_ = -1;
    sodium_memzero(kxSk, sizeof kxSk);
    return false;
  };
  if (!SendAll(fd_, out.data(), out.size()) || !readFrame() ||
      !ParseHubHello(frame.data(), frame.size(), kxPk, &hub))
    return fail("the hub at " + options.hub + " did not answer as a hub");
  // This comes before the sign-in, so a hub whose key is refused gets neither the user's name nor
  // the public key.
  if (!CheckPinnedHubKey(dir, options.hub, hub.signPk, error)) return fail(*error);
  channel_.InitClient(kxPk, kxSk, hub.kxPk);
  sodium_memzero(kxSk, sizeof kxSk);
  // The peer socket has to be open by now, because the sign-in message tells the hub its port.
  if (!peers_.Open(options.peerHost, error)) return fail(*error);
  // The signature covers the hub's challenge and both exchange keys, which ties it to this one
  // connection.
  const std::vector<uint8_t> transcript = SignInTranscript(hub.challenge, kxPk, hub.kxPk);
  uint8_t sig[64];
  crypto_sign_detached(sig, nullptr, transcript.data(), transcript.size(), key.sk);
  sodium_memzero(key.sk, sizeof key.sk);
  WireWriter w;
  w.U16(uint16_t(Msg::SignIn));
  // The sign-in uses request id 0 and, unlike the messages of SendRequest, carries no account id:
  // the hub's answer is what supplies it.
  w.U32(0);
  w.Str(options.user);
  w.Raw(key.pk, 32);
  w.Raw(sig, 64);
  w.U16(peers_.Port());
  const std::vector<uint8_t> sealed = channel_.Seal(w.Bytes().data(), w.Bytes().size());
  out.clear();
  AppendFrame(&out, sealed.data(), sealed.size());
  std::vector<uint8_t> plain;
  if (!SendAll(fd_, out.data(), out.size()) || !readFrame() ||
      !channel_.Open(frame.data(), frame.size(), &plain))
    return fail("the hub closed the connection during sign-in");
  WireReader r(plain.data(), plain.size());
  const Msg type = Msg(r.U16());
  r.U32();
  Decoded d;
  if (!Decode(type, r, &d) || (type != Msg::SignedIn && type != Msg::Refused))
    return fail("the hub answered the sign-in wrongly");
  if (type == Msg::Refused) return fail(d.text);
  id_ = d.a;
  name_ = d.text;
  peers_.SetSelf(id_);
  // A zero timeout means no limit. The reader may wait long between messages, and a timeout there
  // would count as a lost connection.
  tv = {0, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  // Set before the thread starts, because the reader clears it on leaving; setting it afterwards
  // could hide a connection that has already ended.
  connected_ = true;
  reader_ = std::thread([this] { ReadLoop(); });
  return true;
}

// The order matters: shutdown wakes the reader's blocked recv, join waits for it, and only then
// are the descriptor and the peers closed, which the reader uses until its end. It must not run on
// the reader thread, which would join itself. events_ is kept, so the reader's Disconnected event
// can still be taken.
void Client::Disconnect() {
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
  CloseSocket(fd_);
  fd_ = -1;
  connected_ = false;
  peers_.Close();
  std::lock_guard<std::mutex> lock(mutex_);
  started_.clear();
  waiting_.clear();
  replies_.clear();
  lobbies_.clear();
  downloads_.clear();
}

// Only shuts the socket down, which makes the reader leave its loop and report the loss. Closing
// the descriptor stays with Disconnect.
void Client::Fail() {
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

// Answers the request's id, or 0 when there is no connection or sending failed. With wait set, the
// answer is kept for WaitReply; otherwise it goes through OnMessage's event cases, which need the
// request's type.
uint32_t Client::SendRequest(Msg type, WireWriter& body, bool wait) {
  if (!connected_) return 0;
  uint32_t id;
  {
    // The id is entered before the bytes go out, since the answer can reach the reader thread
    // before SendAll returns, and OnMessage drops answers to ids it does not know.
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    if (wait) waiting_[id] = true;
    else started_[id] = type;
  }
  WireWriter w;
  w.U16(uint16_t(type));
  w.U32(id);
  w.U64(id_);
  w.Raw(body.Bytes().data(), body.Bytes().size());
  // Sealing and sending share one lock, so frames leave in the order they were sealed and two
  // threads cannot mix their bytes on the stream.
  std::lock_guard<std::mutex> lock(sendMutex_);
  const std::vector<uint8_t> sealed = channel_.Seal(w.Bytes().data(), w.Bytes().size());
  std::vector<uint8_t> out;
  AppendFrame(&out, sealed.data(), sealed.size());
  if (!SendAll(fd_, out.data(), out.size())) {
    Fail();
    return 0;
  }
  return id;
}

// Sleeps until the reader stores the reply, the connection ends or timeoutMs passes. A reply that
// came in just before the connection was lost is still handed over. The id leaves waiting_ in
// every case, so an answer arriving after a timeout is dropped instead of staying in replies_.
bool Client::WaitReply(uint32_t id, Reply* out) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool got = replied_.wait_for(lock, std::chrono::milliseconds(options_.timeoutMs),
                                     [&] { return replies_.count(id) || !connected_; });
  waiting_.erase(id);
  if (!got || !replies_.count(id)) return false;
  *out = std::move(replies_[id]);
  replies_.erase(id);
  return true;
}

// Runs on the reader thread until the socket ends or a frame or message cannot be read. There is
// no skipping of a bad message: one is enough to end the connection.
void Client::ReadLoop() {
  FrameBuffer in;
  std::vector<uint8_t> frame, plain;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) break;
    in.Append(buf, size_t(n));
    int got;
    bool bad = false;
    // One recv may bring several frames or a part of one, so all complete frames are handled
    // before the next read; 0 means the rest is still to come.
    while ((got = in.Next(&frame)) > 0) {
      if (!channel_.Open(frame.data(), frame.size(), &plain)) {
        bad = true;
        break;
      }
      WireReader r(plain.data(), plain.size());
      const Msg type = Msg(r.U16());
      const uint32_t id = r.U32();
      if (r.Failed()) {
        bad = true;
        break;
      }
      // The type takes 2 bytes and the id 4, so the body starts at 6. The Failed check above makes
      // sure that plain is at least that long.
      std::vector<uint8_t> body(plain.begin() + 6, plain.end());
      if (!OnMessage(type, id, body)) {
        bad = true;
        break;
      }
    }
    if (bad || got < 0) break;
  }
  // Cleared before mutex_ is taken: a WaitReply that still saw it as true is asleep by the time
  // the lock is free here, so notify_all reaches it and it need not run into its timeout.
  connected_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ClientEvent e;
    e.kind = ClientEvent::Disconnected;
    events_.push_back(e);
  }
  replied_.notify_all();
}

// The caller must hold mutex_.
void Client::Push(ClientEvent e) { events_.push_back(std::move(e)); }

// Answers false only for a body that does not decode. Messages that decode but interest nobody are
// dropped with true, which keeps the connection up.
bool Client::OnMessage(Msg type, uint32_t id, const std::vector<uint8_t>& body) {
  WireReader r(body.data(), body.size());
  Decoded d;
  if (!Decode(type, r, &d)) return false;
  // Peer messages go straight to peers_, without mutex_ and without an event.
  if (type == Msg::PeerKey) {
    peers_.AddPeer(d.peer);
    return true;
  }
  if (type == Msg::PeerGone) {
    peers_.RemovePeer(d.a);
    return true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // The body is stored undecoded and the waiting caller decodes it again. All waiters are woken,
  // because each looks for its own id.
  if (id != 0 && waiting_.count(id)) {
    replies_[id] = Reply{type, body};
    replied_.notify_all();
    return true;
  }
  ClientEvent e;
  e.call = id;
  e.result = d.result;
  Msg asked = Msg::SignIn;
  if (id != 0) {
    auto it = started_.find(id);
    // No entry means that nobody expects this answer any more, for example because WaitReply timed
    // out. Messages with id 0 answer no request and skip this lookup.
    if (it == started_.end()) return true;
    asked = it->second;
    started_.erase(it);
  }
  switch (type) {
    case Msg::LobbyCreated:
      e.kind = ClientEvent::LobbyCreated;
      e.lobby = d.a;
      // The message brings only the new lobby's id, so its first snapshot is made up here, with
      // this user as owner and sole member.
      if (d.result == 1) {
        LobbySnapshot& s = lobbies_[d.a];
        s.id = d.a;
        s.owner = id_;
        s.members = {{id_, name_, {}}};
      }
      break;
    case Msg::LobbyEntered:
      e.kind = ClientEvent::LobbyEntered;
      e.lobby = d.a;
      if (d.result == 1) lobbies_[d.a] = d.snap;
      break;
    case Msg::LobbyList:
      e.kind = ClientEvent::LobbyList;
      for (LobbySnapshot& s : d.lobbies) {
        e.lobbies.push_back(s.id);
        lobbies_[s.id] = std::move(s);
      }
      e.result = 1;
      break;
    case Msg::LobbyUpdate:
      e.kind = ClientEvent::LobbyDataUpdate;
      e.lobby = d.snap.id;
      e.member = d.a;
      e.result = 1;
      lobbies_[d.snap.id] = d.snap;
      break;
    case Msg::JoinRequested:
      e.kind = ClientEvent::JoinRequested;
      e.lobby = d.a;
      e.member = d.b;
      break;
    case Msg::Stats:
      e.kind = ClientEvent::StatsReceived;
      stats_ = d.stats;
      break;
    case Msg::Result:
      // A plain Result does not say what it answers; the request type kept in started_ decides
      // which event it becomes.
      if (asked == Msg::StoreStats) e.kind = ClientEvent::StatsStored;
      else if (asked == Msg::AttachFile) e.kind = ClientEvent::FileAttached;
      else return true;  // calls sent without waiting for their answer
      break;
    case Msg::BoardFound:
      e.kind = ClientEvent::BoardFound;
      e.size = uint32_t(d.a);
      break;
    case Msg::ScoreUploaded:
      e.kind = ClientEvent::ScoreUploaded;
      e.score = int32_t(d.a);
      e.rank = int32_t(d.b);
      e.changed = d.changed;
      break;
    case Msg::ScoresDownloaded:
      e.kind = ClientEvent::ScoresDownloaded;
      e.size = uint32_t(d.a);
      // The rows are kept under the call's id for DownloadedEntries. A seventeenth set pushes out
      // the one at the front of entries_, so callers should fetch their rows soon after the event.
      entries_[id] = std::move(d.entries);
      if (entries_.size() > 16) entries_.erase(entries_.begin());
      break;
    case Msg::ShareReply:
      e.kind = ClientEvent::FileShared;
      e.handle = d.a;
      break;
    default:
      return true;
  }
  Push(std::move(e));
  return true;
}

// Hands over the queued events in order of arrival and empties the queue, so each event is seen
// once.
std::vector<ClientEvent> Client::TakeEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ClientEvent> out(events_.begin(), events_.end());
  events_.clear();
  return out;
}

CallId Client::CreateLobby(uint8_t type, uint16_t maxMembers) {
  WireWriter w;
  w.U8(type);
  w.U16(maxMembers);
  return SendRequest(Msg::CreateLobby, w, false);
}

CallId Client::JoinLobby(LobbyId lobby) {
  WireWriter w;
  w.U64(lobby);
  return SendRequest(Msg::JoinLobby, w, false);
}

CallId Client::RequestLobbyList(const std::vector<LobbyFilter>& filters) {
  WireWriter w;
  w.U16(uint16_t(filters.size()));
  for (const LobbyFilter& f : filters) WriteFilter(w, f);
  return SendRequest(Msg::RequestLobbyList, w, false);
}

CallId Client::RequestStats() {
  WireWriter w;
  return SendRequest(Msg::RequestStats, w, false);
}

CallId Client::StoreStats(const StatSet& stats) {
  WireWriter w;
  WriteStatSet(w, stats);
  return SendRequest(Msg::StoreStats, w, false);
}

CallId Client::FileShare(const std::string& name) {
  WireWriter w;
  w.Str(name);
  return SendRequest(Msg::FileShare, w, false);
}

// Unlike the other calls that answer a CallId, this one blocks until the bytes arrive or the wait
// ends, and its event is already queued when it returns. A request that could not be sent answers
// 0 and queues nothing.
CallId Client::UgcDownload(ShareHandle handle) {
  WireWriter w;
  w.U64(handle);
  // Blocking inside: the bytes are kept by handle, then the event is queued.
  const uint32_t id = SendRequest(Msg::UgcDownload, w, true);
  ClientEvent e;
  e.kind = ClientEvent::UgcDownloaded;
  e.call = id ? id : 0;
  e.handle = handle;
  Reply reply;
  if (id && WaitReply(id, &reply)) {
    WireReader r(reply.body.data(), reply.body.size());
    Decoded d;
    if (Decode(reply.type, r, &d) && reply.type == Msg::UgcData) {
      e.result = d.result;
      e.member = d.a;
      e.size = uint32_t(d.data.size());
      // The bytes are stored before the event is queued, so whoever takes the event finds them
      // with DownloadedFile. This lock ends with the block; the one below would otherwise
      // deadlock.
      std::lock_guard<std::mutex> lock(mutex_);
      if (d.result == 1) downloads_[handle] = std::move(d.data);
    }
  } else {
    // Result 3 stands for a sent request that got no reply.
    e.result = 3;
  }
  if (e.call == 0) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  Push(e);
  return e.call;
}

CallId Client::FindBoard(const std::string& board) {
  WireWriter w;
  w.Str(board);
  return SendRequest(Msg::FindBoard, w, false);
}

// Signed numbers travel as their unsigned bit pattern: a score of -5 goes out as 4294967291, and
// OnMessage's cast turns such a value back into -5. Details beyond kBoardDetails are cut off.
CallId Client::UploadScore(const std::string& board, uint8_t method, int32_t score, const int32_t* details,
                           uint32_t count) {
  WireWriter w;
  w.Str(board);
  w.U8(method);
  w.U32(uint32_t(score));
  count = count > kBoardDetails ? kBoardDetails : count;
  w.U8(uint8_t(count));
  for (uint32_t i = 0; i < count; ++i) w.U32(uint32_t(details[i]));
  return SendRequest(Msg::UploadScore, w, false);
}

CallId Client::DownloadScores(const std::string& board, uint8_t range, int32_t first, int32_t last) {
  WireWriter w;
  w.Str(board);
  w.U8(range);
  w.U32(uint32_t(first));
  w.U32(uint32_t(last));
  return SendRequest(Msg::DownloadScores, w, false);
}

CallId Client::AttachFile(const std::string& board, ShareHandle file) {
  WireWriter w;
  w.Str(board);
  w.U64(file);
  return SendRequest(Msg::AttachFile, w, false);
}

bool Client::DownloadedEntries(CallId call, std::vector<BoardEntry>* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(call);
  if (it == entries_.end()) return false;
  *out = it->second;
  return true;
}

// The cached lobby is dropped at once, without waiting for the hub's answer.
void Client::LeaveLobby(LobbyId lobby) {
  WireWriter w;
  w.U64(lobby);
  SendRequest(Msg::LeaveLobby, w, false);
  std::lock_guard<std::mutex> lock(mutex_);
  lobbies_.erase(lobby);
}

// The cached snapshot is not changed here: GetLobby shows the old value until a message from the
// hub replaces the snapshot.
void Client::SetLobbyData(LobbyId lobby, const std::string& key, const std::string& value) {
  WireWriter w;
  w.U64(lobby);
  w.Str(key);
  w.Str(value);
  SendRequest(Msg::SetLobbyData, w, false);
}

void Client::SetMemberData(LobbyId lobby, const std::string& key, const std::string& value) {
  WireWriter w;
  w.U64(lobby);
  w.Str(key);
  w.Str(value);
  SendRequest(Msg::SetMemberData, w, false);
}

void Client::Invite(const std::string& persona, LobbyId lobby) {
  WireWriter w;
  w.Str(persona);
  w.U64(lobby);
  SendRequest(Msg::Invite, w, false);
}

namespace {

// Decodes a stored reply and passes it to use, but only if it has the expected type. Otherwise use
// does not run and the caller's outputs keep their values.
template <typename Fn>
bool Blocking(Msg expect, const Client::Reply* reply, Fn&& use) {
  WireReader r(reply->body.data(), reply->body.size());
  Decoded d;
  if (reply->type != expect || !Decode(reply->type, r, &d)) return false;
  use(d);
  return true;
}

}  // namespace

// Blocks for the hub's result. 0 also stands for a request that was not sent, timed out or got
// another kind of answer.
int Client::FileWrite(const std::string& name, const uint8_t* data, uint32_t size) {
  WireWriter w;
  w.Str(name);
  w.Blob(data, size);
  Reply reply;
  const uint32_t id = SendRequest(Msg::FileWrite, w, true);
  int result = 0;
  if (id && WaitReply(id, &reply)) Blocking(Msg::Result, &reply, [&](Decoded& d) { result = int(d.result); });
  return result;
}

// True only for result 1, and an empty file then gives true with an empty vector. A FileData reply
// with another result still replaces *out; without a reply it is left alone.
bool Client::FileRead(const std::string& name, std::vector<uint8_t>* out) {
  WireWriter w;
  w.Str(name);
  Reply reply;
  const uint32_t id = SendRequest(Msg::FileRead, w, true);
  bool ok = false;
  if (id && WaitReply(id, &reply))
    Blocking(Msg::FileData, &reply, [&](Decoded& d) {
      ok = d.result == 1;
      *out = std::move(d.data);
    });
  return ok;
}

bool Client::FileDelete(const std::string& name) {
  WireWriter w;
  w.Str(name);
  Reply reply;
  const uint32_t id = SendRequest(Msg::FileDelete, w, true);
  bool ok = false;
  if (id && WaitReply(id, &reply)) Blocking(Msg::Result, &reply, [&](Decoded& d) { ok = d.result == 1; });
  return ok;
}

// False means that no usable answer came, not that the file is missing: a missing file gives true
// with *exists false.
bool Client::FileInfo(const std::string& name, bool* exists, uint32_t* size) {
  WireWriter w;
  w.Str(name);
  Reply reply;
  const uint32_t id = SendRequest(Msg::FileInfo, w, true);
  return id && WaitReply(id, &reply) && Blocking(Msg::FileInfoReply, &reply, [&](Decoded& d) {
           *exists = d.result != 0;
           *size = uint32_t(d.a);
         });
}

bool Client::Quota(uint64_t* total, uint64_t* available) {
  WireWriter w;
  Reply reply;
  const uint32_t id = SendRequest(Msg::Quota, w, true);
  return id && WaitReply(id, &reply) && Blocking(Msg::QuotaReply, &reply, [&](Decoded& d) {
           *total = d.a;
           *available = d.b;
         });
}

bool Client::ServerTime(uint32_t* seconds) {
  WireWriter w;
  Reply reply;
  const uint32_t id = SendRequest(Msg::ServerTime, w, true);
  return id && WaitReply(id, &reply) && Blocking(Msg::Time, &reply, [&](Decoded& d) { *seconds = d.result; });
}

// Hands out a copy made under the lock, so the caller can read it while the reader thread replaces
// the cached one. It knows only lobbies the hub has already told this client about.
bool Client::GetLobby(LobbyId lobby, LobbySnapshot* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = lobbies_.find(lobby);
  if (it == lobbies_.end()) return false;
  *out = it->second;
  return true;
}

StatSet Client::LastStats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

// The bytes stay cached until Disconnect, so the same handle can be read again; false means that
// no successful download is stored for it.
bool Client::DownloadedFile(ShareHandle handle, std::vector<uint8_t>* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = downloads_.find(handle);
  if (it == downloads_.end()) return false;
  *out = it->second;
  return true;
}

}  // namespace host::online
