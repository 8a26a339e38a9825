// What the information screen draws beyond its sprites: the root's backdrop with the two
// team titles, a member slot's name, fighter icon and rating, and the "Extra Match" label.
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/online/team_battle.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/etc_manager.h"
#include "game/ui/team_btl_info_set.h"

namespace {

constexpr uint32_t kInfoWhite = 0xFFFFFFFFu;
constexpr float kBackdropTile = 128.0f, kScreenWidth = 1280.0f, kScreenHeight = 768.0f;
constexpr float kNameField = 300.0f;
constexpr int32_t kUnlimitedOwnIcon = 11;  // shows its own unlimited icon, not the overlay

// Clamps first, since a value outside 0 to 1 would not fit the top byte. An alpha of 0.5 gives
// 0x7FFFFFFF.
uint32_t WithObjectAlpha(float alpha) {
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return (uint32_t(a * 255.0f) << 24) | (kInfoWhite & 0xFFFFFFu);
}

void InfoImage(const char* name, float x, float y, float scale, uint32_t layer) {
  uint32_t handle = 0;
  FindResidentTexture(nullptr, &handle, name, nullptr);
  DrawUISprite(handle, x, y, 0.5f, kInfoWhite, kBlendNormal, layer, 0, scale, scale, nullptr, 0);
}

// A text ID, or with literal the text itself; answers its width.
int32_t InfoText(const char* text, bool literal, float x, float y, uint32_t align, uint32_t colour, uint32_t layer,
                 int32_t squeezeTo = 0) {
  // Only this path can fit text into a given width; with squeezeTo at 0 the text keeps its natural
  // width.
  if (squeezeTo > 0) {
    VX_String64 s;
    s.Assign(text);
    return DrawLocalizeTextEx(0, x, y, 0.5f, layer, s, colour, align, -1, 0, 0, 0, literal ? 1 : 0, squeezeTo);
  }
  KS_SpriteDrawParam p;
  p.x = x, p.y = y, p.text = text, p.literal = literal ? 1 : 0, p.colour = colour, p.align = align;
  p.renderLayer = layer;
  return DrawLocalizeText(&p);
}

void InfoGlyph(const char* keyword, float x, float y, uint32_t layer) {
  DrawTextIcon(GetResidentGroup_Johchu(), LookupDeviceKeyword(keyword), x, y, 0.5f, int32_t(layer),
               kInfoWhite, 1, nullptr, int32_t(kBlendNormal));
}

// The colour icon of a fighter from icon set 2 or 3.
void FighterIcon(int32_t fighter, int set, float x, float y, uint32_t layer) {
  // An empty name means the fighter has no icon, and nothing is drawn. The set replaces a single
  // character, so it must be one digit.
  char name[32];
  charsel::FighterIconName(fighter, name);
  if (!name[0]) return;
  name[4] = char('0' + set);  // "icon2_..." -> "icon<set>_..."
  InfoImage(name, x, y, 1.0f, layer);
}

}  // namespace

// The backdrop takes ten by six tiles, which fill 1280 by 768 exactly. The two titles are aligned
// away from the centre, ending at 520 and starting at 760, so longer translations grow outwards
// and not into the icons between them.
void TeamBtlInfo_CBase::DrawRoot() {
  const GAME_CETCObjParam& o = *currentObject;
  const uint32_t layer = o.renderLayer;
  uint32_t tile = 0;
  FindResidentTexture(nullptr, &tile, "tail_00.hip", nullptr);
  for (float y = 0.0f; y < kScreenHeight; y += kBackdropTile)
    for (float x = 0.0f; x < kScreenWidth; x += kBackdropTile)
      DrawUISprite(tile, x, y, 0.9f, kInfoWhite, kBlendNormal, layer, 0, 1.0f, 1.0f, nullptr, 0);
  DrawFrameWindow(kFrameWindowGeneral, 100.0f, 130.0f, 1080.0f, 520.0f, 0.5f, int32_t(layer), kInfoWhite, -1, 0, 0);
  InfoGlyph("TEAMA", 534.0f, 140.0f, layer);
  InfoGlyph("TEAMB", 714.0f, 140.0f, layer);
  InfoText("TEAM_A", false, 520.0f, 140.0f, KS_SpriteDrawParam::kAlignRight, kInfoWhite, layer);
  InfoText("TEAM_B", false, 760.0f, 140.0f, KS_SpriteDrawParam::kAlignLeft, kInfoWhite, layer);
}

