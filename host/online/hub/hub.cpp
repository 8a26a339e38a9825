/*
 * Runs the hub on one thread: a poll loop accepts clients, cuts their bytes into frames and
 * answers sign-in, lobby and storage requests. A connection goes from hello to signing in to
 * signed in, and OnFrame closes one whose frame does not fit its stage. Lobbies and peer pairs
 * live in memory until Stop; users, files, statistics and scores go to the store. Replies carry
 * the request's id, pushed messages carry 0. Handlers never free a connection: Close marks it, and
 * the sweep at the end of a pass takes the user out of the lobbies and drops it.
 */
#include "host/online/hub/hub.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "host/online/hub/hub_request.h"
#include "host/online/hub/hub_store.h"
#include "host/online/hub/lobby_search.h"
#include "host/online/identity.h"
#include "host/online/protocol.h"
#include "host/online/sealed_channel.h"
#include "host/online/sockets.h"

namespace host::online::hub {

namespace {

// 32 MiB of unsent bytes per connection. Send closes a client that lets more pile up, so one that
// stops reading cannot grow the hub's memory without end.
constexpr size_t kMaxPendingOut = 32u << 20;

}  // namespace

struct Hub::Impl {
  // kHello waits for the clear hello, kSigningIn accepts SignIn only, and kSignedIn takes the
  // other requests.
  enum Stage { kHello, kSigningIn, kSignedIn };

  struct Conn {
    int fd = -1;
    Stage stage = kHello;
    FrameBuffer in;
    std::vector<uint8_t> out;
    // Bytes of out before this mark are already sent; the buffer is cleared only when all of it is
    // out.
    size_t outSent = 0;
    // Exchange keys and challenge are made anew for each connection. kxSk is wiped once the
    // channel is set up; the other three stay, because the sign-in transcript is built from them.
    uint8_t kxPk[32], kxSk[32], clientKxPk[32], challenge[32];
    SealedChannel channel;
    UserId user = 0;
    std::string name;
    // The address of the TCP peer and the datagram port the client named at sign-in; GiveKeys
    // hands both to the other members.
    uint32_t ip = 0;
    uint16_t udpPort = 0;
    // Set by Close. From then on nothing is read or queued, and the sweep in Run removes the
    // connection.
    bool closing = false;
  };

  struct Lobby {
    LobbySnapshot snap;
  };

  HubOptions options;
  HubCounters counters;
  HubStore store;
  KeyPair hubKey;
  int listenFd = -1;
  int wake[2] = {-1, -1};
  uint16_t port = 0;
  std::thread thread;
  // Owns the connections, keyed by socket.
  std::map<int, std::unique_ptr<Conn>> conns;
  // Points into conns, so an entry has to go or be replaced before its connection is erased.
  std::map<UserId, Conn*> online;
  std::map<LobbyId, Lobby> lobbies;
  // Pairs of users who were given a common key, smaller id first, so a pair has one entry
  // whichever side joined.
  std::set<std::pair<UserId, UserId>> pairs;
  // Stop does not reset this, so lobby ids go on counting when the same hub is started again.
  uint32_t nextLobby = 1;

