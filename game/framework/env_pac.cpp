/*
 * Holds a block of title storage, checks it and serves the files of the archive inside. The block
 * must already lie in buffer_ when Accept is called; Accept recognises the wrapper, records where
 * the archive starts and has Parse read the tuning values from "tmsenv.info". Find then looks up
 * files by name, and answers null while no block is loaded. Both accepting and resetting tell the
 * game environment to reload.
 */
#include <cstring>

#include "engine/core/byte_view.h"
#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"
#include "game/framework/env_pac_checksum.h"
#include "game/framework/game_env.h"
#include "game/framework/key_value_text.h"

namespace {

constexpr uint32_t kKvrmHeader = 16;

}  // namespace

GAME_CEnvPac* GAME_GetTextTable() {
  static GAME_CEnvPac* pac = new GAME_CEnvPac;
  return pac;
}

// These values stand until a pack overrides them. Accept does not restore them, so a key absent
// from a later block keeps its current value.
void GAME_CEnvPac::SetNetDefaults() {
  PublicityVersion = SystemVoicePublicity = MaxCatalogVersionInTMS = 0;
  NetPSRNear_Base = 100;
  NetPSRQuick_Start = 50;
  NetPSRQuick_Add = 50;
  NetNextEventTime_Min = 120;
  NetNextEventTime_Max = 240;
  NetPhaseUpCount_Min = 6;
  NetPhaseUpCount_Max = 10;
  NetReserve07 = NetReserve08 = 0;
}

void GAME_CEnvPac::Clear() {
  Loaded = Parsed = ChecksumOk = 0;
  packOffset_ = packSize_ = 0;
  std::memset(buffer_, 0, sizeof buffer_);
  SetNetDefaults();
}

void GAME_CEnvPac::Reset() {
  Clear();
  GAME_GetGameEnv()->SetForceReload();
}

int GAME_CEnvPac::Accept(uint32_t size) {
  ChecksumOk = 0;
  Loaded = Parsed = 0;
  // An oversized block becomes an empty view, so both header tests fail and it is refused.
  VX_ByteView block(buffer_, size <= kCapacity ? size : 0);
  if (block.Has(0, kKvrmHeader) && std::memcmp(buffer_, "KVRM", 4) == 0) {
    // The sum is made in 64 bits so that a length field near the 32-bit limit cannot wrap round to
    // a small, matching size.
    uint64_t total = uint64_t(block.U32(8)) + kKvrmHeader;
    if (total == size) {
      uint32_t stored = block.U32(4);
      // The fold reads whole words; the bytes past a partial last word count as zero
      // (the capacity is a whole number of words, so they lie inside the buffer).
      uint32_t words = static_cast<uint32_t>((total + 3) / 4);
      // For a total of 117 bytes, words is 30 and the three bytes 117 to 119 are cleared, so
      // leftovers of an earlier block do not enter the fold.
      std::memset(buffer_ + total, 0, words * 4 - total);
      uint32_t folded = GAME_EnvPacChecksum(buffer_, words);
      if (folded == stored) {
        ChecksumOk = 1;
        Loaded = 1;
        packOffset_ = kKvrmHeader;
        packSize_ = size - kKvrmHeader;
      }
    }
  } else if (block.Has(0, 12) && std::memcmp(buffer_, "FPAC", 4) == 0 && block.U32(8) == size) {
    // This form has no checksum of its own, so ChecksumOk stays 0 although the block is loaded.
    Loaded = 1;
    packOffset_ = 0;
    packSize_ = size;
  }
  if (Loaded) {
    Parse();
  } else {
    VX_LogError("title storage: delivered block of %u bytes refused", size);
  }
  // A refused block also forces a reload, because the pack held before it is no longer available.
  GAME_GetGameEnv()->SetForceReload();
  return static_cast<int>(Loaded);
}

const uint8_t* GAME_CEnvPac::Find(const char* name, uint32_t* size) const {
  if (size) *size = 0;
  if (!Loaded || !name) return nullptr;
  VX_PacArchive pack(buffer_ + packOffset_, packSize_);
  int32_t index = pack.Find(name);
  if (index < 0) return nullptr;
  if (size) *size = pack.GetSize(static_cast<uint32_t>(index));
  return pack.GetData(static_cast<uint32_t>(index));
}

void GAME_CEnvPac::Parse() {
  if (Parsed) return;
  // Set before the search, so a pack without the file is not searched again until Accept clears
  // the mark.
  Parsed = 1;
  uint32_t size = 0;
  const uint8_t* text = Find("tmsenv.info", &size);
  if (!text) return;
  static const struct {
    const char* key;
    int32_t GAME_CEnvPac::*field;
  } kKeys[] = {
      {"PublicityVersion", &GAME_CEnvPac::PublicityVersion},
      {"SystemVoicePublicity", &GAME_CEnvPac::SystemVoicePublicity},
      {"MaxCatalogVersionInTMS", &GAME_CEnvPac::MaxCatalogVersionInTMS},
      {"NetPSRNear_Base", &GAME_CEnvPac::NetPSRNear_Base},
      {"NetPSRQuick_Start", &GAME_CEnvPac::NetPSRQuick_Start},
      {"NetPSRQuick_Add", &GAME_CEnvPac::NetPSRQuick_Add},
      {"NetNextEventTime_Min", &GAME_CEnvPac::NetNextEventTime_Min},
      {"NetNextEventTime_Max", &GAME_CEnvPac::NetNextEventTime_Max},
      {"NetPhaseUpCount_Min", &GAME_CEnvPac::NetPhaseUpCount_Min},
      {"NetPhaseUpCount_Max", &GAME_CEnvPac::NetPhaseUpCount_Max},
      {"NetReserve07", &GAME_CEnvPac::NetReserve07},
      {"NetReserve08", &GAME_CEnvPac::NetReserve08},
  };
  GAME_ForEachKeyValueLine(text, size, [&](const GAME_CKeyValueLine& line) {
    for (const auto& k : kKeys)
      if (line.Is(0, k.key)) this->*k.field = line.Number(1);
  });
}
