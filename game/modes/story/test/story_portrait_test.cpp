// Portraits: the layout file read from a hand-written image and from the kit's writer,
// the pack and instance limits, the choice of eye and mouth images (mirroring, blinks and
// the voice's lip bytes), the painting order in the composite texture, the afterimages'
// recorded sprites, a malformed pack, and the portrait commands of a story script.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/test/composite_list_generator.h"
#include "game/modes/story/speaker_codes.h"
#include "game/modes/story/story_script.h"
#include "tools/kit/avatar_layout.h"
#include "tools/kit/event_script.h"
#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/lip_file.h"
#include "tools/kit/pac.h"

namespace {

kit::Bytes Image(uint32_t w, uint32_t h, std::vector<uint32_t> pixels) {
  kit::HipImage image;
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  return kit::WriteHip(image);
}
kit::Bytes Solid(uint32_t w, uint32_t h, uint32_t argb) {
  return Image(w, h, std::vector<uint32_t>(size_t(w) * h, argb));
}

// A layout file written word by word from the format's tables: two bases, "suit" with
// one expression, one face of two masks and option count -1, and "coat" with one option.
kit::Bytes HandWrittenLayout() {
  // The zero fill matters: it ends each string, since the text helper copies no terminator, and it
  // supplies the empty name at pool offset 96.
  kit::Bytes f(1024, 0);
  auto u32 = [&f](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto f32 = [&f](size_t at, float v) { std::memcpy(&f[at], &v, 4); };
  auto text = [&f](size_t at, const char* s) { std::memcpy(&f[at], s, std::strlen(s)); };
  // Each table starts where the room for the one before it ends: two bases of 28 bytes take 104 to
  // 160, and room for two rows each of 16, 20, 56, 16 and 12 bytes leads to the pool at 400. Only
  // one expression, face-part and option row is filled.
  const size_t count = 100, bases = 104, expressions = 160, faceParts = 192, faces = 232, masks = 344, options = 376,
               pool = 400;
  // The header keeps these offsets in slots eight bytes apart. Only the low four bytes are
  // written, the upper four stay zero.
  for (auto [at, v] : {std::pair<size_t, size_t>{32, count}, {40, bases}, {48, expressions}, {56, faceParts},
                       {64, faces}, {72, masks}, {80, options}, {88, pool}})
    u32(at, uint32_t(v));
  u32(count, 2);
  // Pool: names at 16-byte steps, patterns at 64-byte steps.
  const char* names[] = {"suit", "calm", "suit_calm", "face", "eye", "mouth", "", "open", "shut", "coat", "hat"};
  // Name i begins at pool offset 16 * i, so "open" is 112, "coat" 144 and "hat" 160. The tables
  // below refer to names by these offsets.
  for (size_t i = 0; i < 11; ++i) text(pool + 16 * i, names[i]);
  text(pool + 176, "0100");
  text(pool + 240, "010");
  // Bases: suit (expression 0, 1; face 0, 1; options none), coat (expression 0, 1; face 1, 1; option 0, 1).
  const uint32_t suit[7] = {0, 0, 1, 0, 1, 0, 0xFFFFFFFF}, coat[7] = {144, 0, 1, 1, 1, 0, 1};
  // A base is seven words: the name offset, then a first row and a count each for expressions,
  // faces and options. The second base follows 28 bytes after the first.
  for (size_t w = 0; w < 7; ++w) u32(bases + 4 * w, suit[w]), u32(bases + 28 + 4 * w, coat[w]);
  // Expression "calm" of base image "suit_calm", face-part row 0 (its one face); both bases share it.
  u32(expressions, 16), u32(expressions + 4, 32), u32(expressions + 8, 0), u32(expressions + 12, 1);
  // The five names stand in the order face, eye, third, mouth, extra. Offset 96 is the empty
  // string, so the third and extra parts have no image.
  const uint32_t parts[5] = {48, 64, 96, 80, 96};
  for (size_t k = 0; k < 5; ++k) u32(faceParts + 4 * k, parts[k]);
  // Faces 0 and 1: patterns, ten positions 1..10, masks 0..1 and 1..1.
  for (size_t face = 0; face < 2; ++face) {
    // A face row is 56 bytes: two pattern offsets, ten floats, then the first mask row and the
    // mask count at bytes 48 and 52.
    const size_t at = faces + 56 * face;
    u32(at, 176), u32(at + 4, 240);
    for (size_t k = 0; k < 10; ++k) f32(at + 8 + 4 * k, float(k + 1));
    // Face 0 takes mask rows 0 and 1, face 1 only row 1. The coat's single mask is therefore
    // "shut".
    u32(at + 48, uint32_t(face)), u32(at + 52, face == 0 ? 2 : 1);
  }
  // Masks: "open" eye 2, third -1, mouth 1; "shut" eye -1, third 3, mouth 0x105 (low byte 5).
  const uint32_t maskWords[8] = {112, 2, 0xFFFFFFFF, 1, 128, 0xFFFFFFFF, 3, 0x105};
  for (size_t k = 0; k < 8; ++k) u32(masks + 4 * k, maskWords[k]);
  u32(options, 160), f32(options + 4, 5.0f), f32(options + 8, 6.0f);
  return f;
}

// Describes the same two bases as the hand-written file, through the kit's writer, so one set of
// expectations can check both. The flag after the faces tells whether a base has options: false
// for "suit" must come back as option count -1.
kit::Bytes KitLayout() {
  kit::AvatarLayoutFace face;
  face.blink = "0100";
  face.lip = "010";
  for (int k = 0; k < 10; ++k) face.positions[k] = float(k + 1);
  face.masks = {{"open", 2, -1, 1}, {"shut", -1, 3, 0x105}};
  // The copy keeps the patterns and positions; just the mask list differs between the two faces.
  kit::AvatarLayoutFace coatFace = face;
  coatFace.masks = {{"shut", -1, 3, 0x105}};
  const kit::AvatarLayoutExpression calm{"calm", "suit_calm", {{"face", "eye", "", "mouth", ""}}};
  return kit::WriteAvatarLayout(
      {{"suit", {calm}, {face}, false, {}}, {"coat", {calm}, {coatFace}, true, {{"hat", 5, 6}}}});
}

// Running the same checks on both files ties the kit's writer to the format: a mistake shared by
// writer and parser would still fail on the file written by hand.
TEST(AvatarLayoutFile, AHandWrittenFileAndTheKitsParseAlike) {
  for (const kit::Bytes& file : {HandWrittenLayout(), KitLayout()}) {
    AvatarLayout layout;
    ASSERT_EQ(ParseAvatarLayout(file.data(), file.size(), &layout), 1);
    ASSERT_EQ(layout.bases.size(), 2u);
    const AvatarBase& suit = layout.bases[0];
    EXPECT_STREQ(suit.name.text, "suit");
    EXPECT_EQ(suit.optionCount, -1) << "option count -1: no options";
    EXPECT_TRUE(suit.options.empty());
    ASSERT_EQ(suit.expressions.size(), 1u);
    EXPECT_STREQ(suit.expressions[0].baseImage.text, "suit_calm");
    ASSERT_EQ(suit.expressions[0].faceParts.size(), 1u);
    EXPECT_STREQ(suit.expressions[0].faceParts[0].names[AvatarFaceParts::kMouth].text, "mouth");
    EXPECT_TRUE(suit.expressions[0].faceParts[0].names[AvatarFaceParts::kThird].Empty());
    ASSERT_EQ(suit.faces.size(), 1u);
    EXPECT_STREQ(suit.faces[0].blink, "0100");
    EXPECT_STREQ(suit.faces[0].lip, "010");
    EXPECT_EQ(suit.faces[0].positions[6], 7.0f);
    ASSERT_EQ(suit.faces[0].masks.size(), 2u);
    EXPECT_EQ(suit.faces[0].masks[1].eyeSet, -1);
    // The parser hands the mouth word over whole, without cutting it to its low byte.
    EXPECT_EQ(suit.faces[0].masks[1].mouthSet, 0x105);
    const AvatarBase& coat = layout.bases[1];
    ASSERT_EQ(coat.options.size(), 1u);
    EXPECT_STREQ(coat.options[0].name.text, "hat");
    EXPECT_EQ(coat.options[0].y, 6.0f);
    // Mask indices in a parsed face are its own: entry 0 here came from row 1 of the file's mask
    // table.
    EXPECT_STREQ(coat.faces[0].masks[0].name, "shut");
  }
}

// One layout object serves all the calls, so the empty base list after each refusal also shows
// that nothing half-read stays in it.
TEST(AvatarLayoutFile, MalformedFilesAreRefusedWhole) {
  const kit::Bytes good = HandWrittenLayout();
  AvatarLayout layout;
  EXPECT_EQ(ParseAvatarLayout(nullptr, 0, &layout), 0);
  EXPECT_EQ(ParseAvatarLayout(good.data(), good.size(), nullptr), 0);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // Each case spoils one word of a valid 1024-byte file. 40 bases would need bytes up to 104 + 40
  // * 28 = 1224, and 0xFFFFFFFE is a count of -2, unlike the -1 allowed for options. The name
  // offset 0xFFFFFFF0 added to 400 wraps in 32 bits to 384, inside the file, so a wrapped sum must
  // not pass for a valid place.
  for (const Case& c : {Case{"base count", 100, 40}, Case{"pool offset", 88, 5000}, Case{"expression count", 112, 99},
                        Case{"negative face count", 120, 0xFFFFFFFE}, Case{"mask row", 280, 1000000},
                        Case{"name offset", 104, 0xFFFFFFF0}, Case{"count offset", 32, 2000}}) {
    kit::Bytes bad = good;
    std::memcpy(&bad[c.at], &c.value, 4);
    // Starts null so that the check below proves the parser gave a reason for this very case.
    const char* why = nullptr;
    EXPECT_EQ(ParseAvatarLayout(bad.data(), bad.size(), &layout, &why), 0) << c.what;
    EXPECT_TRUE(layout.bases.empty()) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
  }
  kit::Bytes unterminated = good;
  // The 26 letters fill the 16-byte slot of "suit" and run on into the slot of "calm", ending at
  // the zero in byte 426. The file still parses, with the name cut to fit.
  std::memcpy(&unterminated[400], "abcdefghijklmnopqrstuvwxyz", 26);
  ASSERT_EQ(ParseAvatarLayout(unterminated.data(), unterminated.size(), &layout), 1);
  EXPECT_STREQ(layout.bases[0].name.text, "abcdefghijklmno") << "names keep at most 15 characters";
  // The tables end at 400 and survive whole, but only 20 bytes of the pool remain, and names such
  // as "suit_calm" at 432 lie beyond the cut.
  const kit::Bytes cut(good.begin(), good.begin() + 420);
  EXPECT_EQ(ParseAvatarLayout(cut.data(), cut.size(), &layout), 0) << "a pool past the end";
}

// Portraits over a device-less generator; packs registered for "vs" (alternates "pk",
// "dv", "kd") and more.
class Portraits : public ::testing::Test {
 protected:
  // The error log is emptied first because one test counts the reports in it. The generator is
  // swapped before anything is created, so that textures come from the device-less one.
  void SetUp() override {
    VX_ResetErrorLog();
    previous = GAME_GetClassGenerator();
    GAME_SetClassGenerator(&generator);
    VX_TextureListTable::Get()->Create(64);
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->ResetCamera();
    avatars = Adv_CAvatarInfo::GetInstance();
    // The order counts: the first alternate speaks through face 1 and the second through face 0.
    const char* alternates[] = {"pk", "dv", "kd"};
    avatars->AddPack("vs", "vs", alternates, 3);
  }
  // The generator is a member of the fixture, so the global pointer must go back to the previous
  // one before the fixture is destroyed.
  void TearDown() override {
    engine.StopAll();
    story->EndScene();
    story->Close();
    avatars->Reset();
    VX_TextureListTable::Get()->Create(64);
    GAME_SetClassGenerator(previous);
  }
  // A pack whose base "b" has expression "x" (base image "base") and two faces.
  static kit::Bytes Pack(const std::vector<kit::PacEntry>& images, const std::string& blink = "01",
                         const std::string& lip = "12") {
    kit::AvatarLayoutFace face;
    face.blink = blink;
    face.lip = lip;
    // Five x, y pairs in the order of the part names: face at (0, 0), eyes at (1, 1), third at (2,
    // 2), mouth at (0, 0), extra at (3, 0).
    const float positions[10] = {0, 0, 1, 1, 2, 2, 0, 0, 3, 0};
    std::memcpy(face.positions, positions, sizeof positions);
    // A mask holds an eye set, a third set and a mouth set, where -1 shows no such part. Scripts
    // pick masks by name and the instance keeps the index, so "shut" is 1.
    face.masks = {{"m", 0, -1, 0}, {"shut", 1, 2, 0}, {"none", -1, -1, -1}};
    const kit::AvatarLayoutExpression x{
        "x", "base", {{"face", "eye", "third", "mouth", "extra"}, {"face", "eye", "", "mouth", ""}}};
    // Both faces are equal copies, so a difference between them in a test comes from what was
    // addressed to each.
    const kit::AvatarLayoutBase b{"b", {x}, {face, face}, true, {{"opt", 3, 3}}};
    kit::JonFile box;
    kit::JonChunk chunk;
    chunk.source = {0, 0, 4, 4};
    chunk.dest = {-2, -2, 4, 4};
    box.chunks = {chunk};
    return kit::WriteAvatarPack(kit::WriteAvatarLayout({b}), {{"base.jonbin", kit::WriteJonbin(box)}}, images);
  }
  void Load(const kit::Bytes& pack, const char* base = "b", const char* expression = "x") {
    // Callers pass a temporary, so the copy in the fixture keeps the pack's bytes alive after Load
    // returns.
    bytes = pack;
    avatars->CreateInstances();
    // Pack 0 is "vs", the one SetUp registered first after the previous test's Reset.
    ASSERT_EQ(avatars->LoadPack(0, bytes.data(), bytes.size()), 1);
    ASSERT_EQ(avatars->CreateAvatar("vs"), 1);
    instance = avatars->FindAvatar("vs");
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->SetBase(base, expression), 1);
  }
  // The buffer starts at zero and the texture fills it only when the portrait has changed since
  // the last decode. An all-zero result therefore means that nothing was painted.
  std::vector<uint32_t> Decode() {
    std::vector<uint32_t> pixels(16, 0);
    VX_CTexture* texture = VX_TextureListTable::Get()->Get(instance->textureList)->GetTexture(0);
    texture->Decode(pixels.data(), 4, 4, 16, 0);
    return pixels;
  }
  // Wraps the commands in one event and steps it until it ends, ten frames at most, so that an
  // event that never ends cannot hang the test. The compiled script is kept in the fixture because
  // the engine steps it after attaching.
  void Run(const std::string& source) {
    std::string error;
    ASSERT_TRUE(kit::CompileEventScript("mainhead\n" + source + "mainend\n", kit::EventSet::kStory, &script, &error))
        << error;
    ASSERT_EQ(engine.AttachScript(script.data(), script.size()), 1);
    GAME_CEventSlot* slot = engine.GetEvent(engine.StartEvent("mainhead", 1));
    for (int frame = 0; frame < 10 && !slot->ended; ++frame) engine.StepAll();
  }

  CompositeListGenerator generator;
  GAME_CClassGenerator* previous = nullptr;
  GAME_CAdvModeInfo* story = nullptr;
  Adv_CAvatarInfo* avatars = nullptr;
  AvatarInstance* instance = nullptr;
  kit::Bytes bytes, script;
  GAME_CStoryScript engine;
};

// Registered packs and shown portraits have separate limits: a portrait needs a pack of its
// speaker, a free instance, and no portrait of the same speaker already shown.
TEST_F(Portraits, LimitsOfPacksAndInstances) {
  for (const char* code : {"pk", "dv", "kd", "im"}) avatars->AddPack(code, code, nullptr, 0);
  avatars->CreateInstances();
  for (const char* code : {"vs", "pk", "dv", "kd"}) EXPECT_EQ(avatars->CreateAvatar(code), 1) << code;
  EXPECT_EQ(avatars->CreateAvatar("im"), 0) << "a fifth portrait while four are shown";
  EXPECT_EQ(avatars->DeleteAvatar("kd"), 1);
  // An instance is free again after the deletion, so it is the duplicate that is refused and not
  // the number.
  EXPECT_EQ(avatars->CreateAvatar("pk"), 0) << "the same speaker twice";
  EXPECT_EQ(avatars->CreateAvatar("im"), 1);
  EXPECT_EQ(avatars->CreateAvatar("zz"), 0) << "no pack of that speaker";
  while (avatars->packCount < Adv_CAvatarInfo::kPacks) avatars->AddPack("more", "gb", nullptr, 0);
  // The loop above registered one code over and over, so a repeated code is accepted and only the
  // full table refuses.
  EXPECT_EQ(avatars->AddPack("sixteenth", "gb", nullptr, 0), 0);
  // The 7 is a marker: reading -1 afterwards proves that the lookup wrote the value. "dv" has its
  // own portrait and is also an alternate of "vs", so both matches were possible.
  int32_t alternate = 7;
  EXPECT_EQ(avatars->FindAvatar("dv", &alternate), avatars->FindAvatar("dv")) << "a main speaker wins";
  EXPECT_EQ(alternate, -1);
}

// Image names end in three digits: the eye set, the blink pattern's digit and 1 for mirrored. When
// the exact image is absent, the mirrored one without the blink is tried before the blink one
// without mirroring.
TEST_F(Portraits, MirroredEyesFallBackToTheUnmirroredAndBlinkImages) {
  // Present: eye000, eye001 (mirrored), eye010 (blink); absent: eye011.
  Load(Pack({{"base.hip", Solid(4, 4, 0xFF000000)}, {"eye000.hip", Solid(1, 1, 1)}, {"eye001.hip", Solid(1, 1, 2)},
             {"eye010.hip", Solid(1, 1, 3)}, {"mouth000.hip", Solid(1, 1, 4)}}));
  // Reads the chosen part index afresh on each call; -1 means no image.
  auto eyes = [&] { return instance->faces[0].parts[AvatarFaceBlock::kEyes]; };
  instance->Compose();
  EXPECT_EQ(eyes(), instance->FindPart(0, "eye000.hip"));
  instance->reverse = 1;
  instance->Compose();
  EXPECT_EQ(eyes(), instance->FindPart(0, "eye001.hip")) << "mirrored: the image ending in 1";
  instance->faces[0].blinkFrame = 0;  // the next step shows pattern digit 1
  instance->Compose();
  EXPECT_EQ(instance->faces[0].blinkFrame, 1);
  EXPECT_EQ(eyes(), instance->FindPart(0, "eye001.hip")) << "eye011 is absent: eye 0 0 1 comes before eye 0 1 0";
  instance->reverse = 0;
  // Each Compose moves the blink one step on, so the frame is set back to 0 to reach digit 1 of
  // the pattern "01" again.
  instance->faces[0].blinkFrame = 0;
  instance->Compose();
  EXPECT_EQ(eyes(), instance->FindPart(0, "eye010.hip"));
  // Frame 1 was the last of the two digits, so this step ends the blink.
  instance->Compose();
  EXPECT_EQ(instance->faces[0].blinkFrame, -1) << "past the pattern's end the eyes are idle";
  EXPECT_EQ(eyes(), instance->FindPart(0, "eye000.hip"));
  ASSERT_EQ(instance->SetMask("none", 0), 1);
  instance->Compose();
  EXPECT_EQ(eyes(), -1) << "eye set -1 shows no eye";
  EXPECT_EQ(instance->faces[0].parts[AvatarFaceBlock::kMouth], -1);
}

// A non-zero lip byte starts the face's own lip pattern, here "12", whose digits pick the middle
// digit of the mouth image. Once started the pattern runs to its end: the 0 at voice frame 3 does
// not stop it.
TEST_F(Portraits, TheMouthFollowsTheLipBytesOfTheSpeakersVoice) {
  Load(Pack({{"base.hip", Solid(4, 4, 0xFF000000)}, {"mouth000.hip", Solid(1, 1, 1)}, {"mouth010.hip", Solid(1, 1, 2)},
             {"mouth020.hip", Solid(1, 1, 3)}}));
  const kit::Bytes lips = kit::WritePac({{"line.lip", kit::WriteLip({0, 0, 1, 0})}});
  ASSERT_EQ(story->LoadLipPack(lips.data(), lips.size()), 1u);
  // Speaker and lip file go into the same voice slot, since the portrait has to match its own
  // speaker to the lip bytes.
  story->voiceSpeaker[1] = GetSpeakerIndex("vs");
  story->voiceLip[1] = story->FindLipIndex("line.lip");
  auto mouth = [&] { return instance->faces[0].parts[AvatarFaceBlock::kMouth]; };
  std::vector<int32_t> frames, parts;
  // The voice frame is set by hand, with one Compose for each. Frames 4 and 5 lie past the four
  // lip bytes and must leave the mouth at rest.
  for (uint32_t voiceFrame = 0; voiceFrame < 6; ++voiceFrame) {
    story->message.voiceFrame = voiceFrame;
    instance->Compose();
    frames.push_back(instance->faces[0].lipFrame);
    parts.push_back(mouth());
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{-1, -1, 0, 1, -1, -1})) << "lip byte 1 at voice frame 2 starts the mouth";
  const int32_t m1 = instance->FindPart(0, "mouth010.hip"), m2 = instance->FindPart(0, "mouth020.hip"),
                m0 = instance->FindPart(0, "mouth000.hip");
  EXPECT_EQ(parts, (std::vector<int32_t>{m0, m0, m1, m2, m0, m0}));
  EXPECT_EQ(instance->faces[1].lipFrame, -1) << "face 1 speaks for the alternate \"pk\"";
}

