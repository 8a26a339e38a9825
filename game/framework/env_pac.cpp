#include <cstring>

#include "engine/core/byte_view.h"
#include "engine/core/fatal_error.h"
#include "game/framework/game_env.h"
#include "game/framework/key_value_text.h"

namespace {

constexpr uint32_t kKvrmHeader = 16;

// The entry of an "FPAC" pack named name, checked against the pack's size.
VX_ByteView FindPackEntry(VX_ByteView pack, const char* name) {
  if (!pack.Has(0, 32) || std::memcmp(pack.Data(), "FPAC", 4) != 0) return {};
  uint32_t base = pack.U32(4), count = pack.U32(12), flags = pack.U32(16), nameLength = pack.U32(20);
  if ((flags & 2) || nameLength == 0 || nameLength > 1024) return {};
  uint64_t stride = ((uint64_t(nameLength) + 12) & ~uint64_t(15)) + 16;
  if (!pack.Has(32, uint64_t(count) * stride)) return {};
  size_t wanted = std::strlen(name);
  if (wanted >= nameLength) return {};
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = pack.Data() + 32 + i * stride;
    if (std::memcmp(entry, name, wanted + 1) != 0) continue;
    uint64_t at = uint64_t(base) + pack.U32(32 + i * stride + nameLength + 4);
    return pack.Sub(at, pack.U32(32 + i * stride + nameLength + 8));
  }
  return {};
}

}  // namespace

uint32_t GAME_EnvPacChecksum(const uint8_t* block, uint32_t words) {
  VX_ByteView view(block, size_t(words) * 4);
  uint32_t c = 0;
  for (uint32_t i = 0; i < words; ++i) {
    uint32_t x = c ^ view.U32(i * 4);
    c = (x << 1) | (x >> 31);
  }
  return c;
}

GAME_CEnvPac* GAME_GetTextTable() {
  static GAME_CEnvPac* pac = new GAME_CEnvPac;
  return pac;
}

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

void GAME_CEnvPac::Reset() {
  Loaded = Parsed = 0;
  packOffset_ = packSize_ = 0;
  std::memset(buffer_, 0, sizeof buffer_);
  SetNetDefaults();
  GAME_GetGameEnv()->SetForceReload();
}

int GAME_CEnvPac::Accept(uint32_t size) {
  ChecksumOk = 0;
  Loaded = Parsed = 0;
  VX_ByteView block(buffer_, size <= kCapacity ? size : 0);
  if (block.Has(0, kKvrmHeader) && std::memcmp(buffer_, "KVRM", 4) == 0) {
    uint64_t total = uint64_t(block.U32(8)) + kKvrmHeader;
    if (total == size) {
      uint32_t stored = block.U32(4);
      // The fold reads whole words; the bytes past a partial last word count as zero
      // (the capacity is a whole number of words, so they lie inside the buffer).
      uint32_t words = static_cast<uint32_t>((total + 3) / 4);
      std::memset(buffer_ + total, 0, words * 4 - total);
      std::memset(buffer_ + 4, 0, 4);
      uint32_t folded = GAME_EnvPacChecksum(buffer_, words);
      std::memcpy(buffer_ + 4, &stored, 4);
      if (folded == stored) {
        ChecksumOk = 1;
        Loaded = 1;
        packOffset_ = kKvrmHeader;
        packSize_ = size - kKvrmHeader;
      }
    }
  } else if (block.Has(0, 12) && std::memcmp(buffer_, "FPAC", 4) == 0 && block.U32(8) == size) {
    Loaded = 1;
    packOffset_ = 0;
    packSize_ = size;
  }
  if (Loaded) {
    Parse();
  } else {
    VX_LogError("title storage: delivered block of %u bytes refused", size);
  }
  GAME_GetGameEnv()->SetForceReload();
  return static_cast<int>(Loaded);
}

const uint8_t* GAME_CEnvPac::Find(const char* name, uint32_t* size) const {
  if (size) *size = 0;
  if (!Loaded || !name) return nullptr;
  VX_ByteView entry = FindPackEntry(VX_ByteView(buffer_ + packOffset_, packSize_), name);
  if (!entry.Data()) return nullptr;
  if (size) *size = static_cast<uint32_t>(entry.Size());
  return entry.Data();
}

void GAME_CEnvPac::Parse() {
  if (Parsed) return;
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
