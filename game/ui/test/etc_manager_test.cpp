// The pool and the two layers: handles, creation by index and name, deletion of whole
// families, reaping, the image-name tables and the command set of each scene.
#include "engine/asset/tool_font.h"
#include "engine/core/fatal_error.h"
#include "game/ui/test/etc_fixture.h"
#include "tools/kit/tool_font.h"

namespace {

using EtcManager = EtcTest;

// Checks the manager's bookkeeping: records come from one fixed pool, are addressed by handles and
// are walked through a list for each layer. Deleting only marks a record and its family; an Update
// of the layer reaps it, so tests that need the slot back run one in between. Layer 0 belongs to
// the scene and is emptied by ClearSceneLayer, while layer 1 stays until ReleaseAllObjects. Handle
// values and the count of fatal reports carry on from test to test, so they are compared with a
// value read at the start.
TEST_F(EtcManager, ASlotsHandlesRunThrough128ValuesAndComeBackToTheFirst) {
  Load({{{"Still", {Ui("Wait", {100})}}}, {}});
  std::vector<uint32_t> slotZero;
  for (uint32_t cycle = 0; cycle <= 128; ++cycle) {
    // Filling the whole pool in each cycle makes sure that slot 0 is used exactly once per cycle,
    // in whatever order free slots are handed out.
    for (uint32_t i = 0; i < GAME_CETCManager::kPoolSize; ++i) ASSERT_NE(manager->CreateObjectByID(0, 0, 0), nullptr);
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) {
      const uint32_t slot = uint32_t(r - manager->pool.get());
      // A handle is slot + 1 plus a multiple of 513, so the remainder gives the slot back: 514 %
      // 513 = 1, slot 0. A live handle thus has no remainder of 0.
      ASSERT_EQ(r->handle % 513, slot + 1);
      if (slot == 0) slotZero.push_back(r->handle);
      // Marking leaves the record in the list, so the walk can go on from it; the Update below
      // does the reaping.
      manager->DeleteObjectByHandle(r->handle);
    }
    manager->Update(0);
    ASSERT_EQ(Count(), 0u);
  }
  // Slot 0's handles are 1 + 513 k for k = 0 to 127; the pool is the process's, so the run
  // starts at whatever k the tests before left.
  ASSERT_EQ(slotZero.size(), 129u);
  const uint32_t first = (slotZero[0] - 1) / 513;
  // If the run starts at k = 2, handle 1027, then n = 126 gives 128 % 128 = 0 and the slot is back
  // at handle 1.
  for (uint32_t n = 0; n <= 128; ++n) EXPECT_EQ(slotZero[n], 1 + 513 * ((first + n) % 128)) << n;
  EXPECT_EQ(slotZero[128], slotZero[0]);
}

TEST_F(EtcManager, AFullPoolReportsOnceUntilARecordIsFreed) {
  Load({{{"Still", {Ui("Wait", {100})}}}, {}});
  for (uint32_t i = 0; i < GAME_CETCManager::kPoolSize; ++i) ASSERT_NE(manager->CreateObjectByID(0, 0, 0), nullptr);
  const uint32_t reports = VX_FatalReportCount();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->CreateObjectByID(0, 0, 0), nullptr);
  // Three refused creations raise one report. Freeing a record arms the report again, so the next
  // time the pool is full it adds just one more.
  EXPECT_EQ(VX_FatalReportCount(), reports + 1);
  manager->DeleteObjectByHandle(manager->First(0)->handle);
  manager->Update(0);
  EXPECT_NE(manager->CreateObjectByID(0, 0, 0), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->CreateObjectByID(0, 0, 0), nullptr);
  EXPECT_EQ(VX_FatalReportCount(), reports + 2);
}

