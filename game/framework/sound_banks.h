// Sound banks built from sound packs: one bank sound per pack entry, pointing into the
// pack (which must stay where its owner keeps it, usually a preloaded-file slot). The
// four system banks come from preloaded slots at start-up and survive scene changes; the
// system-voice bank is rebuilt whenever the system-voice option changes. Main thread only.
#pragma once
#include <cstdint>

class VX_PacArchive;

// Builds a bank from the packs (new, or in place of the one routing entry `entry`
// holds) and registers it in the entry when the entry is below 29; 0 when the bank
// table has no room or nothing to replace.
int CreateSoundList(uint32_t entry, const VX_PacArchive* packs, uint32_t count, int replace);
// Banks 0, 1, 3 and 2 from preloaded slots 3, 8, 4 and 5, then the bank table's mark; the
// routing's loaded system voice becomes the default one, whose pack slot 8 holds.
int CreateSystemBanks();

// The system-voice pack for an option value (0 to 40), or the default pack's name for
// a value out of range.
const char* GetSystemVoicePackName(int32_t option);
// Empties the system-voice bank and frees its preloaded slot.
int DropSystemVoiceBank();
// Sizes the preloaded slot to the current option's pack and queues its read; writes the
// request's index. 0 when the pack is missing or no request is free.
int LoadSystemVoicePack(uint32_t* request);
// Once the read has finished: the system-voice bank from the slot.
int RebuildSystemVoiceBank();
