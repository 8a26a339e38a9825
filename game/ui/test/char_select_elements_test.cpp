// The character select's panels, portrait effects and option elements against a controller
// set by hand, and the colour swatches built from hand-made palette packs: the numbers are
// the screen's own (cells, widths, frame counts, offsets), written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "game/framework/game_env.h"
#include "game/framework/text_effect.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/char_select_set.h"
#include "game/ui/char_select_swatches.h"
#include "game/ui/test/char_select_element_fixture.h"
#include "tools/kit/pac.h"

namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;

// Drives the character select's elements through their per-frame update and checks what they leave
// behind: quads, offsets, alpha, flags and children. State goes in through the controller c_,
// which a test changes between runs; the element under test is updated directly, by Run or by
// CharSelect_UpdateKind. Names that elements make children by must be loaded first, because the
// children live in the manager's pool and are reached through handles kept in the parent's
// userInt. The swatch test also builds palette packs in memory, and the last test feeds opcodes to
// the script set, which reads the manager's own controller instead of c_.
class CharSelectElementsTest : public CharSelectElementTest {
 protected:
  void SetUp() override {
    CharSelectElementTest::SetUp();
    // Set after the base SetUp, because that resets c_. With both slots assigned and each portrait
    // present, a test has to clear only what it wants missing.
    c_.assigned[0] = c_.assigned[1] = 1;
    std::fill(std::begin(c_.portraitPresent), std::end(c_.portraitPresent), 1u);
  }
  // A script whose entries carry the names the elements make children by.
  void LoadNames(const std::vector<std::string>& names) {
    kit::UiScript script;
    // MainAct has an empty body, so an object created from it does nothing by script, and a test
    // can turn it into the wanted element by writing its kind.
    script.entries.push_back({"MainAct", {}});
    for (const std::string& name : names) script.entries.push_back({name, {}});
    Load(script);
  }
  // Handle 0 means no child and gives null without a search.
  O* Live(uint32_t handle) { return handle ? manager->FindObjectByHandle(handle, 0) : nullptr; }
};

// Which highlight variant draws for two assigned slots, and where its one quad stands.
TEST_F(CharSelectElementsTest, HighlightVariantsByMatchAndHover) {
  // Different fighters draw variant 0; equal fighters draw variant 1, and on side 0 alone, so the
  // two sides do not draw it twice. A hovered button on slot 0 hides both of these, while variant
  // 2 is drawn in both of its rows, one of which has button 2 hovered.
  struct Case {
    int32_t fighter0, fighter1;
    uint32_t hover0, variant, side;
    bool drawn;
  } cases[] = {
      {3, 4, 0, 0, 0, true},  {3, 3, 0, 0, 0, false}, {3, 3, 0, 1, 0, true}, {3, 3, 0, 1, 1, false},
      {3, 4, 1, 0, 0, false}, {3, 3, 2, 1, 0, false}, {3, 3, 2, 2, 0, true}, {3, 4, 0, 2, 1, true},
  };
  for (const Case& k : cases) {
    c_.fighter[0] = k.fighter0;
    c_.fighter[1] = k.fighter1;
    c_.hoveredButton[0] = k.hover0;
    // A new element for each row, so a quad or a hidden flag from the row before cannot pass for
    // this row's result.
    O o = Element(charsel::kHighlight, k.side, k.variant);
    Run(o, 1);
    EXPECT_EQ(!Hidden(o), k.drawn) << k.fighter0 << "/" << k.fighter1 << " hover " << k.hover0 << " variant " << k.variant;
    EXPECT_EQ(o.quadCount, k.drawn ? 1u : 0u);
  }
  // Fighter 14's 256-pixel cell at (0, 512), placed round its portrait position; variant 2 above.
  c_.fighter[0] = 14;
  c_.portraitPositions[14] = {-68.0f, 64.0f};
  O o = Element(charsel::kHighlight, 0, 2);
  Run(o, 1);
  ASSERT_EQ(o.quadCount, 1u);
  EXPECT_TRUE(o.flags & O::kQuadsOnly);
  // points[0] is the quad's corner and points[1] its size: the cell is centred by taking half of
  // 256 from the position, giving (-196, -64).
  EXPECT_EQ(o.quads[0].points[0].x, -68.0f - 128.0f);
  EXPECT_EQ(o.quads[0].points[0].y, 64.0f - 128.0f);
  EXPECT_EQ(o.quads[0].points[1].x, 256.0f);
  EXPECT_EQ(o.quads[0].uvPoints[0].y, 512.0f);
  EXPECT_EQ(o.quads[0].priority, 10.0f);
  // The same element was drawn a frame ago, so this also checks that losing the portrait hides it
  // again and not just at its first frame.
  c_.portraitPresent[14] = 0;
  Run(o, 1);
  EXPECT_TRUE(Hidden(o)) << "no portrait, no highlight";
}