  void Log(const std::string& line) {
    if (options.log) options.log(line);
  }
  void Run();
  void Accept();
  void ReadFrom(Conn* c);
  void Flush(Conn* c);
  void Close(Conn* c, std::atomic<uint32_t>* counter, const std::string& why);
  void OnFrame(Conn* c, const std::vector<uint8_t>& frame);
  void SendClear(Conn* c, const std::vector<uint8_t>& bytes);
  void Send(Conn* c, Msg type, uint32_t id, WireWriter& body);
  void OnSignIn(Conn* c, const HubRequest& q);
  void OnLobbyRequest(Conn* c, const HubRequest& q);
  void OnStorageRequest(Conn* c, const HubRequest& q);
  void Result(Conn* c, uint32_t id, uint32_t value) {
    WireWriter w;
    w.U32(value);
    Send(c, Msg::Result, id, w);
  }
  void Broadcast(const Lobby& lobby, UserId changed);
  void LeaveLobby(UserId user, LobbyId id);
  void GiveKeys(const Lobby& lobby, UserId joiner);
  bool ShareLobby(UserId a, UserId b) const;
  LobbyMember* MemberOf(Lobby& lobby, UserId user);
};

Hub::Hub() : impl_(std::make_unique<Impl>()) {}
// Stop joins the thread; destroying a joinable std::thread would end the process.
Hub::~Hub() { Stop(); }
uint16_t Hub::Port() const { return impl_->port; }
const HubCounters& Hub::Counters() const { return impl_->counters; }

bool Hub::Start(const HubOptions& options, std::string* error) {
  Stop();
  Impl& m = *impl_;
  m.options = options;
  if (sodium_init() < 0) {
    *error = "the crypto library did not start";
    return false;
  }
  if (!LoadOrCreateKeyPair(options.keyFile, &m.hubKey, error)) return false;
  if (!m.store.Open(options.database, error)) return false;
  m.listenFd = ListenTcp(options.host, options.port, &m.port);
  if (m.listenFd < 0) {
    *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    m.store.Close();
    return false;
  }
  if (pipe2(m.wake, O_CLOEXEC) != 0) {
    *error = "cannot make the wake pipe";
    return false;
  }
  m.Log("hub listening on " + options.host + ":" + std::to_string(m.port));
  // Started last, because Run uses the listener, the pipe, the store and the options without a
  // lock.
  m.thread = std::thread([&m] { m.Run(); });
  return true;
}

void Hub::Stop() {
  Impl& m = *impl_;
  // One byte in the pipe makes poll return and Run leave its loop. Only after the join may the
  // state below be cleared, since the thread works on it until then.
  if (m.thread.joinable()) {
    const char b = 1;
    if (write(m.wake[1], &b, 1) < 0) {
    }
    m.thread.join();
  }
  for (auto& [fd, c] : m.conns) CloseSocket(fd);
  m.conns.clear();
  m.online.clear();
  m.lobbies.clear();
  m.pairs.clear();
  CloseSocket(m.listenFd);
  CloseSocket(m.wake[0]);
  CloseSocket(m.wake[1]);
  m.listenFd = m.wake[0] = m.wake[1] = -1;
  m.store.Close();
}

void Hub::Impl::Run() {
  for (;;) {
    // Built anew each pass: the pipe, the listener, then the connections. POLLOUT is asked for
    // only while bytes are unsent; an idle socket is nearly always writable, so asking for it all
    // the time would make poll return at once.
    std::vector<pollfd> fds;
    fds.push_back({wake[0], POLLIN, 0});
    fds.push_back({listenFd, POLLIN, 0});
    for (auto& [fd, c] : conns)
      fds.push_back({fd, short(POLLIN | (c->out.size() > c->outSent ? POLLOUT : 0)), 0});
    // An interrupted poll leaves the revents at 0, so the pass falls through and the loop polls
    // again.
    if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) Accept();
    for (size_t i = 2; i < fds.size(); ++i) {
      // Accept may have added connections, but none is closed before the sweep, so a polled number
      // still means the same connection.
      auto it = conns.find(fds[i].fd);
      if (it == conns.end()) continue;
      Conn* c = it->second.get();
      if (fds[i].revents & POLLOUT) Flush(c);
      if (!c->closing && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) ReadFrom(c);
    }
    // While the hub runs, connections are erased only here, so the Conn pointers that handlers
    // hold stay valid through a pass. One marked during the sweep after its turn is removed in the
    // next pass.
    for (auto it = conns.begin(); it != conns.end();) {
      Conn* c = it->second.get();
      if (!c->closing) {
        ++it;
        continue;
      }
      const UserId user = c->user;
      // After a second sign-in online points at the newer connection; then only this socket goes
      // and the user keeps the lobbies.
      if (user && online.count(user) && online[user] == c) {
        // Taken off first, so the messages LeaveLobby sends skip the user who is gone.
        online.erase(user);
        // Collected before leaving, because LeaveLobby erases a lobby that becomes empty, which
        // would break a loop over lobbies.
        std::vector<LobbyId> mine;
        for (auto& [id, lobby] : lobbies)
          if (MemberOf(lobby, user)) mine.push_back(id);
        for (LobbyId id : mine) LeaveLobby(user, id);
        Log("user " + c->name + " signed out");
      }
      CloseSocket(c->fd);
      it = conns.erase(it);
    }
  }
}