// Compose only picks the parts; the painting happens in Decode. A copied part replaces what is
// below it even where it is clear, while a blended one mixes with it.
TEST_F(Portraits, BaseIsCopiedThenFaceCopiedThenMouthEyesAndOverlaysBlended) {
  // Base red; face green with a clear top-left pixel; a half-clear blue mouth over the
  // face's top row; a white eye at (1, 1); a black option at (3, 3).
  Load(Pack({{"base.hip", Solid(4, 4, 0xFFFF0000)},
             {"face.hip", Image(2, 2, {0x00000000, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00})},
             {"mouth000.hip", Solid(2, 1, 0x800000FF)},
             {"eye000.hip", Solid(1, 1, 0xFFFFFFFF)},
             {"opt.hip", Solid(1, 1, 0xFF000000)}}));
  instance->Compose();
  EXPECT_EQ(instance->box, 0) << "the box file named after the base image";
  std::vector<uint32_t> px = Decode();
  // Had the clear face pixel been blended, the red base would show here. Copied, it leaves
  // nothing, and the half-clear blue mouth over it gives blue and alpha 0x80.
  EXPECT_EQ(px[0], 0x80000080u) << "face copied (clear), mouth blended over it";
  EXPECT_EQ(px[1] >> 24, 0xFFu);
  EXPECT_NEAR(int(px[1] & 0xFF), 128, 1) << "mouth blended over the face's green";
  EXPECT_NEAR(int((px[1] >> 8) & 0xFF), 127, 1);
  // Pixels are stored in rows of four, so (1, 1) is 1 * 4 + 1 = 5 and (3, 3) is 15.
  EXPECT_EQ(px[5], 0xFFFFFFFFu) << "the eye painted after the mouth";
  EXPECT_EQ(px[15], 0xFFFF0000u) << "the base copied where no part lies";
  EXPECT_TRUE(Decode() == std::vector<uint32_t>(16, 0)) << "nothing changed: nothing painted";
  ASSERT_EQ(instance->SetAddOption("opt", 0, 1), 1);
  EXPECT_EQ(instance->SetAddOption("opt", 0, 1), 0) << "a face has one option";
  instance->Compose();
  px = Decode();
  EXPECT_EQ(px[15], 0xFF000000u) << "the option over the repainted base";
  // "NoName" with a last argument of 0 takes the face's option away. A second call finds none and
  // returns 0.
  EXPECT_EQ(instance->SetAddOption("NoName", 0, 0), 1);
  EXPECT_EQ(instance->SetAddOption("NoName", 0, 0), 0);
}