// One computer slot: the panels open to 0 and 350 (the human side wide), the strips stand in
// the middle of their panels, the info panels and the centre effect follow.
TEST_F(CharSelectElementsTest, OneComputerSlotWidensTheHumanSide) {
  LoadNames({"Select_26"});
  c_.slotState[0] = C::kSlotCpu;
  O* panels = Create("MainAct");
  panels->kind = charsel::kSidePanels;
  // The strip has to be a pooled object: it is never updated here, and its position changes
  // because the side panels' update moves it.
  O* strip = Create("MainAct");
  strip->kind = charsel::kPortraitStrip;
  strip->side = 1;
  // More frames than the slide needs, so the values below are the resting ones. The update is
  // called directly, without Run's alpha step and age count.
  for (int i = 0; i < 40; ++i) CharSelect_UpdateKind(*panels, c_);
  EXPECT_EQ(panels->userFloat[0], 0.0f);
  EXPECT_EQ(panels->userFloat[1], 350.0f);
  // Half of the 350 wide panel is 175, measured from the right edge at 1280, so the strip's centre
  // is at 1105.
  EXPECT_EQ(strip->position.x, 1280.0f - 175.0f);
  // The count is still 2 after 40 updates, so the children are made once and not per frame.
  EXPECT_EQ(panels->childCount, 2u) << "two Select_26 objects";
  c_.slotState[0] = C::kSlotChoosing;
  // With no computer slot both panels go back to 200, one opening from 0 and the other narrowing
  // from 350, within 20 frames.
  for (int i = 0; i < 20; ++i) CharSelect_UpdateKind(*panels, c_);
  EXPECT_EQ(panels->userFloat[0], 200.0f);
  EXPECT_EQ(panels->userFloat[1], 200.0f);

  // Now slot 1 is the computer's, so side 0 is the human side: its info panel and its mirrored
  // panel both show, while side 1's panel slides out by 200 and fades.
  c_.slotState[1] = C::kSlotCpu;
  O info0 = Element(charsel::kInfoPanel, 0), info1 = Element(charsel::kInfoPanel, 1),
    mirrored0 = Element(charsel::kInfoPanelMirrored, 0), centre = Element(charsel::kCentreEffect, 0);
  Run(info0, 30);
  Run(info1, 30);
  Run(mirrored0, 30);
  Run(centre, 30);
  EXPECT_EQ(info0.offset.x, 0.0f);
  EXPECT_FLOAT_EQ(info0.alpha, 1.0f);
  EXPECT_EQ(info1.offset.x, 200.0f);
  EXPECT_EQ(info1.alpha, 0.0f);
  EXPECT_EQ(mirrored0.offset.x, 0.0f);
  EXPECT_FLOAT_EQ(mirrored0.alpha, 1.0f);
  EXPECT_EQ(centre.offset.x, 150.0f);
  // With two human slots the mirrored panel goes away again and the plain one rests at -100
  // instead of 0.
  c_.slotState[1] = C::kSlotChoosing;
  Run(info0, 30);
  Run(mirrored0, 30);
  EXPECT_EQ(info0.offset.x, -100.0f);
  EXPECT_EQ(mirrored0.offset.x, 200.0f);
  EXPECT_EQ(mirrored0.alpha, 0.0f);
  c_.fighter[0] = C::kHidden;
  Run(info0, 1);
  EXPECT_TRUE(Hidden(info0)) << "a hidden fighter's info panel";
}