// Takes waiting connections until accept4 fails, so the listener has to be non-blocking or the
// loop would hang the hub here.
void Hub::Impl::Accept() {
  for (;;) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const int one = 1;
    // Lets small replies go out at once rather than wait for more data to fill a packet.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Conn>();
    c->fd = fd;
    c->ip = PeerIpv4(fd);
    crypto_kx_keypair(c->kxPk, c->kxSk);
    randombytes_buf(c->challenge, 32);
    ++counters.connections;
    conns[fd] = std::move(c);
  }
}

// Ends a connection in two steps: this marks it and the sweep frees it. Only the first call counts
// and logs. Queued bytes get one more try here, which is how a refusal can still reach the client.
void Hub::Impl::Close(Conn* c, std::atomic<uint32_t>* counter, const std::string& why) {
  if (c->closing) return;
  if (counter) ++*counter;
  if (!why.empty()) Log("closed a connection" + (c->name.empty() ? "" : " of " + c->name) + ": " + why);
  Flush(c);
  c->closing = true;
}

void Hub::Impl::ReadFrom(Conn* c) {
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = recv(c->fd, buf, sizeof buf, 0);
    if (n == 0) return Close(c, nullptr, "");
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      if (errno == EINTR) continue;
      return Close(c, nullptr, "");
    }
    c->in.Append(buf, size_t(n));
  }
  // The socket is drained before frames are handled; a partial frame stays in c->in until more
  // bytes arrive.
  std::vector<uint8_t> frame;
  for (;;) {
    const int got = c->in.Next(&frame);
    if (got < 0) return Close(c, &counters.closedBadFrame, "a frame over the size limit");
    // Handling a frame may have closed the connection, and the frames behind it are then dropped.
    if (got == 0 || c->closing) return;
    OnFrame(c, frame);
  }
}

void Hub::Impl::Flush(Conn* c) {
  while (c->outSent < c->out.size()) {
    const ssize_t n = send(c->fd, c->out.data() + c->outSent, c->out.size() - c->outSent, MSG_NOSIGNAL);
    // A full socket and an error both just stop the loop. The rest waits for POLLOUT, and a broken
    // connection is closed by ReadFrom.
    if (n <= 0) break;
    c->outSent += size_t(n);
  }
  if (c->outSent == c->out.size()) {
    c->out.clear();
    c->outSent = 0;
  }
}

void Hub::Impl::SendClear(Conn* c, const std::vector<uint8_t>& bytes) {
  AppendFrame(&c->out, bytes.data(), bytes.size());
  Flush(c);
}

// Seals {u16 type, u32 id, body} as one frame, queues it and tries to send. A closing connection
// gets nothing, so callers may use an entry of online without checking it. The call may itself
// mark c as closing, but does not free it.
void Hub::Impl::Send(Conn* c, Msg type, uint32_t id, WireWriter& body) {
  if (c->closing) return;
  WireWriter w;
  w.U16(uint16_t(type));
  w.U32(id);
  w.Raw(body.Bytes().data(), body.Bytes().size());
  const std::vector<uint8_t> sealed = c->channel.Seal(w.Bytes().data(), w.Bytes().size());
  AppendFrame(&c->out, sealed.data(), sealed.size());
  if (c->out.size() - c->outSent > kMaxPendingOut) return Close(c, nullptr, "the client does not read");
  Flush(c);
}

