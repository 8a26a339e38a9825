/*
 * Builds animated text effects from a font and a text table made in memory, and checks their
 * layout, timing, pool use and the draw commands they give. An effect goes through fixed steps:
 * allocate an id, set its text fields, build it into per-character objects with keys, evaluate it
 * at a frame, then draw it. Evaluation leaves visibility, values and counters in the objects and
 * the effect, and drawing works from these, so the draw tests evaluate first and then change
 * single fields by hand. Effects, pools, text queue and text table are shared by the whole
 * process, so the fixture stops and recreates them around each test.
 */
#include "game/framework/text_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/tool_font.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/text_queue.h"
#include "game/framework/scene_resources.h"
#include "game/framework/test/render_recording.h"
#include "game/framework/text_effect_draw.h"
#include "tools/kit/atf.h"
#include "tools/kit/tool_font.h"

namespace {

// The values are indices into the text table, so their order must match the list given to WriteAtf
// in SetUp.
enum Text : uint32_t { kABC, kABCDEF, kTwoLines, kEmpty, kLong };
constexpr uint32_t kGlyphList = 9;

// A 16 x 20 cell font for "A" to "J" and a text table of a few texts drawn in it.
class TextEffectTest : public RenderRecording {
 protected:
  void SetUp() override {
    RenderRecording::SetUp();
    // Effects left running would still hold pool objects and keys, and the tests compare the free
    // counts with the full pool sizes.
    GAME_CTextEffect::StopAll();
    font_ = kit::WriteToolFont(kit::MakeToolFont(4, u"ABCDEFGHIJ", 16, 20).font);
    VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
    VX_CFontFactory_Tool factory(font_.data(), font_.size());
    uint32_t fontIndex = 0;
    ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &fontIndex), 1);
    VX_TextQueue::Get()->GetFont(fontIndex)->SetTextureList(0, kGlyphList);
    texts_ = kit::WriteAtf({{"ABC", u"ABC"},
                            {"ABCDEF", u"ABCDEF"},
                            {"TWO", u"AB\nC"},
                            {"EMPTY", u""},
                            {"LONG", std::u16string(600, u'A')}});
    GAME_SceneTextTable& table = GAME_SceneTextTable::Get();
    table.Create(GAME_SceneTextTable::kCapacity);
    auto* entry = new VX_CText_ATF;
    entry->Open(texts_.data(), texts_.size());
    entry->fontId = fontIndex;
    // The index is not asked for: the table has just been created anew, and Build counts on this
    // entry being number 0.
    ASSERT_EQ(table.AddObject(entry, nullptr), 1);
  }
  void TearDown() override {
    GAME_CTextEffect::StopAll();
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    RenderRecording::TearDown();
  }

  // A new effect of the text built by kind; its length out.
  uint32_t Build(Text text, uint32_t kind, uint32_t stagger, int32_t* length, int32_t letterSpacing = 0,
                 int32_t lineSpacing = 0) {
    // The fields are set between Alloc and the effect's Build because Build reads them: it looks
    // up the text and lays it out with the spacings. A test that changes such a field later has to
    // build again.
    uint32_t id = 0;
    GAME_CTextEffect::Alloc(&id);
    GAME_CTextEffect* effect = GAME_CTextEffect::IsRunning(&id);
    EXPECT_NE(effect, nullptr);
    effect->fontEntry = 0;
    effect->textId = text;
    effect->letterSpacing = letterSpacing;
    effect->lineSpacing = lineSpacing;
    *length = GAME_CTextEffect::Build(kind, &id, stagger);
    return id;
  }
  // Walks one layer's linked list in order, which is text order, so index 0 is the first
  // character. The pointers refer to the effect's own objects, so changes made through them show
  // up in the next draw.
  static std::vector<GAME_CTextEffectObject*> Objects(GAME_CTextEffect* e, uint32_t layer = 0) {
    std::vector<GAME_CTextEffectObject*> out;
    for (VX_ListNode* n = e->layers[layer].head; n; n = n->next) out.push_back(static_cast<GAME_CTextEffectObject*>(n));
    return out;
  }
  static std::vector<uint32_t> Visible(GAME_CTextEffect* e, uint32_t layer = 0) {
    std::vector<uint32_t> out;
    for (GAME_CTextEffectObject* o : Objects(e, layer)) out.push_back(o->visible);
    return out;
  }

  // Members rather than locals of SetUp, so the bytes passed on by pointer to the font factory and
  // the text entry exist for the whole test.
  kit::Bytes font_, texts_;
};