// Three ghosts trail the portrait, ten steps apart in a cycle of 30. Each grows by up to a fifth
// and fades out as it ages.
TEST_F(Portraits, AfterimagesRepeatATenStepCycle) {
  Load(Pack({{"base.hip", Solid(4, 4, 0xFFFF0000)}}));
  instance->transform.move[AdvTransform::kPosition].current.z = -10.0f;  // 100 units before the camera: scale 1
  instance->avatarFlags = AvatarInstance::kAfterimage;
  instance->depthOffset = 0.5f;
  // Nine steps put the ghosts at ages 9, 19 and 29, the last step before the cycle starts over and
  // the point where growth and fading are greatest.
  for (int i = 0; i < 9; ++i) instance->Compose();
  ASSERT_EQ(instance->transformSteps % 10, 9u);
  instance->box = -1;  // one quad of the whole texture
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_RenderCommandBuffer::Get()->Reset();
  instance->Draw();
  std::vector<VX_SpritePayload> sprites;
  VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
  for (uint32_t at = 0; at < buffer->Used();) {
    const VX_RenderCommand* c = nullptr;
    buffer->GetCommand(at, &c);
    // Commands vary in length, so each one's own size leads to the next.
    at += c->size;
    VX_SpritePayload p;
    std::memcpy(&p, c->Payload(), sizeof p);
    if (c->opcode == kCmdSprite) sprites.push_back(p);
  }
  ASSERT_EQ(sprites.size(), 4u) << "the portrait and three ghosts";
  // Age 9 gives 1 + 0.2 * 9 / 30 = 1.06 and alpha 255 * 0.7 = 178.5; age 29 gives about 1.193 and
  // 8.5. Entry 0 is the portrait itself, unscaled and opaque.
  const float grow[4] = {1.0f, 1.0f + 0.2f * 9 / 30, 1.0f + 0.2f * 19 / 30, 1.0f + 0.2f * 29 / 30};
  const float alpha[4] = {255, 255 * (1 - 9.0f / 30), 255 * (1 - 19.0f / 30), 255 * (1 - 29.0f / 30)};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(sprites[c].layer, 17u);
    EXPECT_EQ(sprites[c].blendMode, c == 0 ? 1u : 2u) << c;
    // The ghosts lie a quarter unit apart, and the instance's own offset is added to all four:
    // -9.5, -9.25, -9.0, -8.75.
    EXPECT_NEAR(sprites[c].depth, -10.0f + c / 4.0f + 0.5f, 1e-4) << c;
    EXPECT_NEAR(sprites[c].corners[1].x - sprites[c].corners[0].x, 1024.0f * grow[c], 0.05f) << c;
    EXPECT_NEAR(float(sprites[c].color0 >> 24), alpha[c], 1.0f) << c;
    EXPECT_NEAR(sprites[c].corners[0].x + sprites[c].corners[1].x, 2 * 640.0f, 0.05f) << "centred on x 640";
  }
  instance->reverse = 1;
  buffer->Reset();
  // Without the afterimage flag the portrait's sprite is the first command, so it can be read at
  // offset 0.
  instance->avatarFlags = 0;
  instance->Draw();
  VX_SpritePayload mirrored;
  const VX_RenderCommand* c = nullptr;
  buffer->GetCommand(0, &c);
  std::memcpy(&mirrored, c->Payload(), sizeof mirrored);
  EXPECT_GT(mirrored.corners[0].x, mirrored.corners[1].x) << "a mirrored portrait's x scale is negated";
}

