#include "tools/kit/env_catalogue.h"

#include "game/framework/env_pac_checksum.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

Bytes TextPack(const std::string& text) { return WritePac({{"tmsenv.info", Bytes(text.begin(), text.end())}}); }

}  // namespace

Bytes WriteCatalogueEnv(const std::string& text) { return WriteCompressedPac(Bytes(text.begin(), text.end())); }

Bytes WriteTitleStorageKvrm(const std::string& text) {
  Bytes payload = TextPack(text);
  ByteWriter w;
  w.Raw("KVRM", 4);
  w.U32(0);
  w.U32(static_cast<uint32_t>(payload.size()));
  w.U32(0);
  w.Raw(payload);
  Bytes block = w.Take();
  Bytes padded = block;
  padded.resize((block.size() + 3) / 4 * 4, 0);
  uint32_t c = GAME_EnvPacChecksum(padded.data(), static_cast<uint32_t>(padded.size() / 4));
  for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(c >> (8 * i));
  return block;
}

Bytes WriteTitleStoragePac(const std::string& text) {
  Bytes pack = TextPack(text);
  uint32_t size = static_cast<uint32_t>(pack.size());
  for (int i = 0; i < 4; ++i) pack[8 + i] = static_cast<uint8_t>(size >> (8 * i));
  return pack;
}

namespace {

// The newest record's lessons (lesson_packs.h): class A's four lessons (one mission, then
// two, then one and one), class B's seven and class C's three lessons of one mission each,
// "VS" and "PK" in turn, and class D's one lesson of each fighter; "TS" coaches them all.
std::string SampleLessonTable() {
  std::string table = "Tutorial_Class 0\r\nTutorial_Class_SubClass VS TS 1\r\nTutorial_Class_SubClass PK TS 2\r\n"
                      "Tutorial_Class_SubClass VS TS 1\r\nTutorial_Class_SubClass PK TS 1\r\n";
  const struct {
    int lessonClass;
    uint32_t lessons;
  } oneMissionClasses[] = {{1, kSampleClassBLessons}, {2, kSampleClassCLessons}};
  for (const auto& c : oneMissionClasses) {
    table += "Tutorial_Class " + std::to_string(c.lessonClass) + "\r\n";
    for (uint32_t lesson = 0; lesson < c.lessons; ++lesson)
      table += std::string("Tutorial_Class_SubClass ") + (lesson % 2 ? "PK" : "VS") + " TS 1\r\n";
  }
  table += "Tutorial_Class 3\r\n";
  for (const char* code : kRosterCodes) table += std::string("Tutorial_Class_SubClass ") + code + " TS 1\r\n";
  return table;
}

}  // namespace

// Record 1 is the one the game runs: ten challenge missions for each sample fighter, none
// for the others, and the second of PK's new in this update.
std::string SampleCatalogueText() {
  return "// environment catalogue\r\n"
         "SystemVoiceMax 24\r\n"
         "VERSION 0\r\n"
         "MaxKnownCharID TW\r\n"
         "Tutorial_CoachNum 2\r\n"
         "Tutorial_Coach TS 0\r\n"
         "Tutorial_Coach MI 1\r\n"
         "Tutorial_Class 0\r\n"
         "Tutorial_Class_SubClass DV KD 1\r\n"
         "Challenge_CharInfo DV 10\r\n"
         "\r\n"
         "VERSION 1\r\n"
         "MaxKnownCharID OD\r\n"
         "JustGuardFrame 4\r\n"
         "GuardCrushDamageRate 85\r\n"
         "CommonVoiceNum RP 0 2\r\n"
         "SpecialVoiceNum GH DV 1\r\n"
         "PersonalSENum TW 2\r\n"
         "PrimalPaletteRP 1 2 3\r\n"
         "Challenge_CharInfo DV 0\r\n"
         "Challenge_CharInfo KD 0\r\n"
         "Challenge_CharInfo VS 10\r\n"
         "Challenge_CharInfo IM 0\r\n"
         "Challenge_CharInfo PK 10\r\n"
         "Challenge_CharInfo GB 0\r\n"
         "Challenge_CharInfo SM 0\r\n"
         "Challenge_CharInfo QR 0\r\n"
         "Challenge_CharInfo TS 0\r\n"
         "Challenge_CharInfo OS 0\r\n"
         "Challenge_CharInfo ZK 0\r\n"
         "Challenge_CharInfo IV 0\r\n"
         "Challenge_CharInfo MI 0\r\n"
         "Challenge_CharInfo VG 0\r\n"
         "Challenge_CharInfo YS 0\r\n"
         "Challenge_CharInfo RP 0\r\n"
         "Challenge_CharInfo GH 0\r\n"
         "Challenge_CharInfo TW 0\r\n"
         "Challenge_CharInfo OD 0\r\n"
         "Challenge_UpdateInfo PK 1 1\r\n" +
         SampleLessonTable();
}

}  // namespace kit