TEST_F(TextEffectTest, AGlyphBreaksTheLineWhenItHasNoWidthOrNoHeight) {
  // Static, so the bytes outlive the test body; the fixture's TearDown runs after the body's
  // locals are gone.
  static kit::Bytes font;
  kit::ToolFontKit made = kit::MakeToolFont(4, u"ABCDEFGHIJ", 16, 20);
  made.font.glyphs[2].advance = 0;  // "B": no advance, but a width
  made.font.glyphs[3].width = 0;    // "C": an advance, but no width
  font = kit::WriteToolFont(made.font);
  VX_CFontFactory_Tool factory(font.data(), font.size());
  uint32_t fontIndex = 0;
  ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &fontIndex), 1);
  auto* entry = new VX_CText_ATF;
  entry->Open(texts_.data(), texts_.size());
  entry->fontId = fontIndex;
  uint32_t table = 0;
  ASSERT_EQ(GAME_SceneTextTable::Get().AddObject(entry, &table), 1);
  uint32_t id = 0;
  GAME_CTextEffect::Alloc(&id);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
  // Picks the entry with the altered font instead of entry 0 from SetUp; both entries read the
  // same text bytes.
  e->fontEntry = table;
  e->textId = kABC;
  GAME_CTextEffect::Build(0, &id, 0);
  std::vector<GAME_CTextEffectObject*> letters = Objects(e);
  ASSERT_EQ(letters.size(), 2u);  // "A" and "B"; "C" breaks the line
  EXPECT_EQ(letters[1]->characterIndex, 1u);
  EXPECT_EQ(letters[1]->line, 0u);
}

