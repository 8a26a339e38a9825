/*
 * Runs menus one front-end frame at a time against a real sound set-up whose packs are generated
 * in memory. SetUp fills the file slots and starts sound on the manual backend, and TearDown takes
 * the same global tables down again, since they outlive a single test. Each frame sets the keys,
 * runs the test's hook, updates the front end, then gathers the cues and the recorded commands.
 * The free functions turn those commands into text or sprite lists, which tests compare with
 * golden files.
 */
#include "Scene/Consumer/test/menu_harness_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_request.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "host/audio/sound_device.h"
#include "tools/kit/sound_pack.h"

namespace {

constexpr uint32_t kMenuSoundKind = 2;

// The slot is sized by Store first, and its buffer is fetched only after that succeeded, so the
// copy fits exactly. A failed assertion leaves this helper only; SetUp carries on.
void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

}  // namespace

void MenuHarness::SetUp() {
  FrontEndTest::SetUp();
  // A test before may have closed its windows with a menu left on the focus stack.
  GetUIInputState()->ResetUIState();
  Johchu();
  host::SelectAudioBackend(host::AudioBackend::Manual);
  VX_SoundStream::Get().StartManual();
  std::vector<kit::ToneEntry> cues;
  for (const char* cue : {"zmmse_00.wav", "zmmse_01.wav", "zmmse_02.wav", "zmmse_03.wav", "zmmse_04.wav", "zmmse_06.wav",
                          "zmmse_07.wav", "zmmse_08.wav", "chain_snap.wav", "electric_l.wav", "airdash_h.wav",
                          "airdash_m.wav"})
    cues.push_back({cue, 400, 500});
  PutSlot(3, kit::WriteSoundPack(cues, kit::SoundCodec::Wave, 1, 16000));
  PutSlot(8, kit::WriteSoundPack({{"sv_title", 400, 400}, {"ns042.wav", 400, 300}}, kit::SoundCodec::Wave, 1, 22050));
  PutSlot(4, kit::WriteSoundPack({{"bgm_a", 400, 200}}, kit::SoundCodec::Wave, 2, 44100));
  PutSlot(5, kit::WriteSoundPack({{"bgm_b", 400, 250}}, kit::SoundCodec::Wave, 2, 44100));
  ASSERT_EQ(GAME_InitSound(&soundTasks_, nullptr, nullptr), 1);
  keys = std::make_unique<ScriptedMenuKeys>(0);
  GetUIInputState()->ResetUIState();
  CMenuTextRecord::Init(GetHelpLine());
  CMenuTextRecord::Init(GetControlTipsLine());
  for (int32_t i = 0; i < 2; ++i) GetMessageWindow(i)->Init(i);
}

// The stream thread stops before the players and banks go, and the base fixture, set up first, is
// torn down last. Assigning a default routing keeps this test's channels out of the next one.
void MenuHarness::TearDown() {
  GetUIInputState()->ResetUIState();
  keys.reset();
  VX_SoundStream::Get().StopThread();
  VX_SoundPlayerTable::Get().Destroy();
  VX_SoundBankTable::Get().Clear();
  *GetSoundRouting() = GAME_CSoundRouting();
  GAME_GetFileSlotTable()->FreeAll();
  VXDX_CSoundDevice::Get().Release();
  FrontEndTest::TearDown();
}

// A cue counts on the frame its player is still waiting to start. The list is stopped once the
// names are read, so the same request is not gathered again next frame. Without a route nothing is
// read or stopped.
void MenuHarness::CollectCues() {
  uint32_t list = 0;
  if (!GetRoutedChannel(GetSoundRouting(), &list, kSoundOwnerSystem, kMenuSoundKind)) return;
  VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
  for (uint32_t i = 0; channel && i < channel->GetCount(); ++i) {
    VX_CSoundPlayer* player = channel->GetSound(i);
    if (player->GetState() == VX_CSoundPlayer::kStartRequested) cues_.push_back(player->GetName()->text);
  }
  VX_Sound::StopList(&list);
}

void MenuHarness::Frame(uint32_t mask) {
  keys->Hold(mask);
  // The hook is optional, and calling an empty std::function would throw.
  if (beforeFrontEnd) beforeFrontEnd();
  GetUIInputState()->UpdateFrontEnd();
  CollectCues();
  frameCommands = Take();
}

void MenuHarness::Frames(int n, uint32_t mask) {
  for (int i = 0; i < n; ++i) Frame(mask);
}

