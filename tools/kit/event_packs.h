// The sample data's compiled event scripts: each sample fighter's five arcade events
// (intros "ArcadeEvent01_A" to "ArcadeEvent05_A", endings "..._B") with their message
// texts, voices and portraits, and the story scripts whose checkpoints start-up counts.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/sound_pack.h"

namespace kit {

// The arcade event script's source: both windows type a line each with faces, a voice
// sets the wait, the screen turns white and clears again before the fight.
std::string SampleArcadeEventSource(const std::string& code);
// "event_arc<code>.pac": entry 0 the compiled script.
Bytes SampleArcadeEventPack(const std::string& code);
// "arceve<code>01.pac" to "05": font image, font data and the texts the script names.
Bytes SampleArcadeTextPack();
std::vector<std::pair<std::string, std::u16string>> SampleArcadeTexts();
// The voices the script plays (the fifth event's pack is also the ending's).
Bytes SampleArcadeVoicePack();
std::vector<ToneEntry> SampleArcadeVoiceTones();
// The opening lines of the sample's story scenes: the story's packs with the given voice
// pack, a room, both sample fighters' avatars, the text window and a first scene.
std::string SampleStoryStaging(const std::string& voicePack);
// The lines that stand the avatar of fighter `code` in the room at x (the sample's speakers
// stand at -380 and 380).
std::string SampleStorySpeaker(const std::string& code, int x);
// A story scenario: three checkpoints around a choice case and a story battle.
Bytes SampleStoryScript();
// The sample opening: one message of "vs", then the clear, which opens the first
// fighter's story on the story board.
Bytes SampleOpeningScript();

// Writes every pack above under <dataRoot>.
bool WriteSampleEventPacks(const std::string& dataRoot);

// Seeds of the event-script fuzz target (the sample scripts of each engine) and of the
// story-script fuzz target.
bool WriteEventScriptFuzzSeeds(const std::string& root);

}  // namespace kit