TEST_F(TextEffectTest, TypeInRevealsOneLetterAfterAnother) {
  int32_t length = 0;
  uint32_t id = Build(kABC, 0x10000, 2, &length);
  EXPECT_EQ(length, 5);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
  EXPECT_EQ(e->kind, 0u);
  EXPECT_EQ(e->loop, 0u);
  std::vector<GAME_CTextEffectObject*> letters = Objects(e);
  ASSERT_EQ(letters.size(), 3u);
  // Letter n starts at n * stagger and takes one frame to fade in: the third starts at 2 * 2 = 4
  // and ends at 5, which is also the effect's length.
  EXPECT_EQ(static_cast<GAME_CTextEffectKeyParam*>(letters[2]->keys.head)->frame, 4);
  EXPECT_EQ(static_cast<GAME_CTextEffectKeyParam*>(letters[2]->keys.tail)->frame, 5);

  // At frame 2 the first letter is past its last key and opaque, the second is exactly on its
  // first key, so visible with alpha 0, and the third has not begun. The counter includes the
  // transparent letter.
  EXPECT_EQ(e->Evaluate(2), 2);
  EXPECT_EQ(Visible(e), (std::vector<uint32_t>{1, 1, 0}));
  EXPECT_EQ(letters[0]->values.color, 0xFFFFFFFFu);
  EXPECT_EQ(letters[1]->values.color, 0x00FFFFFFu);
  EXPECT_EQ(e->counters[0][0], 2u);
  // Past the end a type-in neither wraps nor hides: the letters hold their last key.
  e->Evaluate(100);
  EXPECT_EQ(Visible(e), (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(TextEffectTest, EveryKindHasItsLayersLengthAndLoop) {
  struct Case {
    uint32_t kind, stagger;
    int32_t length;
    uint32_t layers, loop;
  };
  // Fields are kind, stagger, length, layers, loop. With three letters the last one starts at 2 *
  // stagger, so kind 0x20000 with stagger 3 lasts 6 + 5 = 11 frames. Kind 0x40000 is refused with
  // -1 and uses no layer.
  for (const Case& c : {Case{0, 1, 3, 1, 1}, Case{2, 4, 9, 1, 1}, Case{0x10002, 0, 10, 1, 0},
                        Case{0x20000, 3, 11, 1, 0}, Case{0x30000, 1, 37, 2, 0}, Case{0x40000, 1, -1, 0, 0}}) {
    SCOPED_TRACE(c.kind);
    int32_t length = 0;
    uint32_t id = Build(kABC, c.kind, c.stagger, &length);
    GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(e->layersUsed, c.layers);
    EXPECT_EQ(e->loop, c.loop);
    EXPECT_EQ(e->kind, c.kind & 0xFFFF);
    GAME_CTextEffect::Stop(&id);
  }
  // Every case, the refused one included, must have given back all its objects and keys.
  EXPECT_EQ(GAME_CTextEffect::GetManager()->FreeObjects(), GAME_CTextEffectManager::kObjects);
  EXPECT_EQ(GAME_CTextEffect::GetManager()->FreeKeys(), GAME_CTextEffectManager::kKeys);
}

TEST_F(TextEffectTest, ShownTextWithoutStaggerShowsWholeOnEveryFrame) {
  int32_t length = 0;
  uint32_t id = Build(kABC, 1, 0, &length);
  EXPECT_EQ(length, 1);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
  // A length of 1 wraps each frame number to 0, where all three letters are shown.
  for (int32_t frame : {0, 1, 7, 1000}) {
    EXPECT_EQ(e->Evaluate(frame), 0);
    EXPECT_EQ(e->counters[0][0], 3u) << frame;
  }
}

TEST_F(TextEffectTest, ALoopingEffectWrapsIntoItsLength) {
  int32_t length = 0;
  uint32_t id = Build(kABCDEF, 0, 1, &length);
  ASSERT_EQ(length, 6);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
  // 13 wraps to 13 - 2 * 6 = 1, and at frame 1 the letters starting at 0 and 1 are visible.
  EXPECT_EQ(e->Evaluate(13), 1);
  EXPECT_EQ(Visible(e), (std::vector<uint32_t>{1, 1, 0, 0, 0, 0}));
}

TEST_F(TextEffectTest, SquashAndSlideInterpolateTheirKeys) {
  int32_t length = 0;
  uint32_t squash = Build(kABC, 0x10002, 0, &length);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&squash);
  GAME_CTextEffectObject* a = Objects(e)[0];
  e->Evaluate(5);
  EXPECT_EQ(a->values.scale.y, 0.5f);
  EXPECT_EQ(a->values.scale.x, 1.0f);
  // The last key's frame still counts as visible, though the letter is squashed flat; it is hidden
  // only from the next frame on.
  e->Evaluate(10);
  EXPECT_EQ(a->visible, 1u);
  EXPECT_EQ(a->values.scale.y, 0.0f);
  e->Evaluate(11);
  EXPECT_EQ(a->visible, 0u);

  uint32_t slide = Build(kABC, 0x20000, 0, &length);
  e = GAME_CTextEffect::IsRunning(&slide);
  a = Objects(e)[0];
  e->Evaluate(2);
  // Frame 2 of 5 is 0.4 of the way: alpha is 0.4 * 255 = 102, and an offset of 60 fits a slide
  // from 100 to 0.
  EXPECT_FLOAT_EQ(a->values.offset.x, 60.0f);
  EXPECT_EQ(a->values.color >> 24, 102u);
  GAME_TextEffectValues clear, opaque;
  clear.color = 0x00FFFFFF;
  // Half of alpha 255 is 127.5, cut down to 127 (0x7F); the default colour is opaque white.
  EXPECT_EQ(GAME_TextEffectValues::Lerp(clear, opaque, 0.5f).color, 0x7FFFFFFFu);
}

TEST_F(TextEffectTest, EchoKindLaysTheTextOutTwiceAndMarksTheEcho) {
  int32_t length = 0;
  uint32_t id = Build(kABC, 0x30000, 1, &length);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
  std::vector<GAME_CTextEffectObject*> base = Objects(e, 0), echo = Objects(e, 1);
  ASSERT_EQ(base.size(), 3u);
  ASSERT_EQ(echo.size(), 3u);
  // Only the first echo letter carries the marks. That is enough, since drawing takes blend mode
  // and shader from the first character.
  EXPECT_EQ(echo[0]->drawMode, 2u);
  EXPECT_EQ(echo[0]->drawValueA, 1u);
  EXPECT_EQ(echo[1]->drawMode, 1u);
  EXPECT_EQ(base[0]->drawMode, 1u);
  EXPECT_EQ(echo[2]->place.x, base[2]->place.x);
  e->Evaluate(0);
  EXPECT_EQ(base[0]->values.scale.x, 0.0f);
  EXPECT_EQ(Visible(e, 1), (std::vector<uint32_t>{0, 0, 0}));
  e->Evaluate(20);
  EXPECT_FLOAT_EQ(echo[0]->values.scale.x, 1.75f);
  EXPECT_EQ(e->counters[1][0], 3u);
}

TEST_F(TextEffectTest, CharactersAreLaidOutInCellsWithSpacingAndLines) {
  int32_t length = 0;
  uint32_t id = Build(kTwoLines, 0, 0, &length, 2, 3);
  GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
  std::vector<GAME_CTextEffectObject*> letters = Objects(e);
  ASSERT_EQ(letters.size(), 3u);
  const float places[3][2] = {{8, 10}, {26, 10}, {8, 33}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(letters[i]->place.x, places[i][0]) << i;
    EXPECT_EQ(letters[i]->place.y, places[i][1]) << i;
    // The line break takes no character index: "C" is number 2, not 3.
    EXPECT_EQ(letters[i]->characterIndex, uint32_t(i));
  }
  EXPECT_EQ(letters[1]->line, 0u);
  EXPECT_EQ(letters[2]->line, 1u);
  EXPECT_EQ(letters[0]->corners[0].x, -8.0f);
  EXPECT_EQ(letters[0]->corners[3].y, 10.0f);
  EXPECT_LT(letters[1]->uvs[0].x, letters[1]->uvs[3].x);
  // The width is two bare cells, 2 * 16, without letter spacing, while the height counts the line
  // spacing for both lines: 2 * (20 + 3) = 46.
  EXPECT_EQ(e->textWidth, 32.0f);
  EXPECT_EQ(e->textHeight, 46.0f);
}

TEST_F(TextEffectTest, EffectsAndPoolsRunOutCleanly) {
  uint32_t ids[GAME_CTextEffect::kEffects], extra = 0;
  for (uint32_t& id : ids) GAME_CTextEffect::Alloc(&id);
  GAME_CTextEffect::Alloc(&extra);
  // With all effects taken, Alloc still writes the id, as a value that IsRunning and Build both
  // turn down.
  EXPECT_EQ(extra, GAME_CTextEffect::kNoEffect);
  EXPECT_EQ(GAME_CTextEffect::IsRunning(&extra), nullptr);
  EXPECT_EQ(GAME_CTextEffect::Build(0, &extra, 0), -1);
  GAME_CTextEffect::StopAll();

  GAME_CTextEffectManager* m = GAME_CTextEffect::GetManager();
  int32_t length = 0;
  uint32_t empty = Build(kEmpty, 0, 1, &length);
  EXPECT_EQ(length, 0);
  // A length of 0 must not be used as a divisor, so the frame comes back unwrapped.
  EXPECT_EQ(GAME_CTextEffect::IsRunning(&empty)->Evaluate(3), 3);  // loops over nothing
  GAME_CTextEffect::Stop(&empty);
  // Two layers of 600 characters do not fit the pools. The failed build gives back what it took
  // and leaves the effect running without layers, so the same id can be built again below.
  uint32_t big = Build(kLong, 0x30000, 0, &length);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(m->FreeObjects(), GAME_CTextEffectManager::kObjects);
  EXPECT_EQ(GAME_CTextEffect::IsRunning(&big)->layersUsed, 0u);
  // One layer fits: 600 letters, one object and one key each, and with stagger 1 a length of 600.
  EXPECT_EQ(GAME_CTextEffect::Build(0, &big, 1), 600);
  EXPECT_EQ(m->FreeObjects(), GAME_CTextEffectManager::kObjects - 600);
  EXPECT_EQ(m->FreeKeys(), GAME_CTextEffectManager::kKeys - 600);
  GAME_CTextEffect::Stop(&big);
  EXPECT_EQ(m->FreeObjects(), GAME_CTextEffectManager::kObjects);
  EXPECT_EQ(m->FreeKeys(), GAME_CTextEffectManager::kKeys);
  EXPECT_EQ(GAME_CTextEffect::IsRunning(&big), nullptr);

  uint32_t missing = Build(kABC, 0, 0, &length);
  // The table holds five texts, so 99 names none, and building again fails.
  GAME_CTextEffect::IsRunning(&missing)->textId = 99;
  EXPECT_EQ(GAME_CTextEffect::Build(0, &missing, 0), -1);
}

class TextEffectDrawTest : public TextEffectTest {
 protected:
  // Three letters shown at once.
  GAME_CTextEffect* Shown() {
    int32_t length = 0;
    id = Build(kABC, 0, 0, &length);
    GAME_CTextEffect* e = GAME_CTextEffect::IsRunning(&id);
    // Needed before drawing: it sets the visible flags and the counters.
    e->Evaluate(0);
    return e;
  }
  std::vector<RecordedCommand> Draw(float x = 0, float y = 0) {
    const VX_Vector3 position = {x, y, 0};
    // Depth, placement and layer are odd values on purpose of being recognised in the recorded
    // payload.
    EXPECT_EQ(GAME_DrawTextEffect(&id, &position, 0.25f, 0x20000000, 12), 0);
    return Take();
  }

  uint32_t id = 0;
};

TEST_F(TextEffectDrawTest, OneDrawPerLayerAndClassOfVisibleCharacters) {
  GAME_CTextEffect* e = Shown();
  Objects(e)[0]->depthOffset = 0.5f;
  Objects(e)[0]->drawMode = 3;
  std::vector<RecordedCommand> commands = Draw();
  ASSERT_EQ(commands.size(), 1u);
  const VX_ShaderDrawPayload& d = commands[0].As<VX_ShaderDrawPayload>();
  // Each visible character is a quad of 4 vertices and 6 indices, so three make 12 and 18. The
  // second quad's indices are the first's plus 4.
  EXPECT_EQ(RunLength(d.vertexRun), 12u);
  EXPECT_EQ(RunLength(d.indexRun), 18u);
  EXPECT_EQ(VX_StreamTable::Get()->GetRun(d.vertexRun)->stream, VX_RendererSetup::StreamId(kStreamSprite));
  const uint16_t* i = Indices(d.indexRun);
  EXPECT_EQ((std::vector<uint16_t>(i + 6, i + 12)), (std::vector<uint16_t>{4, 6, 5, 6, 5, 7}));
  EXPECT_EQ(d.shader, 5u);
  // The base depth 0.25 plus the first letter's offset 0.5.
  EXPECT_EQ(d.depth, 0.75f);
  EXPECT_EQ(d.blendMode, 3u);
  EXPECT_EQ(d.placement, 0x20000000u);
  EXPECT_EQ(d.layer, 12u);
  EXPECT_EQ(d.space, 1u);
  EXPECT_EQ(d.primitive, 1u);
  const VX_ShaderStagePayload& stage = commands[0].After<VX_ShaderStagePayload>()[0];
  EXPECT_EQ(stage.list, kGlyphList);
  EXPECT_EQ(stage.type, 1u);

  NewFrame();
  Objects(e)[1]->visible = 0;
  Objects(e)[2]->charClass = 2;
  // The counters are per layer and character class. They are set by hand to match the changed
  // letters: one visible in class 0, one in class 2, each class giving its own draw.
  e->counters[0][0] = 1;
  e->counters[0][2] = 1;
  commands = Draw();
  ASSERT_EQ(commands.size(), 2u);
  const VX_ShaderDrawPayload& second = commands[1].As<VX_ShaderDrawPayload>();
  EXPECT_EQ(RunLength(second.vertexRun), 4u);
  const VX_SpriteVertex* v = Vertices<VX_SpriteVertex>(second.vertexRun);
  EXPECT_EQ(v[0].x, 32.0f);  // the third letter's cell starts at 32
}

TEST_F(TextEffectDrawTest, TheFirstCharacterChoosesTheLayersShader) {
  // Tuples are drawValueB, drawValueA and the expected shader. B is looked at first: with both
  // set, shader 2 wins over 45. Shader 2 also takes its vertices from another stream.
  for (auto [b, a, shader] : {std::tuple{1u, 1u, 2u}, std::tuple{0u, 1u, 45u}, std::tuple{0u, 0u, 5u}}) {
    NewFrame();
    GAME_CTextEffect* e = Shown();
    Objects(e)[0]->drawValueB = b;
    Objects(e)[0]->drawValueA = a;
    std::vector<RecordedCommand> commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    const VX_ShaderDrawPayload& d = commands[0].As<VX_ShaderDrawPayload>();
    EXPECT_EQ(d.shader, shader);
    EXPECT_EQ(VX_StreamTable::Get()->GetRun(d.vertexRun)->stream,
              VX_RendererSetup::StreamId(shader == 2 ? kStreamModelDynamic : kStreamSprite));
    GAME_CTextEffect::Stop(&id);
  }
}

TEST_F(TextEffectDrawTest, TheBlockIsPlacedByTheLayoutFlags) {
  for (auto [flags, x, y] :
       {std::tuple{0x101u, 540.0f, 364.0f}, std::tuple{0x202u, 440.0f, 344.0f}, std::tuple{0x3u, 640.0f, 384.0f}}) {
    NewFrame();
    GAME_CTextEffect* e = Shown();
    e->layoutFlags = flags;
    // A set size makes the shifts easy to follow: flags 0x101 move the block back by half of it,
    // 640 - 100 and 384 - 20, 0x202 by all of it, and 0x3 leaves it in place.
    e->textWidth = 200;
    e->textHeight = 40;
    std::vector<RecordedCommand> commands = Draw(640, 384);
    const VX_Matrix& world = commands[0].As<VX_ShaderDrawPayload>().world;
    EXPECT_EQ(world.At(3, 0), x) << flags;
    EXPECT_EQ(world.At(3, 1), y) << flags;
    GAME_CTextEffect::Stop(&id);
  }

  NewFrame();
  GAME_CTextEffect* e = Shown();
  Objects(e)[0]->drawValueB = 1;
  BATTLE_CCamera::GetInstance()->zoom = 2.0f;
  std::vector<RecordedCommand> commands = Draw(650, 380);
  // The camera is shared, so the zoom is put back before the checks and later tests see 1 again.
  BATTLE_CCamera::GetInstance()->zoom = 1.0f;
  const VX_Matrix& world = commands[0].As<VX_ShaderDrawPayload>().world;
  // With this shader the position is taken from (640, 384), scaled by the zoom and turned upward
  // in y: (650 - 640) * 2 = 20 and (384 - 380) * 2 = 8.
  EXPECT_EQ(world.At(3, 0), 20.0f);
  EXPECT_EQ(world.At(3, 1), 8.0f);
  EXPECT_EQ(world.At(1, 1), -2.0f);
}

TEST_F(TextEffectDrawTest, CharactersTurnAboutTheirPivotAndScaleAfterTurning) {
  struct Case {
    VX_Vector3 pivot, scale;
    float x, y;  // where the first letter's top-left corner lands
  };
  // Corner (-8, -10) of the cell centred on (8, 10), turned a quarter by roll: (10, -8).
  for (const Case& c :
       {Case{{0, 0, 0}, {1, 1, 1}, 18, 2}, Case{{10, 0, 0}, {1, 1, 1}, 28, -8}, Case{{0, 0, 0}, {2, 1, 1}, 28, 2}}) {
    NewFrame();
    GAME_CTextEffect* e = Shown();
    GAME_CTextEffectObject* a = Objects(e)[0];
    a->values.vectorC = {0, 0, 90};
    // With pivot (10, 0) the corner is (-18, -10) from the pivot, turns to (10, -18), and adding
    // pivot and centre gives (28, -8).
    a->values.vectorB = c.pivot;
    // Scaling x by 2 after the turn makes (10, -8) into (20, -8), which lands on (28, 2). Scaling
    // first would give (18, -6).
    a->values.scale = c.scale;
    std::vector<RecordedCommand> commands = Draw();
    const VX_SpriteVertex* v = Vertices<VX_SpriteVertex>(commands[0].As<VX_ShaderDrawPayload>().vertexRun);
    EXPECT_NEAR(v[0].x, c.x, 1e-4) << c.pivot.x << " " << c.scale.x;
    EXPECT_NEAR(v[0].y, c.y, 1e-4) << c.pivot.x << " " << c.scale.x;
    EXPECT_EQ(v[0].uv[0][0], a->uvs[0].x);
    EXPECT_EQ(v[0].color, a->values.color);
    GAME_CTextEffect::Stop(&id);
  }
}

TEST_F(TextEffectDrawTest, AnEffectNotInUseDrawsNothing) {
  Shown();
  GAME_CTextEffect::Stop(&id);
  // Draw also expects the call to return 0, so a stopped effect is no error.
  EXPECT_TRUE(Draw().empty());
}

}  // namespace