// Draws in stages and stops where data runs out: the name needs only a valid row, the icon also
// needs a member at that row, and the rating is left out in local mode.
void TeamBtlInfo_CBase::DrawMemberDetails() {
  const GAME_CETCObjParam& o = *currentObject;
  // Any nonzero word counts as team 1, which keeps the index into the names at 0 or 1.
  const uint32_t team = o.userInt[kTeamWord] ? 1 : 0;
  const int32_t row = int32_t(o.userInt[kIndexWord]);
  if (row < 0 || row >= GAME_CTeamSection::kMatches) return;
  const GAME_CNetworkSession& s = *GAME_GetNetworkSession();
  // One layer above the slot's own sprite, so the details are not hidden by it.
  const uint32_t layer = o.renderLayer + 1;
  const float x = o.position.x, y = o.position.y;
  // One byte longer than the stored name and zeroed, so a name that fills its field is still
  // terminated.
  char name[GAME_CTeamSection::kNameBytes + 1] = {};
  std::memcpy(name, s.match.team.names[team][row], GAME_CTeamSection::kNameBytes);
  InfoText(name, true, team ? x - 64.0f : x - 210.0f, y - 28.0f, KS_SpriteDrawParam::kAlignLeft, kInfoWhite, layer,
           int32_t(kNameField));
  const int member = MemberAtRow(team, row);
  if (member < 0) return;
  const GAME_CMemberEntry& e = s.match.entries[member];
  const bool unlimited = e.option != 0;
  // An unlimited fighter 11 switches to icon set 3; other unlimited fighters keep set 2 and get
  // the overlay on top. For a slot at (400, 200) the icon is at (376, 212) and the overlay at
  // (472, 244).
  FighterIcon(e.character, unlimited && e.character == kUnlimitedOwnIcon ? 3 : 2, x - 24.0f, y + 12.0f, layer);
  if (unlimited && e.character != kUnlimitedOwnIcon) InfoImage("unlimited.hip", x - 24.0f + 96.0f, y + 12.0f + 32.0f, 0.75f, layer);
  if (VXSTEAM_CNetworker::Get()->localMode) return;
  char psr[16];
  std::snprintf(psr, sizeof psr, "%d", s.room.profiles[member].block.GetCharacterPSR(e.character));
  // The rating is drawn first because its width decides where the label ends. With the slot at x
  // 400 and a rating 48 wide, the rating ends at 710 and the label at 652, ten pixels before the
  // rating starts.
  const int32_t width = InfoText(psr, true, x + 310.0f, y + 32.0f, KS_SpriteDrawParam::kAlignRight, kInfoWhite, layer);
  InfoText("PSR", true, x + 310.0f - float(width) - 10.0f, y + 32.0f, KS_SpriteDrawParam::kAlignRight, kInfoWhite, layer);
}

// The text takes the object's position and alpha, so moving or fading the object moves or fades
// the label.
void TeamBtlInfo_CBase::DrawExtraMatch() {
  const GAME_CETCObjParam& o = *currentObject;
  InfoText("Extra Match", true, o.position.x, o.position.y, KS_SpriteDrawParam::kAlignLeft, WithObjectAlpha(o.alpha),
           o.renderLayer);
}

// The root's backdrop goes out before its sprite, which would otherwise be covered. A member slot
// does the reverse, adding its details after the sprite and only when its extra word is 1.
void TeamBtlInfo_CBase::Draw() {
  switch (currentObject->kind) {
    case kRoot:
      DrawRoot();
      currentObject->DrawSprite();
      break;
    case kMemberSlot:
      currentObject->DrawSprite();
      if (currentObject->userInt[kExtraWord] == 1) DrawMemberDetails();
      break;
    case kExtraMatch:
      DrawExtraMatch();
      break;
    default:
      currentObject->DrawSprite();
      break;
  }
}