TEST_F(Portraits, TheKitsSamplePortraitComposesEveryPart) {
  Load(kit::SampleAvatarPack("vs", 0x3050A0), "normal", "smile");
  // This pack has no base "b". The refusal must leave the base set by Load in place, which the
  // image check below confirms.
  EXPECT_EQ(instance->SetBase("b", "x"), 0);
  ASSERT_EQ(instance->SetAddOption("vs_sweat", 0, 1), 1);
  instance->Compose();
  EXPECT_EQ(instance->baseImage, instance->FindPart(0, "vs_smile.hip"));
  EXPECT_EQ(instance->box, -1) << "only the normal base has a box file";
  const AvatarFaceBlock& face = instance->faces[0];
  EXPECT_EQ(face.parts[AvatarFaceBlock::kFace], instance->FindPart(0, "vs_face.hip"));
  EXPECT_EQ(face.parts[AvatarFaceBlock::kEyes], instance->FindPart(0, "vs_eye000.hip"));
  EXPECT_EQ(face.parts[AvatarFaceBlock::kMouth], instance->FindPart(0, "vs_mouth000.hip"));
  EXPECT_EQ(face.parts[AvatarFaceBlock::kOption], instance->FindPart(0, "vs_sweat.hip"));
  // The mask "close" switches to eye set 1, the first digit in "vs_eye100".
  ASSERT_EQ(instance->SetMask("close", 0), 1);
  instance->Compose();
  EXPECT_EQ(instance->faces[0].parts[AvatarFaceBlock::kEyes], instance->FindPart(0, "vs_eye100.hip"));
  // The comparison above would also hold if both sides were negative for a missing image, so this
  // shows that the image exists.
  EXPECT_GE(instance->FindPart(0, "vs_eye100.hip"), 0);
}