TEST_F(EtcManager, ADeletedParentWaitsUnrunAndUndrawnUntilItsLastChildIsReaped) {
  // The parent makes a child and runs off its end; the child lives three more frames.
  Load({{{"Parent", {Ui("CreateChild", {1}), Ui("AddWhiteRect", {0, 0, 10, 10, 1000})}},
         {"Child", {Ui("Wait", {3})}}},
        {}});
  GAME_CETCObjParam* parent = Create("Parent");
  const uint32_t parentHandle = parent->handle;
  Frame();
  ASSERT_EQ(parent->deleted, 1u);
  EXPECT_EQ(parent->childCount, 1u);
  // A child stands after its parent in the layer's list, and the deleted parent is still at the
  // head because it has a child to wait for.
  GAME_CETCObjParam* child = manager->First(0)->next ? GAME_CETCManager::Next(manager->First(0)) : nullptr;
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parentHandle, parentHandle);
  // The child already ran once in the frame that made it, so these are its frames 2 to 4, and its
  // wait of three ends in the last. The parent's white rectangle would show up among the commands
  // if it were drawn.
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<RecordedCommand> drawn = Frame();
    EXPECT_TRUE(drawn.empty()) << "the dead parent's quad is drawn";
    EXPECT_EQ(parent->frameCount, 0u);
    EXPECT_TRUE(manager->IsObjectAlive(parentHandle));
  }
  // The child runs off its end in this frame and is reaped; the parent one frame later.
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(parent->childCount, 0u);
  Frame();
  EXPECT_FALSE(manager->IsObjectAlive(parentHandle));
  EXPECT_EQ(manager->FreeCount(), GAME_CETCManager::kPoolSize);
}

TEST_F(EtcManager, AChildMadeDuringAnUpdateRunsItsFirstFrameInThatUpdate) {
  Load({{{"Parent", {Ui("CreateChildAt", {1, 30, 40}), Ui("Wait", {10})}},
         {"Child", {Ui("SetPositionX", {100, 0}), Ui("Wait", {10})}}},
        {}});
  Create("Parent");
  Frame();
  GAME_CETCObjParam* child = GAME_CETCManager::Next(manager->First(0));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->frameCount, 1u);
  // The child starts at 30, 40 and its own script then moves x to 100. The world matrix has 100 as
  // well, so it is built after the script has run, within the same update.
  EXPECT_FLOAT_EQ(child->position.x, 100.0f);
  EXPECT_FLOAT_EQ(child->world.At(3, 0), 100.0f);
}

TEST_F(EtcManager, AnObjectGivenAParentByTheManagerIsNoChildYetUncountsOne) {
  Load({{{"Holder", {Ui("CreateChild", {1}), Ui("Wait", {50})}}, {"Short", {Ui("Wait", {2})}}}, {}});
  GAME_CETCObjParam* holder = Create("Holder");
  Frame();
  ASSERT_EQ(holder->childCount, 1u);
  GAME_CETCObjParam* adopted = manager->CreateObjectByName("Short", holder->handle, 0);
  ASSERT_NE(adopted, nullptr);
  EXPECT_EQ(holder->childCount, 1u);
  // The real child and the adopted one both end after two frames: two subtractions from 1.
  Run(4);
  // The count stops at zero. Going below it would leave a wrong number of children, and a deleted
  // parent stays in the list until its count has run out.
  EXPECT_EQ(holder->childCount, 0u);
}

TEST_F(EtcManager, NamesAreComparedOnTheirFirst31CharactersAndTheFirstEntryWins) {
  // A to Z and 01234 make 31 characters, so the tail "-and-more" is cut from the name asked for
  // and the third entry matches.
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-and-more";
  Load({{{"Twin", {Ui("Wait", {1})}}, {"Twin", {Ui("Wait", {2})}}, {longName.substr(0, 31), {Ui("Wait", {3})}}},
        {"first", "second"}});
  EXPECT_EQ(Create("Twin")->entryIndex, 0u);
  GAME_CETCObjParam* cut = Create(longName.c_str());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->entryIndex, 2u);
  EXPECT_EQ(Create("Nobody"), nullptr);
  EXPECT_EQ(manager->CreateObjectByID(3, 0, 0), nullptr);
  EXPECT_STREQ(manager->GetScriptName(1, 0), "second");
  EXPECT_EQ(manager->GetScriptName(2, 0), nullptr);

  // An empty script replaces the one before it, so neither the old names nor entry 0 can be
  // created any more.
  Load({{}, {}});
  EXPECT_EQ(Create("Twin"), nullptr);
  EXPECT_EQ(manager->CreateObjectByID(0, 0, 0), nullptr);
}