void Hub::Impl::OnFrame(Conn* c, const std::vector<uint8_t>& frame) {
  if (c->stage == kHello) {
    if (!ParseClientHello(frame.data(), frame.size(), c->clientKxPk))
      return Close(c, &counters.closedBadFrame, "a bad hello");
    // The channel takes the secret half, which is wiped right after. The hello still goes out in
    // the clear, as the client needs kxPk from it before it can derive the keys.
    c->channel.InitHub(c->kxPk, c->kxSk, c->clientKxPk);
    sodium_memzero(c->kxSk, sizeof c->kxSk);
    SendClear(c, MakeHubHello(hubKey.pk, hubKey.sk, c->kxPk, c->clientKxPk, c->challenge));
    c->stage = kSigningIn;
    return;
  }
  std::vector<uint8_t> plain;
  if (!c->channel.Open(frame.data(), frame.size(), &plain))
    return Close(c, &counters.closedBadFrame, "a frame that does not open");
  HubRequest q;
  if (!ReadHubRequest(plain.data(), plain.size(), &q))
    return Close(c, &counters.closedBadFrame, "a frame of the wrong length or type");
  // In turn means SignIn while signing in, or another type once signed in. A lobby request before
  // sign-in and a second SignIn both end the connection.
  if ((c->stage == kSigningIn) != (q.type == Msg::SignIn))
    return Close(c, &counters.closedBadFrame, "a request out of turn");
  if (q.type == Msg::SignIn) return OnSignIn(c, q);
  // A request after sign-in names its user, who has to be the one this connection signed in as.
  if (q.user != c->user) return Close(c, &counters.closedWrongUser, "a request for another user");
  // Relies on the order of Msg: lobby requests have values up to Invite and storage requests come
  // after. A new type has to be placed on the right side.
  if (q.type <= Msg::Invite) OnLobbyRequest(c, q);
  else OnStorageRequest(c, q);
}

// Identifies a user by key, not by name. The signature covers the challenge and both exchange
// keys, so it holds for this connection only and cannot be replayed on another. A known key signs
// in under its stored name, whatever name was asked for; an unknown key becomes a new user if the
// name is free.
void Hub::Impl::OnSignIn(Conn* c, const HubRequest& q) {
  const std::string& name = q.name;
  const uint8_t* pk = q.pk;
  const uint32_t id = q.id;
  const std::vector<uint8_t> transcript = SignInTranscript(c->challenge, c->clientKxPk, c->kxPk);
  // The message is sent before Close, because Send ignores a closing connection.
  auto refuse = [&](const std::string& message) {
    ++counters.refusedSignIns;
    WireWriter w;
    w.Str(message);
    Send(c, Msg::Refused, id, w);
    Log("refused a sign-in as " + name + ": " + message);
    Close(c, nullptr, "");
  };
  if (crypto_sign_verify_detached(q.sig, transcript.data(), transcript.size(), pk) != 0)
    return refuse("the sign-in signature does not match the key");
  std::string stored;
  uint32_t account = store.FindUserByKey(pk, &stored);
  if (account == 0) {
    if (store.NameTaken(name, pk)) return refuse("the persona name \"" + name + "\" is taken");
    account = store.AddUser(name, pk);
    if (account == 0) return refuse("the hub could not store the new user");
    stored = name;
    Log("new user " + name);
  }
  c->user = MakeUserId(account);
  c->name = stored;
  c->udpPort = q.udpPort;
  c->stage = kSignedIn;
  // The older connection is only marked here. Its entry is replaced below before the sweep runs,
  // and that is what keeps the user in the lobbies.
  if (auto it = online.find(c->user); it != online.end() && it->second != c)
    Close(it->second, nullptr, "signed in again elsewhere");
  online[c->user] = c;
  ++counters.signIns;
  Log("user " + stored + " signed in");
  WireWriter w;
  w.U64(c->user);
  w.Str(stored);
  w.U16(0);
  Send(c, Msg::SignedIn, id, w);
}

// The answer points into members, so it is void once a member is added or removed.
LobbyMember* Hub::Impl::MemberOf(Lobby& lobby, UserId user) {
  for (LobbyMember& m : lobby.snap.members)
    if (m.user == user) return &m;
  return nullptr;
}

// Looks through the lobbies for one holding both users. LeaveLobby asks after the removal, so the
// lobby just left no longer counts.
bool Hub::Impl::ShareLobby(UserId a, UserId b) const {
  for (const auto& [id, lobby] : lobbies) {
    bool hasA = false, hasB = false;
    for (const LobbyMember& m : lobby.snap.members) {
      hasA |= m.user == a;
      hasB |= m.user == b;
    }
    if (hasA && hasB) return true;
  }
  return false;
}