TEST_F(Portraits, AMalformedPackLeavesThePortraitEmptyWithOneReport) {
  avatars->CreateInstances();
  // The layout is 40 bytes of filler, too short for a header whose last offset is at byte 88. The
  // box and image archives are well formed but empty, which leaves the layout as the reason for
  // refusal.
  kit::Bytes junk = kit::WritePac({{"layout", kit::WritePac({{"l", kit::Bytes(40, 7)}})}, {"box", kit::WritePac({})},
                                   {"image", kit::WritePac({})}});
  EXPECT_EQ(avatars->LoadPack(0, junk.data(), junk.size()), 0);
  EXPECT_EQ(avatars->LoadPack(0, nullptr, 0), 0);
  EXPECT_EQ(avatars->packs[0].layout, nullptr);
  // The speaker stays registered although its pack was refused, so a portrait can be created. It
  // has no layout, and each later call has to cope with that.
  ASSERT_EQ(avatars->CreateAvatar("vs"), 1);
  AvatarInstance* shown = avatars->FindAvatar("vs");
  EXPECT_EQ(shown->SetBase("b", "x"), 0);
  shown->Compose();
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_RenderCommandBuffer::Get()->Reset();
  shown->Draw();
  EXPECT_EQ(VX_RenderCommandBuffer::Get()->Used(), 0u) << "nothing to draw";
  std::stringstream log;
  log << std::ifstream("assert.txt").rdbuf();
  const std::string text = log.str();
  size_t reports = 0;
  // Searching on from at + 1 finds each further report once. The count must be exactly two, so
  // setting a base, composing and drawing may not add reports of their own.
  for (size_t at = text.find("portrait pack"); at != std::string::npos; at = text.find("portrait pack", at + 1))
    ++reports;
  EXPECT_EQ(reports, 2u) << "one report per refused load\n" << text;
}