TEST_F(EtcManager, AHandleFindsOnlyTheLiveRecordOfItsLayer) {
  Load({{{"A", {Ui("Wait", {9})}}}, {}});
  Load({{{"A", {Ui("Wait", {9})}}}, {}}, {}, {}, 1);
  GAME_CETCObjParam* scene = Create("A");
  GAME_CETCObjParam* persistent = Create("A", 1);
  const uint32_t released = Create("A")->handle;
  manager->DeleteObjectByHandle(released);
  manager->Update(0);
  GAME_CETCObjParam* deleted = Create("A");
  // No Update follows, so this record stays marked but in the list, and the lookup must still find
  // it.
  manager->DeleteObjectByHandle(deleted->handle);
  // The walk of the active list the lookup must agree with.
  auto walk = [&](uint32_t handle, uint32_t layer) -> GAME_CETCObjParam* {
    for (GAME_CETCObjParam* r = manager->First(layer); r; r = GAME_CETCManager::Next(r))
      if (r->handle == handle) return r;
    return nullptr;
  };
  struct Case {
    const char* what;
    uint32_t handle, layer;
    GAME_CETCObjParam* found;
  };
  // A slot has only 128 handle values, so 200 steps on is a handle it can't hold, though its
  // remainder names the same slot: 1 + 200 * 513 = 102601, and 102601 % 513 = 1. The lookup must
  // compare the whole handle and not just find the slot.
  const uint32_t wrapped = scene->handle + 200 * GAME_CETCManager::kHandleStep;
  const std::vector<Case> cases = {
      {"live", scene->handle, 0, scene},
      {"live, other layer", persistent->handle, 1, persistent},
      {"deleted, not yet reaped", deleted->handle, 0, deleted},
      {"asked in the wrong layer", scene->handle, 1, nullptr},
      {"layer out of range", scene->handle, 2, nullptr},
      {"released", released, 0, nullptr},
      {"zero", 0, 0, nullptr},
      {"a multiple of the step", 2 * GAME_CETCManager::kHandleStep, 0, nullptr},
      {"past the wrap", wrapped, 0, nullptr},
      {"all ones", 0xFFFFFFFF, 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager->FindObjectByHandle(c.handle, c.layer), c.found) << c.what;
    // The walk needs a list to start from, so the case with layer 2 is checked through the lookup
    // alone.
    if (c.layer < GAME_CETCManager::kLayers) {
      EXPECT_EQ(walk(c.handle, c.layer), c.found) << c.what;
    }
  }
  EXPECT_FALSE(manager->IsObjectAlive(released));
  EXPECT_EQ(manager->DeleteObjectByHandle(released), 0);
  // Every slot taken again: the released handle is now stale, its slot answers a newer one.
  while (manager->FreeCount()) Create("A");
  // The remainder counts from 1, so one is taken off to index the pool.
  const uint32_t slot = released % GAME_CETCManager::kHandleStep - 1;
  ASSERT_EQ(manager->pool[slot].handle, released + GAME_CETCManager::kHandleStep);
  EXPECT_EQ(manager->FindObjectByHandle(released, 0), nullptr);
  EXPECT_EQ(manager->FindObjectByHandle(released + GAME_CETCManager::kHandleStep, 0), &manager->pool[slot]);
  EXPECT_FALSE(manager->IsObjectAlive(released));
}

TEST_F(EtcManager, DeletingMarksTheWholeFamilyInBothLayers) {
  Load({{{"A", {Ui("Wait", {9})}}}, {}});
  Load({{{"A", {Ui("Wait", {9})}}}, {}}, {}, {}, 1);
  GAME_CETCObjParam* root = Create("A");
  GAME_CETCObjParam* child = manager->CreateObjectByName("A", root->handle, 0);
  // The grandchild lives in layer 1 under a parent in layer 0, so the family has to be followed by
  // parent handle across both lists.
  GAME_CETCObjParam* grandchild = manager->CreateObjectByName("A", child->handle, 1);
  GAME_CETCObjParam* other = Create("A");
  EXPECT_EQ(manager->DeleteDescendants(other->handle), 0);
  EXPECT_EQ(manager->DeleteObjectByHandle(root->handle), 1);
  // The sum is 3 only if all three are marked, yet the call answers 1: it tells success, not the
  // number of records.
  EXPECT_EQ(root->deleted + child->deleted + grandchild->deleted, 3u);
  EXPECT_EQ(other->deleted, 0u);
  EXPECT_EQ(manager->DeleteObjectByHandle(0xFFFF), 0);
}