// Sends the whole snapshot to the members who are online, the one who caused the change included.
// changed is a member's id, or the lobby's own id when lobby data changed.
void Hub::Impl::Broadcast(const Lobby& lobby, UserId changed) {
  for (const LobbyMember& m : lobby.snap.members) {
    auto it = online.find(m.user);
    if (it == online.end()) continue;
    WireWriter w;
    WriteLobby(w, lobby.snap);
    w.U64(changed);
    Send(it->second, Msg::LobbyUpdate, 0, w);
  }
}

// Gives the joiner and each other online member a random key for the two, along with the address
// of the other side. A pair that already has a key keeps it: if two users share one lobby, meeting
// in a second sends them nothing.
void Hub::Impl::GiveKeys(const Lobby& lobby, UserId joiner) {
  Conn* a = online.count(joiner) ? online[joiner] : nullptr;
  if (!a) return;
  for (const LobbyMember& m : lobby.snap.members) {
    if (m.user == joiner || !online.count(m.user)) continue;
    // Orders the ids, so (9, 4) and (4, 9) both become (4, 9).
    const auto pair = std::minmax(joiner, m.user);
    if (pairs.count(pair)) continue;
    pairs.insert(pair);
    Conn* b = online[m.user];
    uint8_t key[32];
    randombytes_buf(key, sizeof key);
    auto send = [&](Conn* to, Conn* peer) {
      WireWriter w;
      w.U64(peer->user);
      w.U32(peer->ip);
      w.U16(peer->udpPort);
      w.Raw(key, 32);
      Send(to, Msg::PeerKey, 0, w);
    };
    send(a, b);
    send(b, a);
    // The hub keeps no copy of the key; pairs only notes that one was given.
    sodium_memzero(key, sizeof key);
  }
}

// Removes the user, passes on or erases the lobby, then ends the peer links nothing holds any
// more. An unknown lobby or a user who is not in it changes nothing.
void Hub::Impl::LeaveLobby(UserId user, LobbyId id) {
  auto it = lobbies.find(id);
  if (it == lobbies.end()) return;
  Lobby& lobby = it->second;
  auto& members = lobby.snap.members;
  const auto gone = std::find_if(members.begin(), members.end(), [&](const LobbyMember& m) { return m.user == user; });
  if (gone == members.end()) return;
  members.erase(gone);
  // Copied now, because members must not be touched once the lobby is erased.
  std::vector<UserId> others;
  for (const LobbyMember& m : members) others.push_back(m.user);
  if (members.empty()) {
    lobbies.erase(it);
  } else {
    // Members stay in the order they joined, so ownership passes to the one who has been there
    // longest.
    if (lobby.snap.owner == user) lobby.snap.owner = members.front().user;
    Broadcast(lobby, user);
  }
  for (UserId other : others) {
    // Two users stay peers while another lobby holds both. Otherwise both sides are told, and
    // dropping the pair lets GiveKeys make a new key when they meet again.
    if (ShareLobby(user, other)) continue;
    pairs.erase(std::minmax(user, other));
    for (auto [to, peer] : {std::pair{user, other}, std::pair{other, user}}) {
      if (!online.count(to)) continue;
      WireWriter w;
      w.U64(peer);
      Send(online[to], Msg::PeerGone, 0, w);
    }
  }
}