// Only one frame runs here. The release is set afterwards and is first seen by the next frame, so
// frameCommands still holds the pressed frame.
void MenuHarness::Press(uint32_t mask) {
  Frame(mask);
  keys->Hold(0);
}

std::vector<std::string> MenuHarness::TakeCues() {
  std::vector<std::string> out;
  out.swap(cues_);
  return out;
}

std::vector<std::string> RecordingMenu::Take() {
  std::vector<std::string> out;
  out.swap(calls);
  return out;
}

void RecordingMenu::Ring(const char* menuName, int32_t count, MenuWindowLayout* withLayout) {
  // The rows get their final size before Setup takes their address; growing the vector later could
  // move them away from the menu.
  rows.resize(size_t(count));
  Setup(menuName, rows.data(), count, nullptr, withLayout);
  // Adding count before the modulo keeps the upward link from going negative: with 5 rows, row 0
  // links up to 4 and row 4 links down to 0. Row 2 sits at 180.
  for (int32_t i = 0; i < count; ++i)
    rows[size_t(i)].Set(("ITEM" + std::to_string(i)).c_str(), 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink,
                        (i + count - 1) % count, (i + 1) % count, 100, 100 + 40 * i, 400, 36, nullptr, 0);
}

// Looking up a list that has no name adds an empty entry to images, which is why the map is not
// const.
std::string DumpCommands(const std::vector<RecordedCommand>& commands, std::map<uint32_t, std::string>& images) {
  std::ostringstream out;
  char line[200];
  for (const RecordedCommand& c : commands) {
    if (c.opcode == kCmdSprite) {
      const VX_SpritePayload& s = c.As<VX_SpritePayload>();
      std::snprintf(line, sizeof line, "sprite %s L%u %08x (%.1f,%.1f)-(%.1f,%.1f)\n", images[s.texture.list].c_str(),
                    s.layer, s.color0, s.corners[0].x, s.corners[0].y, s.corners[3].x, s.corners[3].y);
    } else if (c.opcode == kCmdPolygon) {
      const VX_PolygonPayload& p = c.As<VX_PolygonPayload>();
      const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof p);
      // The bounds start inside out so that the first vertex replaces all four; a polygon without
      // vertices prints them unchanged.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (uint32_t k = 0; k < p.vertexCount; ++k) {
        x0 = std::min(x0, v[k].x), y0 = std::min(y0, v[k].y), x1 = std::max(x1, v[k].x), y1 = std::max(y1, v[k].y);
      }
      // The colour is the last vertex's, and four vertices count as one quad, so 24 vertices print
      // q6.
      std::snprintf(line, sizeof line, "text L%u %08x q%u (%.1f,%.1f)-(%.1f,%.1f)\n", p.layer,
                    p.vertexCount ? v[p.vertexCount - 1].color : 0u, p.vertexCount / 4, x0, y0, x1, y1);
    } else if (c.opcode == kCmdRect) {
      VX_RectDrawParam r;
      std::memcpy(&r, c.payload.data(), sizeof r);
      std::snprintf(line, sizeof line, "rect L%u %08x (%.1f,%.1f)-(%.1f,%.1f)\n", r.layer, r.color, r.corner[0].x,
                    r.corner[0].y, r.corner[2].x, r.corner[2].y);
    } else {
      std::snprintf(line, sizeof line, "command %04x\n", c.opcode);
    }
    out << line;
  }
  return out.str();
}

// A writing run returns before the comparison, so it cannot fail on a difference. Binary mode on
// both sides keeps line ends identical across platforms. A file that cannot be opened reads as
// empty text.
void CompareGoldenStream(const std::string& path, const std::string& dump) {
  if (const char* write = std::getenv("KS_WRITE_EXPECTED"); write && std::string(write) == "1") {
    std::ofstream(path, std::ios::binary) << dump;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(dump, expected.str()) << path;
}

// Matching goes by image name, so sprites from several texture lists of one name are returned
// together, in command order.
std::vector<VX_SpritePayload> SpritesOfImage(const std::vector<RecordedCommand>& commands,
                                             std::map<uint32_t, std::string>& images, const std::string& image) {
  std::vector<VX_SpritePayload> out;
  for (const RecordedCommand& c : commands)
    if (c.opcode == kCmdSprite && images[c.As<VX_SpritePayload>().texture.list] == image)
      out.push_back(c.As<VX_SpritePayload>());
  return out;
}