// The current strip drops in from 896 over ten frames, settles by frame 60 and shows a
// ghost until then; the one that stops being current fades and slides to -896.
TEST_F(CharSelectElementsTest, StripsDropInAndOut) {
  // userInt[0] says which of the side's two strips this is. The one equal to shownIndex is
  // current, and its fighter is shownFighter[side][that index].
  O current = Element(charsel::kPortraitStrip, 0, 0), other = Element(charsel::kPortraitStrip, 0, 1);
  c_.shownFighter[0][1] = 5;
  Run(current, 1);
  EXPECT_EQ(current.offset.y, 896.0f);
  EXPECT_EQ(current.quadCount, 1u) << "the ghost";
  // Run counts age after the update, so the sixth update sees frame 5: 896 - 5 * 87.6 = 458, with
  // an alpha velocity of 0.375.
  Run(current, 5);
  EXPECT_FLOAT_EQ(current.offset.y, 896.0f - 87.6f * 5);
  EXPECT_FLOAT_EQ(current.alphaVelocity, 5 * 0.075f);
  // The eleventh update sees frame 10: 896 - 876 leaves 20, the last stretch that the settling
  // phase removes.
  Run(current, 5);
  EXPECT_FLOAT_EQ(current.offset.y, 20.0f);
  // This makes 61 updates, the last of them at frame 60, where the ghost is gone and the offset is
  // exactly 0.
  Run(current, 50);
  EXPECT_EQ(current.quadCount, 0u);
  EXPECT_EQ(current.offset.y, 0.0f);
  EXPECT_EQ(current.alpha, 1.0f);
  // Changing the index swaps the roles. The other strip is run here for the first time, so its
  // frame 0 stands at the top of the drop with fighter 5's texture.
  c_.shownIndex[0] = 1;
  Run(current, 10);
  Run(other, 1);
  EXPECT_FLOAT_EQ(current.offset.y, -896.0f);
  EXPECT_EQ(current.alpha, 0.0f);
  EXPECT_EQ(other.offset.y, 896.0f);
  EXPECT_EQ(other.images.textureNo[0], 5u);
  c_.shownFighter[0][1] = C::kHidden;
  Run(other, 1);
  EXPECT_EQ(other.quadCount, 0u);
}

// A confirmed slot's current large portrait flashes for 60 frames, once per confirmation.
TEST_F(CharSelectElementsTest, TheLargePortraitFlashesOncePerConfirmation) {
  LoadNames({"SelectEffectMain"});
  O* portrait = Create("MainAct");
  portrait->kind = charsel::kLargePortrait;
  portrait->userInt[0] = 0;
  // Unlike Run, this neither steps alpha nor counts age, so the flash has to advance by a count of
  // its own.
  auto step = [&] { CharSelect_UpdateKind(*portrait, c_); };
  step();
  EXPECT_EQ(portrait->quadCount, 0u);
  c_.slotState[0] = C::kSlotConfirmed;
  step();
  ASSERT_EQ(portrait->quadCount, 1u);
  EXPECT_EQ(portrait->childCount, 1u) << "SelectEffectMain";
  const KS_ColorQuad& q = portrait->quads[0];
  // The top byte of the colour is its alpha: the flash starts fully transparent and is opaque by
  // frame 5.
  EXPECT_EQ(q.colour >> 24, 0u) << "frame 0";
  EXPECT_FLOAT_EQ(q.points[1].x, 800.0f * 1.006f);
  EXPECT_EQ(q.blend, 2);
  EXPECT_EQ(q.priority, -10.0f);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(portrait->quads[0].colour >> 24, 255u) << "frame 5";
  EXPECT_FLOAT_EQ(portrait->quads[0].points[1].x, 800.0f * 1.0303636f);
  // The left edge is minus half the scaled width, about -412 for a width of 824, so the flash
  // grows round the portrait's centre.
  EXPECT_FLOAT_EQ(portrait->quads[0].points[0].x, -400.0f * 1.0303636f);
  // One step for frame 0, five up to frame 5 and these 54 make 60, so this is the last frame with
  // a quad.
  for (int i = 0; i < 54; ++i) step();
  EXPECT_EQ(portrait->quadCount, 1u) << "frame 59";
  // The slot is still confirmed, yet neither the quad nor a second effect child appears: being
  // confirmed does not restart the flash by itself.
  step();
  EXPECT_EQ(portrait->quadCount, 0u) << "after 60 frames";
  EXPECT_EQ(portrait->childCount, 1u);
  // One update outside the confirmed state is enough to arm the flash again. The next confirmation
  // adds a second child, as the first still counts.
  c_.slotState[0] = C::kSlotChoosing;
  step();
  c_.slotState[0] = C::kSlotConfirmed;
  step();
  EXPECT_EQ(portrait->quadCount, 1u) << "re-armed";
  EXPECT_EQ(portrait->childCount, 2u);
}