void Hub::Impl::OnLobbyRequest(Conn* c, const HubRequest& q) {
  const uint32_t id = q.id;
  switch (q.type) {
    case Msg::CreateLobby: {
      const uint8_t kind = q.lobbyType;
      const uint16_t max = q.maxMembers;
      WireWriter w;
      // A refused size answers 0 with lobby id 0 and uses up no lobby number.
      if (max < 1 || max > kMaxMembers) {
        w.U32(0);
        w.U64(0);
      } else {
        Lobby lobby;
        lobby.snap.id = MakeLobbyId(nextLobby++);
        lobby.snap.owner = c->user;
        lobby.snap.maxMembers = max;
        lobby.snap.type = kind;
        lobby.snap.members.push_back({c->user, c->name, {}});
        w.U32(1);
        w.U64(lobby.snap.id);
        lobbies[lobby.snap.id] = std::move(lobby);
      }
      Send(c, Msg::LobbyCreated, id, w);
      return;
    }
    case Msg::JoinLobby: {
      const LobbyId lobbyId = q.lobby;
      auto it = lobbies.find(lobbyId);
      // 1 entered, 2 no such lobby, 4 full. A member who asks again is let in even at the limit:
      // with 4 of 4 places taken, a member gets 1 and a stranger gets 4.
      uint32_t response = 1;
      if (it == lobbies.end()) response = 2;
      else if (!MemberOf(it->second, c->user) && it->second.snap.members.size() >= it->second.snap.maxMembers)
        response = 4;
      WireWriter w;
      w.U64(lobbyId);
      w.U32(response);
      if (response == 1) {
        Lobby& lobby = it->second;
        const bool fresh = !MemberOf(lobby, c->user);
        if (fresh) lobby.snap.members.push_back({c->user, c->name, {}});
        WriteLobby(w, lobby.snap);
        // The reply is queued first, so the joiner has the snapshot for its call before the update
        // and the peer keys come.
        Send(c, Msg::LobbyEntered, id, w);
        if (fresh) {
          Broadcast(lobby, c->user);
          GiveKeys(lobby, c->user);
        }
      } else {
        Send(c, Msg::LobbyEntered, id, w);
      }
      return;
    }
    case Msg::LeaveLobby: {
      const LobbyId lobbyId = q.lobby;
      LeaveLobby(c->user, lobbyId);
      // Answers 1 even when the user was not in the lobby.
      Result(c, id, 1);
      return;
    }
    case Msg::SetLobbyData:
    case Msg::SetMemberData: {
      const LobbyId lobbyId = q.lobby;
      const std::string& key = q.key;
      const std::string& value = q.value;
      const Msg type = q.type;
      auto it = lobbies.find(lobbyId);
      LobbyMember* me = it == lobbies.end() ? nullptr : MemberOf(it->second, c->user);
      // Lobby data can be set by the owner only, member data by each member for itself. An empty
      // key is refused for both.
      const bool allowed = me && (type == Msg::SetMemberData || it->second.snap.owner == c->user) && !key.empty();
      KeyValues* kv = !allowed ? nullptr : type == Msg::SetLobbyData ? &it->second.snap.data : &me->data;
      bool ok = kv != nullptr;
      if (ok) {
        auto found = std::find_if(kv->begin(), kv->end(), [&](const auto& p) { return p.first == key; });
        // A known key is overwritten even when the list is full; the limit only stops new keys.
        if (found != kv->end()) found->second = value;
        else if (kv->size() < kMaxLobbyData) kv->emplace_back(key, value);
        else ok = false;
      }
      Result(c, id, ok ? 1 : 0);
      if (ok) Broadcast(it->second, type == Msg::SetMemberData ? c->user : lobbyId);
      return;
    }
    case Msg::RequestLobbyList: {
      const std::vector<LobbyFilter>& filters = q.filters;
      // The search works on pointers into lobbies. They hold because the map gains and loses
      // nothing before the reply is written.
      std::vector<const LobbySnapshot*> all;
      all.reserve(lobbies.size());
      for (const auto& [lid, lobby] : lobbies) all.push_back(&lobby.snap);
      const std::vector<LobbyId> found = SearchLobbies(all, filters, kMaxSearchResults);
      WireWriter w;
      w.U16(uint16_t(found.size()));
      for (LobbyId lid : found) WriteLobby(w, lobbies[lid].snap);
      Send(c, Msg::LobbyList, id, w);
      return;
    }
    case Msg::Invite: {
      const std::string& name = q.name;
      const LobbyId lobbyId = q.lobby;
      auto it = lobbies.find(lobbyId);
      Conn* to = nullptr;
      // online is keyed by user id, so finding a name takes a walk through it.
      for (auto& [u, conn] : online)
        if (conn->name == name) to = conn;
      // The inviter has to be in the lobby, and the invited persona has to be online and someone
      // else. The message only informs; joining is a request of its own.
      const bool ok = it != lobbies.end() && MemberOf(it->second, c->user) && to && to != c;
      if (ok) {
        WireWriter w;
        w.U64(lobbyId);
        w.U64(c->user);
        Send(to, Msg::JoinRequested, 0, w);
        Log("user " + c->name + " invited " + name);
      }
      Result(c, id, ok ? 1 : 0);
      return;
    }
    default:
      return;
  }
}