TEST_F(EtcManager, LayoutImagesNamedAsBitmapsAreLookedUpAsHip) {
  const int32_t none = -1;
  for (uint32_t list : {1u, 2u, 3u, 4u}) {
    // The empty name only fills index 0, which the cases below use for "not found"; lists 1 to 4
    // match their names.
    const char* names[] = {"", "a.hip", "b.hip", "c.png", "d.bmp.hip"};
    manager->RegisterTexture(names[list], &list, 0, &none, 0);
  }
  struct Case {
    const char* image;
    uint32_t list;  // 0: not found
  } cases[] = {{"a.bmp", 1}, {"b.BMP", 2}, {"c.png", 3}, {"d.bmp.bmp", 4}, {"a.hip", 1}, {"e.bmp", 0}};
  // A final .bmp in either case is looked up as .hip, and only the last one counts: d.bmp.bmp
  // becomes d.bmp.hip. Other endings, as in c.png, are looked up unchanged.
  for (const Case& c : cases) {
    kit::UiLayout layout;
    layout.images = {c.image};
    const kit::Bytes file = kit::WriteUiLayout(layout);
    VX_CCollision_JON jon;
    ASSERT_EQ(jon.Attach(file.data(), file.size()), 1);
    uint32_t list = 0;
    EXPECT_EQ(manager->GetTextureInfoForLayoutImage(jon, 0, &list, nullptr, nullptr, nullptr), c.list ? 1 : 0) << c.image;
    EXPECT_EQ(list, c.list) << c.image;
  }
}