// Browsing from colour 11 to 12 replaces the frame child; leaving the sub-step releases it.
TEST_F(CharSelectElementsTest, TheColourFrameFollowsTheRow) {
  LoadNames({"ColorSelectFrame1P", "ColorSelectFrame2P"});
  // The frame element stands outside the pool but its child is in it. userInt[0] holds the child's
  // handle, 0 when there is none.
  O frame = Element(charsel::kColourFrame, 1);
  Run(frame, 1);
  EXPECT_EQ(frame.userInt[0], 0u) << "no sub-step, no frame";
  c_.colourMode[1] = 1;
  c_.colour[1] = 11;
  Run(frame, 1);
  O* first = Live(frame.userInt[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->side, 1u);
  // Another frame with the same colour must keep the child, not make a new one.
  Run(frame, 1);
  EXPECT_EQ(Live(frame.userInt[0]), first);
  c_.colour[1] = 12;
  Run(frame, 1);
  O* second = Live(frame.userInt[0]);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The old child is released by clearing its switch 0, not by deleting it at once, so its pointer
  // can still be read here.
  EXPECT_EQ(first->switches[0], 0u);
  EXPECT_EQ(second->switches[0], 1u);
  c_.colourMode[1] = 0;
  Run(frame, 1);
  EXPECT_EQ(second->switches[0], 0u);
  EXPECT_EQ(frame.userInt[0], 0u);
}

// Swatch palettes: colour c of list c, palette i = pack i's colour c at its swatch indices.
// A palette pack holds eight palettes a colour (the battle reads colour c, sub-palette s at
// file 8c + s), so colour c is file 8c, not the sub-palettes between; a pack with 8c files
// or fewer gives its first.
TEST_F(CharSelectElementsTest, SwatchPalettesTakeEachPacksColoursAtItsIndices) {
  // Each entry tells where it came from: the pack number in bits 16 to 23, a file mark in bits 8
  // to 15 and its own index in the low byte. 0xFF0701C3 is thus pack 7, the file marked 1, entry
  // 195.
  auto palette = [](uint32_t base) {
    std::vector<uint32_t> colours(256);
    for (uint32_t i = 0; i < 256; ++i) colours[i] = 0xFF000000u | base | i;
    return kit::WriteHipPalette(colours);
  };
  kit::HipImage swatch;
  swatch.width = 128;
  swatch.height = 16;
  swatch.format = 1;
  swatch.palette = {0, 1, 2, 3};
  swatch.pixels.assign(128 * 16, 1);
  const kit::Bytes swatchPack = kit::WritePac({{"cs_swatch.hip", kit::WriteHip(swatch)}});
  // Sized once before the loop, so the buffers that the archives are opened over do not move while
  // later packs are written.
  std::vector<kit::Bytes> packs(kSwatchPalettePacks);
  VX_PacArchive archives[kSwatchPalettePacks];
  for (uint32_t i = 0; i < kSwatchPalettePacks; ++i) {
    std::vector<kit::PacEntry> files = {{"p0.hpal", palette(i << 16)}};
    // Pack 7 alone has nine files: the first unmarked, seven sub-palettes marked 0x200 and colour
    // 1's file marked 0x100. A 0x200 in a result would mean that a sub-palette was taken for a
    // colour.
    if (i == 7) {
      for (uint32_t sub = 1; sub < 8; ++sub) files.push_back({"sub.hpal", palette(i << 16 | 0x200)});
      files.push_back({"p8.hpal", palette(i << 16 | 0x100)});
    }
    packs[i] = kit::WritePac(files);
    archives[i] = VX_PacArchive(packs[i].data(), packs[i].size());
  }
  GAME_BuildColourSwatches(VX_PacArchive(swatchPack.data(), swatchPack.size()), archives);
  // The swatches keep copies: the screen frees the palette packs once they are built.
  for (kit::Bytes& pack : packs) std::fill(pack.begin(), pack.end(), uint8_t(0xCD));
  // Reads back the first four colours of one pack's palette in the list that belongs to a colour's
  // swatch image. A missing list or palette gives an empty vector, which fails the comparison
  // instead of reading through null.
  auto entries = [&](uint32_t colour, uint32_t pack) {
    char name[32];
    std::snprintf(name, sizeof name, "charpal%02u.hip", colour);
    uint32_t list = O::kNoList, texture = 0, paletteNo = 0;
    int32_t paletteList = -1;
    EXPECT_TRUE(manager->GetTextureInfo(name, &list, &texture, &paletteList, &paletteNo)) << name;
    auto* p = paletteList >= 0 ? static_cast<VX_CPalette_Custom*>(
                                     VX_TextureListTable::Get()->Get(uint32_t(paletteList))->GetTexture(pack))
                               : nullptr;
    std::vector<uint32_t> out;
    if (p)
      for (uint32_t k = 0; k < 4; ++k) out.push_back(p->GetEntry(k));
    return out;
  };
  // Entry 0 is 0 in each result checked here; the other three are the pack's colours at the
  // fighter's indices, which are 5, 8 and 18 for fighter 0.
  EXPECT_EQ(entries(0, 0), (std::vector<uint32_t>{0, 0xFF000005u, 0xFF000008u, 0xFF000012u}));
  EXPECT_EQ(entries(1, 7), (std::vector<uint32_t>{0, 0xFF070104u, 0xFF0701C3u, 0xFF0701B3u})) << "file 8, 4/195/179";
  // Colour 2 would be file 16, past the nine files, so the first file's colours come back without
  // a mark.
  EXPECT_EQ(entries(2, 7), (std::vector<uint32_t>{0, 0xFF070004u, 0xFF0700C3u, 0xFF0700B3u})) << "9 files: the first";
  EXPECT_EQ(entries(23, 7), (std::vector<uint32_t>{0, 0xFF070004u, 0xFF0700C3u, 0xFF0700B3u})) << "first file";
  EXPECT_EQ(entries(12, 19), (std::vector<uint32_t>{0, 0xFF130005u, 0xFF130009u, 0xFF13000Du}));
  uint32_t settings[3];
  GAME_SwatchIndices(16, settings);
  const GAME_CSystemSettings* env = GAME_GetCurrentSystemSettings();
  ASSERT_NE(env, nullptr);
  for (uint32_t k = 0; k < 3; ++k) {
    // An index has to fit a palette of 256 colours: a setting of -1 or 256 gives 0, while 255 is
    // kept.
    const int32_t value = env->PrimalPalette[1][k];
    EXPECT_EQ(settings[k], value >= 0 && value < 256 ? uint32_t(value) : 0u) << "fighter 16's from the settings";
  }

  // The swatch element: its palette is the slot's fighter's, 19 for fighter 11's
  // alternate version; a second-row colour the save refuses leaves it empty.
  O swatchElement = Element(charsel::kSwatch, 0);
  swatchElement.userByte[0] = 3;
  c_.fighter[0] = 6;
  Run(swatchElement, 1);
  ASSERT_EQ(swatchElement.quadCount, 1u);
  EXPECT_EQ(swatchElement.images.paletteNo[0], 6u);
  EXPECT_EQ(swatchElement.images.width[0], 128u);
  // The 128 by 16 image is centred on the element, so its corner is at (-64, -8).
  EXPECT_EQ(swatchElement.quads[0].points[0].x, -64.0f);
  EXPECT_EQ(swatchElement.quads[0].points[0].y, -8.0f);
  O alternate = Element(charsel::kSwatch, 0);
  c_.fighter[0] = 11;
  c_.alternate[0] = 1;
  Run(alternate, 1);
  EXPECT_EQ(alternate.images.paletteNo[0], 19u);
  O locked = Element(charsel::kSwatch, 0);
  // Colour 14 lies past the first twelve, so it depends on the save.
  c_.colour[0] = 14;
  Run(locked, 1);
  EXPECT_EQ(locked.quadCount, 0u);
}

// Sliding elements move by a fixed step per frame and stop exactly at their target: 128 for the
// alternate panel, 40 for the toggles. Side 0 leaves to the left and side 1 to the right.
TEST_F(CharSelectElementsTest, PanelsAndTogglesSlideByTheirFlags) {
  O alternatePanel = Element(charsel::kAlternatePanel, 1), toggleEasy = Element(charsel::kToggle, 0, 0),
    toggleAlternate = Element(charsel::kToggle, 1, 1), keySelect = Element(charsel::kKeySelectPanel, 0);
  Run(alternatePanel, 1);
  EXPECT_EQ(alternatePanel.offset.x, 800.0f);
  c_.alternate[1] = 1;
  Run(alternatePanel, 3);
  EXPECT_EQ(alternatePanel.offset.x, 800.0f - 3 * 128.0f);
  // Three steps of 128 left 416; ten more would overshoot by far, so the offset has to stop at 0.
  Run(alternatePanel, 10);
  EXPECT_EQ(alternatePanel.offset.x, 0.0f);
  Run(keySelect, 5);
  EXPECT_EQ(keySelect.offset.x, -640.0f);

  Run(toggleEasy, 20);
  EXPECT_EQ(toggleEasy.offset.x, 0.0f);
  EXPECT_EQ(toggleEasy.quads[0].uvPoints[0].y, 0.0f);
  c_.easy[0] = 1;
  Run(toggleEasy, 1);
  // The toggle's image has its off state at v 0 and its on state 64 pixels below, so switching
  // changes the texture row and not the position.
  EXPECT_EQ(toggleEasy.quads[0].uvPoints[0].y, 64.0f);
  EXPECT_EQ(toggleEasy.quads[0].points[1].x, 512.0f);
  c_.flags |= C::kNoEasy;
  Run(toggleEasy, 1);
  EXPECT_EQ(toggleEasy.offset.x, -40.0f);
  Run(toggleAlternate, 20);
  EXPECT_EQ(toggleAlternate.offset.x, 800.0f) << "alternates not offered";
  c_.flags |= C::kAlternates;
  // 800 pixels at 40 a frame take exactly these 20 frames; a slower step would leave the toggle
  // short of 0.
  Run(toggleAlternate, 20);
  EXPECT_EQ(toggleAlternate.offset.x, 0.0f);
  // A computer slot sends the toggle away even though alternates are still offered; after one
  // frame it is one step out.
  c_.slotState[1] = C::kSlotCpu;
  Run(toggleAlternate, 1);
  EXPECT_EQ(toggleAlternate.offset.x, 40.0f);
}

TEST_F(CharSelectElementsTest, ButtonMarksAndHoverBarsFollowTheHoveredButtons) {
  struct Case {
    // The shown value is a pair of bits: 1 when slot 0 hovers button 1, plus 2 when slot 1 does.
    // Hovering button 2 sets no bit, so {2, 1} shows value 2.
    uint32_t hover0, hover1, shownValue;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {2, 1, 2}};
  for (const Case& k : cases) {
    c_.hoveredButton[0] = k.hover0;
    c_.hoveredButton[1] = k.hover1;
    for (uint32_t value = 0; value < 4; ++value) {
      // Odd values use one mark kind and even values the other, so both kinds are held to the same
      // rule.
      O mark = Element(value % 2 ? charsel::kKeyConfigMark : charsel::kKeyConfigMarkB, 0, value);
      Run(mark, 1);
      EXPECT_EQ(!Hidden(mark), value == k.shownValue) << k.hover0 << "/" << k.hover1 << " value " << value;
    }
  }
  // Button 3 belongs to the alternate bar, so the easy bar of the same side must stay empty.
  c_.hoveredButton[1] = 3;
  O easyBar = Element(charsel::kHoverBar, 1, 0), alternateBar = Element(charsel::kHoverBar, 1, 1);
  Run(easyBar, 1);
  Run(alternateBar, 1);
  EXPECT_EQ(easyBar.quadCount, 0u);
  ASSERT_EQ(alternateBar.quadCount, 1u);
  EXPECT_EQ(alternateBar.quads[0].uvPoints[0].y, 64.0f);
  EXPECT_EQ(alternateBar.quads[0].points[0].x, -256.0f);
}

// A refused alternate shakes the notice for 48 frames in red, once per notice bit.
TEST_F(CharSelectElementsTest, TheAlternateNoticeShakesFor48Frames) {
  O notice = Element(charsel::kNoticeShake, 1);
  // The notice bits lie side by side, one per slot, so side 1's is the first shifted by one.
  c_.flags |= C::kAlternateNotice0 << 1;
  // This update takes the bit and starts the counter; the red and the shaking begin with the next
  // one. Clearing the bit is what keeps one refusal from shaking twice.
  Run(notice, 1);
  EXPECT_EQ(c_.flags & (C::kAlternateNotice0 << 1), 0u);
  EXPECT_EQ(notice.addColourFrom, 0u);
  // counter 48: m 0 -> a 0, q 0; counter 47: m 5 -> a 1, q 3 (0, -2); counter 44: m 2 -> a 2, q 2 (0, 4).
  Run(notice, 1);
  EXPECT_EQ(notice.offset.x, 0.0f);
  EXPECT_EQ(notice.addColourFrom, 0xFF0000u);
  Run(notice, 1);
  EXPECT_EQ(notice.offset.y, -2.0f);
  Run(notice, 3);
  EXPECT_EQ(notice.offset.y, 4.0f);
  // 1 + 1 + 3 + 43 makes 48 shaking frames, the last at counter 1. The frame after it has to clear
  // both the colour and the offset, or the notice would stay displaced.
  Run(notice, 43);
  EXPECT_EQ(notice.addColourFrom, 0xFF0000u) << "the 48th shaking frame";
  Run(notice, 1);
  EXPECT_EQ(notice.addColourFrom, 0u);
  EXPECT_EQ(notice.offset.x, 0.0f);
  EXPECT_EQ(notice.offset.y, 0.0f);
  EXPECT_FALSE(Hidden(notice));
  c_.alternateAvailable[1] = 1;
  c_.flags |= C::kAlternates;
  Run(notice, 1);
  // The expected value is asked of the controller, so the notice hides exactly when the controller
  // itself calls the alternate available.
  EXPECT_EQ(Hidden(notice), bool(c_.IsAlternateAvailable(1)));
}

// Both panels keep their children's handles in userInt and show the choice through the children's
// colour, alpha velocity and switches.
TEST_F(CharSelectElementsTest, CpuLevelAndControlTypePanelsShowTheChoice) {
  LoadNames({"CPULvSelect15_Base", "CPULvSelect15_Frame", "CPULvSelect15_Beginer", "CPULvSelect15_Easy",
             "CPULvSelect15_Normal", "CPULvSelect15_Hard", "CPULvSelect15_Hell", "KeySelect15_Center",
             "KeySelect15_Center_Add", "KeySelect15_Easy_Base", "KeySelect15_Easy", "KeySelect15_TypeA",
             "KeySelect15_TypeB", "KeySelect15_Arrow_R", "KeySelect15_Arrow_L"});
  O level = Element(charsel::kCpuLevelPanel, 1);
  c_.cpuLevel[1] = 3;
  c_.cpuLevelSelect[1] = 1;
  Run(level, 1);
  // Level 3's child is at userInt[5] and level 2's at userInt[4], so a level's handle is two
  // places past its number.
  O* hard = Live(level.userInt[5]);
  O* normal = Live(level.userInt[4]);
  ASSERT_TRUE(hard && normal);
  EXPECT_EQ(hard->alphaVelocity, 0.1f);
  EXPECT_EQ(normal->alphaVelocity, -0.1f);
  EXPECT_EQ(hard->switches[0], 0u);
  EXPECT_EQ(hard->colourFrom, 0xFFFFFFFFu) << "second switch still set";
  // Leaving the level choice keeps the level but clears the child's second switch and greys it.
  c_.cpuLevelSelect[1] = 0;
  Run(level, 1);
  EXPECT_EQ(hard->switches[1], 0u);
  EXPECT_EQ(hard->colourFrom, 0xFF707070u);

  O control = Element(charsel::kControlTypePanel, 0);
  c_.presetControlType[0] = 2;
  Run(control, 1);
  // The panel itself draws nothing; its children carry the picture.
  EXPECT_TRUE(Hidden(control));
  O* typeA = Live(control.userInt[4]);
  O* typeB = Live(control.userInt[5]);
  O* easyBase = Live(control.userInt[2]);
  O* easy = Live(control.userInt[3]);
  O* arrow = Live(control.userInt[6]);
  ASSERT_TRUE(typeA && typeB && easyBase && easy && arrow);
  EXPECT_EQ(typeA->colourFrom, 0xFF707070u);
  EXPECT_EQ(typeB->colourFrom, 0xFFFFFFFFu);
  EXPECT_TRUE(Hidden(*easy));
  EXPECT_FALSE(Hidden(*easyBase));
  EXPECT_TRUE(Hidden(*arrow));
  EXPECT_EQ(typeA->switches[1], 0u);
  EXPECT_EQ(typeB->switches[1], 1u) << "the current type waits for 20 frames";
  // The first update saw frame 0, so these 20 end at frame 20, when the chosen type's switch is
  // cleared as well.
  Run(control, 20);
  EXPECT_EQ(typeB->switches[1], 0u);
}

// The info watcher makes a "CharInfo" for each fighter chosen over, and none in the colour
// step; the info waits 60 frames, then appears, holds 12,000 frames, leaves and stops.
TEST_F(CharSelectElementsTest, CharacterInfoFollowsTheFighterAndRunsItsTextEffect) {
  LoadNames({"CharInfo"});
  O watcher = Element(charsel::kCharInfoWatcher, 1);
  Run(watcher, 1);
  O* info = Live(watcher.userInt[6]);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->kind, uint32_t(charsel::kCharInfo));
  EXPECT_EQ(info->side, 1u);
  EXPECT_EQ(int32_t(info->userInt[0]), -1);
  EXPECT_EQ(info->userInt[1], 60u);
  // The handle is kept and not the pointer, since the object may be gone when it is next asked
  // about.
  const uint32_t first = info->handle;
  Run(watcher, 1);
  EXPECT_EQ(watcher.userInt[6], first) << "same fighter, same info";
  c_.fighter[1] = 7;
  // A deleted object may still be found by its handle, marked as deleted, so either outcome counts
  // as gone.
  auto gone = [&](uint32_t handle) {
    const O* o = Live(handle);
    return !o || o->deleted;
  };
  Run(watcher, 1);
  EXPECT_TRUE(gone(first));
  ASSERT_NE(Live(watcher.userInt[6]), nullptr);
  c_.colourMode[1] = 1;
  const uint32_t second = watcher.userInt[6];
  Run(watcher, 1);
  EXPECT_TRUE(gone(second));
  EXPECT_EQ(watcher.userInt[6], 0u);

  // Starts in the state the watcher gives its child, -1 with a wait of 60, but outside the pool so
  // that Run can step it. userInt[0] is the phase: -1 waiting, 2 holding, 3 leaving, -2 stopped.
  O text = Element(charsel::kCharInfo, 0, uint32_t(-1));
  text.userInt[1] = 60;
  Run(text, 60);
  EXPECT_FALSE(text.flags & O::kTextEffect) << "frame 59";
  Run(text, 1);
  ASSERT_TRUE(text.flags & O::kTextEffect);
  const GAME_CTextEffect* effect = GAME_CTextEffect::IsRunning(&text.textEffect);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->layoutFlags, 0x20200u);
  EXPECT_EQ(effect->letterSpacing, -5);
  Run(text, 2);
  EXPECT_EQ(text.userInt[0], 2u) << "holding (the sample text is empty: no appear frames)";
  // The first hold frame has already run, so 11,998 more reach hold frame 11,999 and the next one
  // turns to leaving.
  Run(text, 11998);
  EXPECT_EQ(text.userInt[0], 2u) << "hold frame 11999";
  Run(text, 1);
  EXPECT_EQ(text.userInt[0], 3u) << "leaving";
  Run(text, 1);
  EXPECT_EQ(int32_t(text.userInt[0]), -2);
  EXPECT_FALSE(text.flags & O::kTextEffect);
}