void Hub::Impl::OnStorageRequest(Conn* c, const HubRequest& q) {
  const uint32_t id = q.id;
  const uint32_t account = AccountOf(c->user);
  switch (q.type) {
    case Msg::RequestStats: {
      // Each defined name is sent, in the order of the definitions; v starts at 0 for a name the
      // store has no value for.
      StatSet s;
      for (const std::string& name : options.definitions.stats) {
        int32_t v = 0;
        store.GetStat(account, name, &v);
        s.stats.emplace_back(name, v);
      }
      for (const std::string& name : options.definitions.achievements) {
        uint8_t v = 0;
        store.GetAchievement(account, name, &v);
        s.achievements.emplace_back(name, v);
      }
      WireWriter w;
      w.U32(1);
      WriteStatSet(w, s);
      Send(c, Msg::Stats, id, w);
      return;
    }
    case Msg::StoreStats: {
      const StatSet& s = q.stats;
      // The names are checked before anything is stored, so one unknown name refuses the whole
      // set.
      bool known = true;
      for (const auto& [name, v] : s.stats) known &= options.definitions.HasStat(name);
      for (const auto& [name, v] : s.achievements) known &= options.definitions.HasAchievement(name);
      const bool ok = known && store.StoreStats(account, s.stats, s.achievements);
      if (ok) {
        for (const auto& [name, v] : s.stats) Log("user " + c->name + " stored " + name + " = " + std::to_string(v));
        for (const auto& [name, v] : s.achievements)
          if (v) Log("user " + c->name + " stored achievement " + name);
      }
      Result(c, id, ok ? 1 : 8);  // 8: refused, the stored values stand
      return;
    }
    case Msg::FileWrite: {
      const std::string& name = q.key;
      const uint8_t* data = q.data;
      const uint32_t size = q.size;
      uint32_t result = 0;
      if (IsValidFileName(name)) {
        HubStore::FileRow old;
        const uint64_t before = store.ReadFile(account, name, &old) ? old.data.size() : 0;
        // The old version's bytes are given back first: with a quota of 100, 90 used and an old
        // file of 30, a new one of 40 comes to exactly 100 and fits, while 41 answers 2.
        if (store.UsedBytes(account) - before + size > options.quotaBytes) result = 2;
        else result = store.WriteFile(account, name, data, size) ? 1 : 0;
      }
      if (result == 1) Log("user " + c->name + " stored file " + name + " (" + std::to_string(size) + " bytes)");
      Result(c, id, result);
      return;
    }
    case Msg::FileRead:
    case Msg::FileInfo:
    case Msg::FileShare: {
      const std::string& name = q.key;
      const Msg type = q.type;
      HubStore::FileRow row;
      // An invalid name never reaches the store; row then stays empty and the reply carries size
      // 0.
      const bool found = IsValidFileName(name) && store.ReadFile(account, name, &row);
      WireWriter w;
      if (type == Msg::FileRead) {
        w.U32(found ? 1 : 0);
        w.Blob(row.data.data(), uint32_t(row.data.size()));
        Send(c, Msg::FileData, id, w);
      } else if (type == Msg::FileInfo) {
        w.U8(found ? 1 : 0);
        w.U32(uint32_t(row.data.size()));
        Send(c, Msg::FileInfoReply, id, w);
      } else {
        w.U32(found ? 1 : 2);
        w.U64(found ? row.handle : kInvalidShareHandle);
        Send(c, Msg::ShareReply, id, w);
      }
      return;
    }
    case Msg::FileDelete: {
      const std::string& name = q.key;
      Result(c, id, IsValidFileName(name) && store.DeleteFile(account, name) ? 1 : 0);
      return;
    }
    case Msg::Quota: {
      const uint64_t used = store.UsedBytes(account);
      WireWriter w;
      w.U64(options.quotaBytes);
      // Clamped, because the difference is unsigned and would wrap when more is stored than the
      // quota allows: 120 used of 100 answers 0 available.
      w.U64(used >= options.quotaBytes ? 0 : options.quotaBytes - used);
      Send(c, Msg::QuotaReply, id, w);
      return;
    }
    case Msg::UgcDownload: {
      const ShareHandle handle = q.handle;
      HubStore::FileRow row;
      // The handle alone finds the file, whoever stored it, and the reply names the owner.
      const bool found = handle != kInvalidShareHandle && store.FindFileByHandle(handle, &row);
      WireWriter w;
      w.U32(found ? 1 : 2);
      w.U64(found ? MakeUserId(row.owner) : 0);
      w.Str(row.name);
      w.Blob(row.data.data(), uint32_t(row.data.size()));
      Send(c, Msg::UgcData, id, w);
      return;
    }
    case Msg::FindBoard: {
      const bool found = options.definitions.HasBoard(q.key);
      WireWriter w;
      w.U32(found ? 1 : 0);
      w.U32(found ? uint32_t(store.EntryCount(q.key)) : 0);
      Send(c, Msg::BoardFound, id, w);
      return;
    }
    case Msg::UploadScore: {
      int32_t rank = 0;
      bool changed = false;
      // For an unknown board the store is not asked, so rank and changed go out as 0.
      const bool ok = options.definitions.HasBoard(q.key) &&
                      store.UploadScore(q.key, account, q.method == kKeepBest, q.score, q.details, &rank, &changed);
      if (ok && changed) Log("user " + c->name + " stored score " + std::to_string(q.score) + " on " + q.key);
      WireWriter w;
      w.U32(ok ? 1 : 0);
      w.U32(uint32_t(q.score));
      w.U32(uint32_t(rank));
      w.U8(changed ? 1 : 0);
      Send(c, Msg::ScoreUploaded, id, w);
      return;
    }
    case Msg::DownloadScores: {
      const bool ok = options.definitions.HasBoard(q.key);
      std::vector<HubStore::ScoreRow> rows;
      if (ok) {
        // A rank of 0 or less counts as no entry: the ranges built on the own entry then stay
        // empty, though the reply still says 1.
        const int32_t own = store.RankOf(q.key, account);
        if (q.range == kRangeGlobal) {
          rows = store.Entries(q.key, q.first, q.last, kMaxBoardEntries);
        } else if (own > 0 && q.range == kRangeAroundUser) {
          // first and last are offsets from the own rank: at rank 3, offsets -4 and 5 give -1 to
          // 8, which is cut to 1 to 8.
          rows = store.Entries(q.key, std::max(1, own + q.first), own + q.last, kMaxBoardEntries);
        } else if (own > 0) {
          rows = store.Entries(q.key, own, own, 1);  // a hub knows no friends: the own entry
        }
      }
      WireWriter w;
      w.U32(ok ? 1 : 0);
      w.U32(ok ? uint32_t(store.EntryCount(q.key)) : 0);
      w.U16(uint16_t(rows.size()));
      for (const HubStore::ScoreRow& row : rows) {
        BoardEntry e;
        e.user = MakeUserId(row.account);
        e.name = row.name;
        e.globalRank = row.rank;
        e.score = row.score;
        e.detailCount = uint32_t(row.details.size());
        std::copy(row.details.begin(), row.details.end(), e.details);
        e.file = row.file;
        WriteBoardEntry(w, e);
      }
      Send(c, Msg::ScoresDownloaded, id, w);
      return;
    }
    case Msg::AttachFile: {
      HubStore::FileRow row;
      // The board has to be defined and the file has to belong to the caller; AttachFile runs only
      // after these checks pass.
      const bool ok = options.definitions.HasBoard(q.key) && store.FindFileByHandle(q.handle, &row) &&
                      row.owner == account && store.AttachFile(q.key, account, q.handle);
      Result(c, id, ok ? 1 : 0);
      return;
    }
    case Msg::ServerTime: {
      WireWriter w;
      // The offset is added in 64 bits, and only the sum is cut to the 32 bits of the reply.
      w.U32(uint32_t(int64_t(time(nullptr)) + options.timeOffset));
      Send(c, Msg::Time, id, w);
      return;
    }
    default:
      return;
  }
}

}  // namespace host::online::hub
