/*
 * Checks the hash keys for file names, the hash table built on them, the 32-byte name append and
 * the factories that make battle objects. The keys are first compared and hashed directly, then
 * the same rules are used through a table lookup. The factory tests call Create, confirm the
 * dynamic type of the result and, for some classes, look at the start value of a field.
 */
#include "Scene/Battle/battle_factory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/asset/model_instance.h"

namespace {

// Takes all 32 bytes, zeros included, so a comparison also covers what lies behind the end of the
// text.
std::string Name32(const char (&buffer)[32]) { return std::string(buffer, 32); }

TEST(NameKeys, FileNamesCompareAndHashWithoutCase) {
  const CHashKeyC8P lower("stage_a.pac"), upper("STAGE_A.PAC"), other("stage_b.pac");
  EXPECT_EQ(lower.IsEqual(upper), 1);
  EXPECT_EQ(lower.GetHash(), upper.GetHash());
  // Same first, middle and last letters: one bucket, two keys.
  EXPECT_EQ(lower.GetHash(), other.GetHash());
  EXPECT_EQ(lower.IsEqual(other), 0);
  // 's' + 'c' + '_' (index 11 / 2) with the letters counted as upper case.
  EXPECT_EQ(lower.GetHash(), uint32_t('S' + 'C' + '_'));
  // Bytes past 0x7F count as negative.
  EXPECT_EQ(CHashKeyC8P("\xff").GetHash(), uint32_t(-3));
  EXPECT_EQ(CHashKeyC8P("").GetHash(), 0u);
  EXPECT_EQ(CHashKeyC8P().GetHash(), 0u);
  EXPECT_EQ(CHashKeyC8P("").IsEqual(CHashKeyC8P("")), 1);
  // Equal text is not enough: a key of another class does not match.
  EXPECT_EQ(lower.IsEqual(CHashKeyC32BYTE("stage_a.pac")), 0);
}

TEST(NameKeys, AFileTableFindsNamesInAnyCase) {
  VX_HashTable table(63);
  KSFileHashNodeFactory files;
  const char* names[] = {"chr_a.pac", "chr_b.pac", "stage.pac"};
  for (uint32_t i = 0; i < 3; ++i) {
    auto* node = static_cast<KSFileHashNode*>(table.Insert(&files));
    node->key.name = names[i];
    node->value = i + 10;
  }
  // Insert runs before the node has its name, so the nodes have to be sorted into the buckets of
  // their real keys before Find can reach them.
  table.Rehash();
  auto* found = static_cast<KSFileHashNode*>(table.Find(CHashKeyC8P("CHR_B.PAC")));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value, 11u);
  EXPECT_EQ(table.Find(CHashKeyC8P("chr_c.pac")), nullptr);

  Eff3DFileNameHashNodeFactory effects;
  auto* effect = static_cast<Eff3DFileNameHashNode*>(effects.Create());
  EXPECT_EQ(effect->value, 0u);
  EXPECT_EQ(Name32(effect->key.name.text), std::string(32, '\0'));
  delete effect;
}

TEST(NameKeys, AppendName32KeepsAtMost31Characters) {
  char name[32];
  // The filler shows that the bytes behind the text are overwritten with zeros.
  std::memset(name, 'x', sizeof(name));
  std::strcpy(name, "01234567890123456789");
  EXPECT_EQ(AppendName32(name, "abcdefghijklmnopqrst"), name);
  // 20 characters are present, so 11 of the 20 new ones fit ('a' to 'k') and byte 31 stays zero.
  EXPECT_EQ(Name32(name), std::string("01234567890123456789abcdefghijk") + '\0');

  std::memset(name, 'x', sizeof(name));
  name[0] = 0;
  AppendName32(name, "");
  EXPECT_EQ(Name32(name), std::string(32, '\0'));

  std::memset(name, 'x', sizeof(name));
  std::strcpy(name, "cell_");
  AppendName32(name, "01");
  EXPECT_EQ(Name32(name), std::string("cell_01") + std::string(25, '\0'));

  // A buffer without a zero byte is cut at 31 characters and nothing is appended.
  std::memset(name, 'y', sizeof(name));
  AppendName32(name, "z");
  EXPECT_EQ(Name32(name), std::string(31, 'y') + '\0');
}

}  // namespace

namespace {

TEST(BattleFactories, EachMakesItsObject) {
  SCENE_CBattleFactory battle;
  std::unique_ptr<VX_TaskNode> scene(battle.Create());
  ASSERT_NE(dynamic_cast<SCENE_CBattle*>(scene.get()), nullptr);
  EXPECT_EQ(static_cast<SCENE_CBattle*>(scene.get())->networkExitCode, 0u);
  SCENE_CExtraFactory extra;
  // The temporary pointer lives until the comparison is done and then deletes the object.
  EXPECT_NE(dynamic_cast<SCENE_CExtra*>(std::unique_ptr<VX_TaskNode>(extra.Create()).get()), nullptr);
  SCENE_CAdvFactory story;
  EXPECT_NE(dynamic_cast<SCENE_CAdv*>(std::unique_ptr<VX_TaskNode>(story.Create()).get()), nullptr);
  KS_CModelObjInstanceFactory models;
  std::unique_ptr<VX_CModelInstance> model(models.Create());
  auto* pooled = dynamic_cast<KS_CModelObjInstance*>(model.get());
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(pooled->handle, 0xFFFFFFFFu);
  KSFileHashNodeFactory files;
  std::unique_ptr<CHashNode> file(files.Create());
  EXPECT_EQ(static_cast<KSFileHashNode*>(file.get())->value, 0u);
}

}  // namespace