// Opcodes 241 to 248 make their children only for present fighters (lock marks only for
// present but disabled ones, at priority offset -900).
TEST_F(CharSelectElementsTest, ConditionalChildrenFollowThePortraits) {
  LoadNames({"Mark"});
  O* owner = Create("MainAct");
  CharSelect_CBase set;
  // Children made by the opcodes are attached to this object, so its child count shows which
  // opcodes made one.
  set.currentObject = owner;
  auto run = [&](uint32_t opcode) {
    const uint32_t args[7] = {1, 10, 20, 0, 0, 0, 0};
    EXPECT_EQ(set.Execute(opcode, args), 1) << opcode;
  };
  // Execute takes no controller, so the portraits have to be set in the manager's; c_ has no
  // effect here.
  C& live = manager->charSelectController;
  live.Reset();
  live.portraitPresent[15] = 1;
  live.portraitPresent[16] = live.portraitEnabled[16] = 1;
  run(242);  // fighter 15 present
  run(243);  // fighter 16 present
  run(244);  // fighter 17 absent
  EXPECT_EQ(owner->childCount, 2u);
  run(246);  // 15 present, disabled
  run(247);  // 16 enabled
  run(248);  // 17 absent
  // Only 246 adds a child: fighter 16 is enabled and 17 absent, so neither gets a lock mark.
  EXPECT_EQ(owner->childCount, 3u);
  const uint32_t beyond[7] = {};
  // A return of 0 says that the opcode is not one the set handles, where 1 above says it was
  // carried out.
  EXPECT_EQ(set.Execute(278, beyond), 0);
  live.Reset();
}

}  // namespace
