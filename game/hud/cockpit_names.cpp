// The player-name label of network matches and replays: the side's name centred at the
// element, green for the local player, drawn instead of the element's sprite.
#include <cstring>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "game/framework/save_data_manager.h"
#include "game/hud/cockpit_kinds.h"
#include "game/online/network_session.h"
#include "game/online/replay_data.h"

namespace {

constexpr uint32_t kLocalGreen = 0xFF00FF00;
constexpr char kIllegalSide[] = "!error illegal player id!";
constexpr uint32_t kNameLayer = 40;
constexpr float kNameDepth = 0.5f;

// A name field from a file (32 bytes) or a peer (20), which a peer may fill without a
// terminator; cut to the label.
void CopyName(Cockpit_PlayerName& label, const char* field, size_t fieldBytes = 32) {
  size_t n = 0;
  while (n + 1 < sizeof(label.name) && n < fieldBytes && field[n]) ++n;
  std::memcpy(label.name, field, n);
  label.name[n] = 0;
}

void CopyIllegalSide(Cockpit_PlayerName& label) { std::memcpy(label.name, kIllegalSide, sizeof(kIllegalSide)); }

}  // namespace

Cockpit_PlayerName Cockpit_GetPlayerName(const GAME_CETCObjParam& o) {
  Cockpit_PlayerName label;
  const ReplayData* replay = GetReplayData();
  if (IsReplayPlaybackMode() && replay->IsHudHidden()) return label;
  label.shown = true;
  if (IsNetworkMatchMode()) {
    const GAME_CNetworkSession* session = GAME_GetNetworkSession();
    const GAME_CMemberRecord* entry = o.side <= 1 ? session->Fighter(int(o.side)) : nullptr;
    if (entry) {
      CopyName(label, entry->profile.name, sizeof entry->profile.name);
      if (entry == session->Self()) label.colour = kLocalGreen;
    } else if (o.side > 1) {
      CopyIllegalSide(label);
    } else {
      CopyName(label, replay->HeaderName(o.side));
    }
    return label;
  }
  if (o.side > 1) {
    CopyIllegalSide(label);
  } else {
    CopyName(label, replay->PlayerName(o.side));
    if (std::strcmp(label.name, GetLocalPlayerName()) == 0) label.colour = kLocalGreen;
  }
  return label;
}

void Cockpit_DrawPlayerName(const GAME_CETCObjParam& o) {
  const Cockpit_PlayerName label = Cockpit_GetPlayerName(o);
  if (!label.shown) return;
  KS_SpriteDrawParam p;
  p.x = o.position.x;
  p.y = o.position.y + float(CSaveDataManager::GetSaveData()->GetI32(kSaveHudOffset16));
  p.z = kNameDepth;
  p.renderLayer = kNameLayer;
  p.text = label.name;
  p.colour = label.colour;
  p.align = KS_SpriteDrawParam::kAlignCentre;
  p.literal = 1;
  DrawLocalizeText(&p);
}