// Masks belong to a face, so an alternate's name picks which one. Transforms belong to the whole
// portrait, so any of its names moves the same one.
TEST_F(Portraits, PortraitCommandsAddressFacesAndTransforms) {
  Load(Pack({{"base.hip", Solid(4, 4, 0xFFFF0000)}}));
  Run("set_avatarmask \"pk\" \"shut\"\nset_avatarmask \"dv\" \"shut\"\n");
  EXPECT_EQ(instance->faces[1].mask, 1) << "the first alternate names face 1";
  EXPECT_EQ(instance->faces[0].mask, 1) << "the second alternate names face 0";
  // Script numbers are integers that the commands convert: 180 degrees to pi, colour 255 to 1.0,
  // scale 2000 to 2.0. Flag 17 becomes 0x10000, and adding and removing flag 0 leaves no trace. A
  // reverse value of 3 is stored as 1.
  Run("set_avatar_rot \"vs\" 180\nshake_avatar_color \"pk\" 255 0 0 4 10 0\nset_avatarreverse \"vs\" 3\n"
      "add_avatar_flag \"vs\" 17\nadd_avatar_flag \"vs\" 0\ndel_avatar_flag \"vs\" 0\nset_avatar_priority \"vs\" 4\n"
      "avatar_scale \"vs\" 2000 500 0 0\nset_avatar_pos \"kd\" 1 2 3\nmove_avatar_posy \"vs\" 10 50 1\n");
  // A reference, so the checks after later scripts read the portrait's current state.
  const AdvTransform& t = instance->transform;
  EXPECT_NEAR(t.move[AdvTransform::kRotation].current.x, 3.1416f, 1e-4) << "portraits keep the angle in x";
  EXPECT_FLOAT_EQ(t.shake[AdvTransform::kColour].from.x, 1.0f) << "a portrait's colour shake is in 1/255";
  EXPECT_EQ(instance->reverse, 1u);
  EXPECT_EQ(instance->avatarFlags, 0x10000u);
  EXPECT_EQ(instance->depthOffset, 4.0f);
  EXPECT_FLOAT_EQ(t.move[AdvTransform::kScale].current.x, 2.0f);
  // The position was set through "kd", an alternate, and still reached the portrait of "vs".
  EXPECT_EQ(t.move[AdvTransform::kPosition].current.z, 3.0f);
  EXPECT_EQ(t.move[AdvTransform::kPosition].to.y, 50.0f);
  Run("set_avatarbase \"vs\" \"b\" \"nope\"\nset_avatar_alpha \"zz\" 0\n");
  EXPECT_EQ(instance->base, 0) << "an unknown expression changes nothing";
  EXPECT_EQ(t.move[AdvTransform::kAlpha].current.x, 1.0f);
  Run("delete_avatar \"pk\"\n");
  EXPECT_EQ(instance->inUse, 1u) << "delete names the main speaker";
  Run("delete_avatar \"vs\"\n");
  EXPECT_EQ(instance->inUse, 0u);
  // The new portrait takes the same instance again, so the pointer is still good to read. The half
  // turn set earlier must not carry over.
  Run("create_avatar \"vs\"\nset_avatarbase \"vs\" \"b\" \"x\"\n");
  EXPECT_EQ(instance->inUse, 1u);
  EXPECT_EQ(instance->transform.move[AdvTransform::kRotation].current.x, 0.0f) << "a new portrait starts afresh";
}

}  // namespace