TEST_F(EtcManager, TheSceneLayerTableIsSearchedBeforeThePersistentOneAndClearedWithTheScene) {
  const int32_t none = -1, palette = 7;
  const uint32_t scene = 5, persistent = 6, changed = 9;
  manager->RegisterStaticTexture("shared.hip", &persistent, 0, &none, 0);
  // The scene's entry is registered second and still wins, so the order of the tables decides and
  // not the order of registration.
  manager->RegisterTexture("shared.hip", &scene, 2, &palette, 3);
  uint32_t list = 0, number = 0, paletteNo = 0;
  int32_t paletteList = 0;
  ASSERT_EQ(manager->GetTextureInfo("shared.hip", &list, &number, &paletteList, &paletteNo), 1);
  EXPECT_EQ(std::tie(list, number, paletteList, paletteNo), std::make_tuple(5u, 2u, 7, 3u));
  manager->SetTextureInfo("shared.hip", &changed, 0, &none, 0);
  manager->GetTextureInfo("shared.hip", &list, nullptr, nullptr, nullptr);
  EXPECT_EQ(list, 9u);
  manager->ClearSceneLayer();
  // The value 6 returns after the clearing, which shows that SetTextureInfo changed the scene's
  // entry and left the persistent one alone.
  manager->GetTextureInfo("shared.hip", &list, nullptr, nullptr, nullptr);
  EXPECT_EQ(list, 6u);
  // A value that is in neither table shows that a failed lookup leaves the output untouched.
  list = 77;
  EXPECT_EQ(manager->GetTextureInfo("missing.hip", &list, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(list, 77u);
}

TEST_F(EtcManager, TheSceneIdChoosesTheSceneLayersCommandSet) {
  struct Case {
    uint32_t scene;
    GAME_CETCObjectBase* set;
  } cases[] = {{7, &manager->charSelect}, {8, &manager->profile},     {9, &manager->stageInfo},
               {10, &manager->vsInfo},    {11, &manager->cockpit},    {16, &manager->cockpit},
               {17, &manager->cockpit},   {12, &manager->winner},     {14, &manager->winner},
               {15, &manager->ending},    {22, &manager->teamBtlInfo}, {21, &manager->titleLoop},
               {0, &manager->titleLoop}};
  for (const Case& c : cases) {
    // The set is chosen from the scene id at each call, so changing the id is enough; layer 1
    // answers its own set whatever the scene.
    GAME_GetGameWork().SceneId = c.scene;
    EXPECT_EQ(manager->GetCommandSet(0), c.set) << "scene " << c.scene;
    EXPECT_EQ(manager->GetCommandSet(1), &manager->staticSet);
  }
}

TEST_F(EtcManager, AKindOutsideOneToEightAnswersTheHudSet) {
  GAME_CETCObjectBase* const byKind[] = {&manager->cockpit, &manager->titleLoop, &manager->charSelect,
                                         &manager->profile, &manager->vsInfo,    &manager->winner,
                                         &manager->stageInfo, &manager->ending,  &manager->teamBtlInfo};
  for (int32_t kind = 0; kind < 9; ++kind) EXPECT_EQ(manager->GetCommandSetByKind(kind), byKind[kind]) << kind;
  // The values just past both ends and the extremes of the type must fall back to the cockpit set,
  // which kind 0 answers too, and not index past the sets.
  for (int32_t kind : {9, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(manager->GetCommandSetByKind(kind), &manager->cockpit);
}

TEST_F(EtcManager, ALayoutFontTakesTheImageOfItsAnimationAndASharedValue) {
  kit::UiLayout layout;
  layout.images = {"glyphs.bmp"};
  Load({{}, {}}, {{}, layout}, {{"glyphs.hip", Image(16, 16)}});
  uint32_t glyphs = 0;
  // The image was registered as glyphs.hip while the layout names glyphs.bmp, so the font below
  // depends on the same change of ending as any layout image.
  ASSERT_EQ(manager->GetTextureInfo("glyphs.hip", &glyphs, nullptr, nullptr, nullptr), 1);
  const kit::Bytes font = kit::WriteToolFont(kit::MakeToolFont(4, u"AB", 8, 8).font);
  VX_CFontFactory_Tool factory(font.data(), font.size());
  // The font is built for animation 1, the layout with the image, as animation 0 is empty. Its
  // index in the text queue goes into shared value 3, from which it is read back below.
  ASSERT_EQ(manager->RegisterLayoutFont(3, 1, &factory), 1);
  uint32_t index = 0;
  manager->GetSharedValue(3, &index);
  ASSERT_NE(VX_TextQueue::Get()->GetFont(index), nullptr);
  EXPECT_EQ(VX_TextQueue::Get()->GetFont(index)->GetTextureList(0), glyphs);
}

TEST_F(EtcManager, AnimationFilesPastTheLimitAreIgnored) {
  const uint8_t byte = 0;
  // Five files more than fit are offered; the count must stay at the limit, with 1023 as the last
  // index that answers.
  for (uint32_t i = 0; i < GAME_CETCManager::kMaxAnimationFiles + 5; ++i) manager->AddAnimationFile(&byte, 1, 0);
  EXPECT_EQ(manager->animationFileCount[0], GAME_CETCManager::kMaxAnimationFiles);
  EXPECT_EQ(manager->GetAnimationFile(1023, 0), &byte);
  EXPECT_EQ(manager->GetAnimationFile(1024, 0), nullptr);
}

TEST_F(EtcManager, ReleasingEveryObjectEmptiesBothLayers) {
  Load({{{"A", {Ui("Wait", {9})}}}, {}});
  Load({{{"A", {Ui("Wait", {9})}}}, {}}, {}, {}, 1);
  Create("A");
  Create("A", 1);
  manager->ClearSceneLayer();
  // Clearing the scene layer frees its records at once, without an Update, and leaves the object
  // of layer 1 alive.
  EXPECT_EQ(Count(0), 0u);
  EXPECT_EQ(Count(1), 1u);
  manager->ReleaseAllObjects();
  EXPECT_EQ(Count(1), 0u);
  EXPECT_EQ(manager->FreeCount(), GAME_CETCManager::kPoolSize);
}

}  // namespace
