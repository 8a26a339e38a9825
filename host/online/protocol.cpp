/*
 * Turns the hub protocol's shared structures into wire fields and back. Writers and readers come
 * in pairs that must name the same fields in the same order and width, since nothing on the wire
 * marks a field; lists go as a count followed by their entries. Readers check counts against the
 * protocol limits and answer false on a bad or short message, when the output may already be
 * partly filled. Writers do not check limits.
 */
#include "host/online/protocol.h"

namespace host::online {

void WriteKeyValues(WireWriter& w, const KeyValues& kv) {
  w.U16(uint16_t(kv.size()));
  for (const auto& [k, v] : kv) {
    w.Str(k);
    w.Str(v);
  }
}

bool ReadKeyValues(WireReader& r, KeyValues* kv) {
  const uint16_t n = r.U16();
  // Checked before the loop, so a count of 65 is refused without reading an entry; the Failed test
  // in the loop ends a short message early.
  if (n > kMaxLobbyData) return false;
  kv->clear();
  for (uint16_t i = 0; i < n && !r.Failed(); ++i) {
    std::string k = r.Str(kMaxKey);
    std::string v = r.Str(kMaxValue);
    kv->emplace_back(std::move(k), std::move(v));
  }
  return !r.Failed();
}

void WriteLobby(WireWriter& w, const LobbySnapshot& lobby) {
  w.U64(lobby.id);
  w.U64(lobby.owner);
  w.U16(lobby.maxMembers);
  w.U8(lobby.type);
  WriteKeyValues(w, lobby.data);
  w.U16(uint16_t(lobby.members.size()));
  for (const LobbyMember& m : lobby.members) {
    w.U64(m.user);
    w.Str(m.name);
    WriteKeyValues(w, m.data);
  }
}

bool ReadLobby(WireReader& r, LobbySnapshot* lobby) {
  lobby->id = r.U64();
  lobby->owner = r.U64();
  lobby->maxMembers = r.U16();
  lobby->type = r.U8();
  // The lobby's own data must be read completely here, because the member count starts right after
  // its last value.
  if (!ReadKeyValues(r, &lobby->data)) return false;
  const uint16_t n = r.U16();
  if (n > kMaxMembers) return false;
  lobby->members.clear();
  for (uint16_t i = 0; i < n && !r.Failed(); ++i) {
    LobbyMember m;
    m.user = r.U64();
    m.name = r.Str(kMaxName);
    if (!ReadKeyValues(r, &m.data)) return false;
    lobby->members.push_back(std::move(m));
  }
  return !r.Failed();
}

void WriteFilter(WireWriter& w, const LobbyFilter& f) {
  w.U8(f.kind);
  w.U8(uint8_t(f.comparison));
  w.Str(f.key);
  w.I64(f.number);
  w.Str(f.text);
}

bool ReadFilter(WireReader& r, LobbyFilter* f) {
  f->kind = r.U8();
  // The sign survives the trip as a byte: kEqualOrLess (-2) is written as 254 and int8_t turns it
  // back into -2.
  f->comparison = int8_t(r.U8());
  f->key = r.Str(kMaxKey);
  f->number = r.I64();
  f->text = r.Str(kMaxValue);
  // The kind is unsigned and needs only an upper bound; the comparison is signed and is held to -2
  // through 3.
  return !r.Failed() && f->kind <= kFilterString && f->comparison >= kEqualOrLess && f->comparison <= kNotEqual;
}

void WriteStatSet(WireWriter& w, const StatSet& s) {
  w.U16(uint16_t(s.stats.size()));
  for (const auto& [name, value] : s.stats) {
    w.Str(name);
    w.U32(uint32_t(value));
  }
  w.U16(uint16_t(s.achievements.size()));
  for (const auto& [name, flag] : s.achievements) {
    w.Str(name);
    w.U8(flag);
  }
}

bool ReadStatSet(WireReader& r, StatSet* s) {
  // Applies to statistics and achievements separately, so one set may carry up to 256 of both.
  constexpr uint16_t kMaxEntries = 256;
  s->stats.clear();
  s->achievements.clear();
  const uint16_t ns = r.U16();
  if (ns > kMaxEntries) return false;
  for (uint16_t i = 0; i < ns && !r.Failed(); ++i) {
    std::string name = r.Str(kMaxKey);
    s->stats.emplace_back(std::move(name), int32_t(r.U32()));
  }
  const uint16_t na = r.U16();
  if (na > kMaxEntries) return false;
  for (uint16_t i = 0; i < na && !r.Failed(); ++i) {
    std::string name = r.Str(kMaxKey);
    s->achievements.emplace_back(std::move(name), r.U8());
  }
  return !r.Failed();
}

void WriteBoardEntry(WireWriter& w, const BoardEntry& e) {
  w.U64(e.user);
  w.Str(e.name);
  w.U32(uint32_t(e.globalRank));
  w.U32(uint32_t(e.score));
  w.U8(uint8_t(e.detailCount));
  for (uint32_t i = 0; i < e.detailCount; ++i) w.U32(uint32_t(e.details[i]));
  w.U64(e.file);
}

bool ReadBoardEntry(WireReader& r, BoardEntry* e) {
  e->user = r.U64();
  e->name = r.Str(kMaxName);
  e->globalRank = int32_t(r.U32());
  e->score = int32_t(r.U32());
  e->detailCount = r.U8();
  // The count arrives as a byte and could be 255, while details has 16 slots; this test must come
  // before the loop that fills them.
  if (e->detailCount > kBoardDetails) return false;
  for (uint32_t i = 0; i < e->detailCount; ++i) e->details[i] = int32_t(r.U32());
  e->file = r.U64();
  return !r.Failed();
}

bool IsValidFileName(const std::string& name) {
  // Emptiness is tested first so that name[0] is a real character. Refusing a leading dot also
  // rules out "." and "..".
  if (name.empty() || name.size() > 63 || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsValidPersonaName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  // Read as unsigned, bytes from 128 up pass, so UTF-8 names are accepted; as signed char they
  // would be negative and fail the test against 32.
  for (unsigned char c : name)
    if (c < 32 || c == 127) return false;
  return true;
}

}  // namespace host::online
