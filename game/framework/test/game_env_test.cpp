/*
 * Checks how the settings object fills its numbered records from catalogue text, and how the
 * title-storage object takes in blocks of tuning values. Catalogue text reaches the parser either
 * directly or as a packed file that is stored in its slot, unpacked there and then parsed, in that
 * order. Title-storage blocks are copied into the object's own buffer before it is told their
 * size. Some inputs come from the kit's writers; others are built byte by byte here, so that the
 * readers are also held to a layout the kit had no part in.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/fatal_error.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/game_env.h"
#include "game/framework/key_value_text.h"
#include "game/framework/test/game_state_fixture.h"
#include "tools/kit/env_catalogue.h"

class GameEnvTest : public GameStateTest {
 protected:
  // The length is passed explicitly, so a last line without a newline still has to be read.
  void Parse(const std::string& text) {
    env->ParseCatalogueText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // Accept is told only a size and reads the object's own buffer, so the bytes must be copied
  // there first. The block has to fit that buffer, because the copy comes before the size check.
  int Accept(const kit::Bytes& block) {
    std::copy(block.begin(), block.end(), pac->GetBuffer());
    return pac->Accept(static_cast<uint32_t>(block.size()));
  }
  // Both objects come from global getters and are shared by the tests; the base SetUp calls
  // nothing on either directly.
  GAME_CGameEnv* env = GAME_GetGameEnv();
  GAME_CEnvPac* pac = GAME_GetTextTable();
};

TEST_F(GameEnvTest, CatalogueFillsItsRecordsAndTheNewestIsCurrent) {
  Parse("// header comment\nVERSION 3\nJustGuardFrame 5\r\n\r\nVERSION 1\nMaxKnownCharID ZZ\nGuardCrushDamageRate 80\n"
        "PersonalSENum TW 4\nPersonalSENum KD 9\n//JustGuardFrame 9");
  // The highest number is the newest, not the last one read: VERSION 1 follows VERSION 3 in the
  // text.
  EXPECT_EQ(env->NewestVersion, 3);
  EXPECT_EQ(GAME_GetCurrentSystemSettings(), &env->Settings[3]);
  EXPECT_EQ(GAME_CGameEnv::GetJustGuardFrame(&env->Settings[3]), 5);
  EXPECT_EQ(env->Settings[1].MaxKnownCharID, 0);  // a code not in the roster
  EXPECT_EQ(env->Settings[1].GuardCrushDamageRate, 80);
  EXPECT_EQ(GAME_CGameEnv::GetPersonalSENum(&env->Settings[1], 17), 4);
  EXPECT_EQ(GAME_CGameEnv::GetPersonalSENum(&env->Settings[1], 4), 0);
  // Record 3 has no such line and keeps the default 90; the 80 went to record 1 alone.
  EXPECT_EQ(env->Settings[3].GuardCrushDamageRate, 90);
}

TEST_F(GameEnvTest, SampleCatalogueReadsWhatTheKitWrote) {
  kit::Bytes file = kit::WriteCatalogueEnv(kit::SampleCatalogueText());
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(GAME_CGameEnv::kCatalogueSlot, static_cast<uint32_t>(file.size())), 1);
  std::copy(file.begin(), file.end(), slots->GetBuffer(GAME_CGameEnv::kCatalogueSlot));
  // Unpacking replaces the slot's packed bytes with the text, so it must come between the copy and
  // ParseCatalogue.
  ASSERT_EQ(GAME_UnpackFileSlot(GAME_CGameEnv::kCatalogueSlot), 1);
  env->ParseCatalogue();
  // Parsing gives the slot's buffer up, so a second parse would need the file stored again.
  EXPECT_EQ(slots->GetBuffer(GAME_CGameEnv::kCatalogueSlot), nullptr);
  EXPECT_EQ(env->SystemVoiceMax, 24);
  EXPECT_EQ(env->NewestVersion, 1);
  const GAME_CSystemSettings& r0 = env->Settings[0];
  EXPECT_EQ(r0.MaxKnownCharID, 17);
  EXPECT_EQ(r0.Tutorial_Coach[1], 12);
  EXPECT_EQ(r0.Tutorial_Class[0].count, 1u);
  EXPECT_EQ(r0.Tutorial_Class[0].entries[0][2], 1);
  EXPECT_EQ(env->Settings[1].CommonVoiceNum[0][0], 2);
  EXPECT_EQ(GAME_CGameEnv::GetSpecialVoiceNum(&env->Settings[1], 16, 0), 1);
  EXPECT_EQ(env->Settings[1].PrimalPalette[0][2], 3);
  // The newest record's lessons: class A's four, the second of two missions for "PK" (4)
  // coached by "TS" (8); class D's one for each fighter.
  const GAME_CSystemSettings::TutorialClass& classA = env->Settings[1].Tutorial_Class[0];
  EXPECT_EQ(classA.count, 4u);
  EXPECT_EQ(classA.entries[1][0], 2);
  EXPECT_EQ(classA.entries[1][1], 4);
  EXPECT_EQ(classA.entries[1][2], 8);
  EXPECT_EQ(env->Settings[1].Tutorial_Class[3].count, 19u);
  EXPECT_EQ(env->Settings[1].Tutorial_Class[3].entries[18][1], 18);
  // The array has one element beyond the kRecords numbered ones, and it holds a copy of record 0.
  EXPECT_EQ(env->Settings[GAME_CGameEnv::kRecords].MaxKnownCharID, 17);  // record 0 as read
}

TEST_F(GameEnvTest, AMissingCatalogueIsSkippedOnDefaultsAndSaysSoOnce) {
  // The log is compared whole at the end, so a message left by earlier work would fail the test.
  VX_ResetErrorLog();
  Parse("");
  const GAME_CSystemSettings before = env->Settings[0];
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // The working folder holds no data folder: the reader answers the size of a missing file.
  EXPECT_EQ(env->RequestCatalogue(VXWin_CFileReader_Thread::Get()), 0);
  EXPECT_EQ(env->CatalogueSize, 0u);
  EXPECT_EQ(slots->GetBuffer(GAME_CGameEnv::kCatalogueSlot), nullptr);
  // A missing file still counts as loaded, so a caller waiting on this answer can go on to
  // ParseCatalogue.
  EXPECT_EQ(env->IsCatalogueLoaded(), 1);
  env->ParseCatalogue();
  EXPECT_EQ(env->NewestVersion, 0);
  EXPECT_EQ(std::memcmp(&env->Settings[0], &before, sizeof(before)), 0);
  std::stringstream log;
  log << std::ifstream("assert.txt").rdbuf();
  // The request, the loaded check and the parse together leave exactly one line.
  EXPECT_EQ(log.str(), "data/catalog_env.pac: cannot be read; the settings keep their defaults\n");
}

TEST_F(GameEnvTest, OverlongLinesTokensAndIndicesAreSkipped) {
  std::string longToken(64, '7');
  std::string longLine = "JustGuardFrame 6 " + std::string(120, ' ');
  Parse("VERSION 2\nJustGuardFrame " + longToken + "\n" + longLine +
        "\nTutorial_Coach DV 30\nTutorial_Class 7\nTutorial_Class_SubClass DV KD 5\nChallenge_UpdateInfo DV 20 1\n"
        "SpecialVoiceNum DV GH 3\nVERSION 12\nJustGuardFrame 9\n");
  EXPECT_EQ(env->NewestVersion, 2);
  EXPECT_EQ(env->Settings[2].JustGuardFrame, 3);
  // The line after the refused VERSION 12 must land in no record, neither a clamped one nor the
  // one being filled before it.
  for (int i = 0; i < GAME_CGameEnv::kRecords; ++i) EXPECT_NE(env->Settings[i].JustGuardFrame, 9);
}

TEST_F(GameEnvTest, KeyValueLinesSplitIntoAtMostNineTokens) {
  std::string text = "a b c d e f g h i j\n\n  \t \r\nkey\t7";
  int lines = 0;
  // The tenth token "j" is dropped. The empty line and the one of blanks never reach the callback,
  // which leaves two calls; the second also shows that a tab separates tokens.
  GAME_ForEachKeyValueLine(reinterpret_cast<const uint8_t*>(text.data()), text.size(), [&](const GAME_CKeyValueLine& l) {
    if (lines++ == 0) {
      EXPECT_EQ(l.count, 9);
    } else {
      EXPECT_TRUE(l.Is(0, "key"));
      EXPECT_EQ(l.Number(1), 7);
    }
  });
  EXPECT_EQ(lines, 2);
}

TEST_F(GameEnvTest, TitleStorageAcceptsOnlyIntactBlocks) {
  const std::string text = "NetPSRNear_Base 140\nNetPhaseUpCount_Max 12\nSystemVoicePublicity 3\n";
  EXPECT_EQ(Accept(kit::WriteTitleStorageKvrm(text)), 1);
  EXPECT_EQ(pac->ChecksumOk, 1u);
  EXPECT_EQ(pac->GetNetPSRNearBase(), 140);
  EXPECT_EQ(pac->GetValue3(), 12);
  EXPECT_EQ(env->ForceReload, 1u);

  pac->Reset();
  kit::Bytes bad = kit::WriteTitleStorageKvrm(text);
  // The checksum is the second word of the head, at offset 4; the payload stays intact, so only
  // the comparison can refuse the block.
  bad[4] ^= 1;  // checksum off by one bit
  EXPECT_EQ(Accept(bad), 0);
  EXPECT_EQ(pac->GetNetPSRNearBase(), 100);

  // A bare archive without the "KVRM" head is accepted as well.
  kit::Bytes pack = kit::WriteTitleStoragePac(text);
  EXPECT_EQ(Accept(pack), 1);
  EXPECT_EQ(pac->GetSystemVoicePublicity(), 3);
  pac->Reset();
  EXPECT_EQ(pac->Accept(static_cast<uint32_t>(pack.size() - 1)), 0);
  EXPECT_EQ(pac->Accept(GAME_CEnvPac::kCapacity + 1), 0);
  uint32_t size = 1;
  // A failed lookup also writes the size: the 1 set beforehand becomes 0.
  EXPECT_EQ(pac->Find("tmsenv.info", &size), nullptr);
  EXPECT_EQ(size, 0u);
}

namespace {

// Writes the value low byte first, so 80 becomes 50 00 00 00 in hex. The four bytes must already
// exist in the vector.
void Put32(kit::Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A packed archive of one entry "tmsenv.info", laid out by hand: 32-byte header (magic,
// data base, total size in the third word, count 1, flags 0, name length 20), one 48-byte
// entry (name, reserved, data offset 0, data size), then the text.
kit::Bytes HandPack(const std::string& text) {
  kit::Bytes b(80, 0);
  b[0] = 'F', b[1] = 'P', b[2] = 'A', b[3] = 'C';
  // The data base is 32 + 48 = 80, and the entry's offset 0 counts from there.
  Put32(b, 4, 80);
  Put32(b, 12, 1);
  Put32(b, 20, 20);
  const char name[] = "tmsenv.info";
  std::copy(name, name + sizeof(name) - 1, b.begin() + 32);
  Put32(b, 32 + 24, 0);
  Put32(b, 32 + 28, static_cast<uint32_t>(text.size()));
  b.resize(80 + text.size());  // copied in place: gcc -O3 misreads an insert into the vector
  std::copy(text.begin(), text.end(), b.begin() + 80);
  // The total size is known only once the text has been appended.
  Put32(b, 8, static_cast<uint32_t>(b.size()));
  return b;
}

// The block with its 16-byte "KVRM" head; the checksum folds the words of the whole block
// (a partial last word read with zeros, the checksum word as 0): c = rotl1(c ^ word).
kit::Bytes HandKvrm(const kit::Bytes& payload) {
  kit::Bytes b(16, 0);
  b[0] = 'K', b[1] = 'V', b[2] = 'R', b[3] = 'M';
  // The size counts the payload alone, without the 16-byte head.
  Put32(b, 8, static_cast<uint32_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  uint32_t c = 0;
  for (size_t at = 0; at < b.size(); at += 4) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4 && at + i < b.size(); ++i) word |= uint32_t(b[at + i]) << (8 * i);
    // The word is still zero here because it is filled in after the loop; a reader folding the
    // finished block has to blank it to reach the same sum.
    if (at == 4) word = 0;
    c ^= word;
    // The top bit comes round to the bottom. The first word "KVRM" is 0x4D52564B and leaves c =
    // 0x9AA4AC96.
    c = (c << 1) | (c >> 31);
  }
  Put32(b, 4, c);
  return b;
}

}  // namespace

TEST_F(GameEnvTest, TitleStorageReadsHandWrittenBlocks) {
  const std::string text = "// tuning\r\nNetPSRQuick_Add 77\r\nNetNextEventTime_Min 300\r\nNetReserve07 -5\n";
  kit::Bytes block = HandKvrm(HandPack(text));
  // 16 of head, 80 of archive tables and 73 of text make 169 bytes, so the last word holds a
  // single byte.
  ASSERT_NE(block.size() % 4, 0u);  // the fold meets a partial last word
  EXPECT_EQ(Accept(block), 1);
  EXPECT_EQ(pac->GetNetPSRQuickAdd(), 77);
  EXPECT_EQ(pac->GetValue0(), 300);
  EXPECT_EQ(pac->NetReserve07, -5);
  pac->Reset();
  kit::Bytes longer = block;
  // The head now names 169 bytes while only 153 follow it.
  Put32(longer, 8, static_cast<uint32_t>(block.size()));  // payload size that names the whole block
  EXPECT_EQ(Accept(longer), 0);
  EXPECT_EQ(pac->GetNetPSRQuickAdd(), 50);
  EXPECT_EQ(Accept(HandPack(text)), 1);
  // Without a head there is no checksum to confirm, so the flag stays 0 although the values are
  // read.
  EXPECT_EQ(pac->ChecksumOk, 0u);
  EXPECT_EQ(pac->GetValue0(), 300);
  pac->Reset();
}

TEST_F(GameEnvTest, ACompressedCatalogueWrittenByHandIsRead) {
  // "DFASFPAC", unpacked size, packed size, then a zlib stream holding one stored block.
  const std::string text = "VERSION 2\nJustGuardFrame 7\nSystemVoiceMax 31\n";
  // Two bytes of zlib header, then the deflate block header: last block, stored.
  kit::Bytes zlib = {0x78, 0x01, 0x01};
  const uint16_t n = static_cast<uint16_t>(text.size());
  // A stored block gives its length and the complement, low byte first: 45 characters make 2D 00
  // D2 FF.
  zlib.insert(zlib.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
  zlib.insert(zlib.end(), text.begin(), text.end());
  uint32_t a = 1, b = 0;  // Adler-32 of the text, big-endian at the end
  for (char c : text) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = b << 16 | a;
  zlib.insert(zlib.end(), {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)});
  kit::Bytes file = {'D', 'F', 'A', 'S', 'F', 'P', 'A', 'C', 0, 0, 0, 0, 0, 0, 0, 0};
  Put32(file, 8, static_cast<uint32_t>(text.size()));
  // The packed size covers the zlib stream only: 3 + 4 + 45 + 4 = 56, without the 16-byte head.
  Put32(file, 12, static_cast<uint32_t>(zlib.size()));
  file.insert(file.end(), zlib.begin(), zlib.end());

  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(GAME_CGameEnv::kCatalogueSlot, static_cast<uint32_t>(file.size())), 1);
  std::copy(file.begin(), file.end(), slots->GetBuffer(GAME_CGameEnv::kCatalogueSlot));
  ASSERT_EQ(GAME_UnpackFileSlot(GAME_CGameEnv::kCatalogueSlot), 1);
  env->ParseCatalogue();
  EXPECT_EQ(env->NewestVersion, 2);
  EXPECT_EQ(env->Settings[2].JustGuardFrame, 7);
  EXPECT_EQ(env->SystemVoiceMax, 31);
}

TEST_F(GameEnvTest, SettingsIndexFromPeersAndReplaysIsChecked) {
  Parse("VERSION 4\n");
  // 77 names no record, so the newest, 4, is requested instead.
  env->ReplaySettingsIndex = 77;
  work.GameMode = kModeReplay;
  env->SelectForScene();
  EXPECT_EQ(env->RequestedIndex, 4);
  env->ReplaySettingsIndex = 2;
  env->SelectForScene();
  // Record 2 is taken although the text has no VERSION 2: the index only has to lie within the
  // records.
  EXPECT_EQ(env->RequestedIndex, 2);
  // Selecting only notes the wanted index; it starts no load.
  EXPECT_EQ(env->ReloadState, 0u);
  work.GameMode = kModeArcade;
  save->Live().SetU32(kSaveSettingsChoice, 2);
  env->SelectForScene();
  // The replay index is still 2, but outside a replay it is not consulted.
  EXPECT_EQ(env->RequestedIndex, 1);
}
