/*
 * Decodes one client frame into a HubRequest, taking the fields in wire order. Type and id come
 * first; a sign-in then has a layout of its own, while other types carry the user before the
 * fields their case reads. A count or range over its limit, or a type with no case, ends the read
 * at once, and the remaining paths end in the reader's Complete check. Fields are stored as they
 * are read, so q means something only after true.
 */
#include "host/online/hub/hub_request.h"

namespace host::online::hub {

// Needs a fresh HubRequest: fields the type does not use are left as they were, and details is
// appended to.
bool ReadHubRequest(const uint8_t* frame, size_t size, HubRequest* q) {
  WireReader r(frame, size);
  q->type = Msg(r.U16());
  q->id = r.U32();
  if (q->type == Msg::SignIn) {
    q->name = r.Str(kMaxName);
    r.Raw(q->pk, 32);
    r.Raw(q->sig, 64);
    q->udpPort = r.U16();
    return r.Complete() && IsValidPersonaName(q->name);
  }
  q->user = r.U64();
  switch (q->type) {
    case Msg::CreateLobby:
      q->lobbyType = r.U8();
      q->maxMembers = r.U16();
      break;
    case Msg::JoinLobby:
    case Msg::LeaveLobby:
      q->lobby = r.U64();
      break;
    case Msg::SetLobbyData:
    case Msg::SetMemberData:
      q->lobby = r.U64();
      q->key = r.Str(kMaxKey);
      q->value = r.Str(kMaxValue);
      break;
    case Msg::RequestLobbyList: {
      const uint16_t n = r.U16();
      // Checked before the resize, so the count in the frame cannot make the vector larger than
      // kMaxFilters.
      if (n > kMaxFilters) return false;
      q->filters.resize(n);
      for (LobbyFilter& f : q->filters)
        if (!ReadFilter(r, &f)) return false;
      break;
    }
    case Msg::Invite:
      q->name = r.Str(kMaxName);
      q->lobby = r.U64();
      break;
    case Msg::RequestStats:
    case Msg::Quota:
    case Msg::ServerTime:
      break;
    case Msg::StoreStats:
      if (!ReadStatSet(r, &q->stats)) return false;
      break;
    case Msg::FileWrite:
      q->key = r.Str(kMaxKey);
      // The request receives a pointer and a length, not a copy that it owns.
      r.Blob(&q->data, &q->size, kMaxFileSize);
      break;
    case Msg::FileRead:
    case Msg::FileInfo:
    case Msg::FileShare:
    case Msg::FileDelete:
      q->key = r.Str(kMaxKey);
      break;
    case Msg::UgcDownload:
      q->handle = r.U64();
      break;
    case Msg::FindBoard:
      q->key = r.Str(kMaxKey);
      break;
    case Msg::UploadScore: {
      q->key = r.Str(kMaxKey);
      q->method = r.U8();
      // Scores travel as unsigned words and are cast back to signed: 0xFFFFFFFF becomes -1.
      q->score = int32_t(r.U32());
      const uint8_t n = r.U8();
      if (n > kBoardDetails) return false;
      for (uint8_t i = 0; i < n; ++i) q->details.push_back(int32_t(r.U32()));
      break;
    }
    case Msg::DownloadScores:
      q->key = r.Str(kMaxKey);
      q->range = r.U8();
      q->first = int32_t(r.U32());
      q->last = int32_t(r.U32());
      if (q->range > kRangeFriends) return false;
      break;
    case Msg::AttachFile:
      q->key = r.Str(kMaxKey);
      q->handle = r.U64();
      break;
    default:
      return false;
  }
  return r.Complete();
}

}  // namespace host::online::hub
