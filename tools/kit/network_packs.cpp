/*
 * Builds the images and English texts of the network menus and writes the images to disk.
 * WriteSampleNetwork joins three image lists, two of them made here, into one common group
 * archive, then writes one shared empty archive under each language's file name. The texts take a
 * separate path: NetworkTexts starts from a fixed table, lets the helpers append to it and returns
 * the list, so storing it is left to the caller. Texts that belong together are tied by the
 * spelling of their ids alone, and nothing here checks for duplicates or gaps.
 */
#include "tools/kit/network_packs.h"

#include <cstdio>
#include <iterator>

#include "tools/kit/byte_writer.h"
#include "tools/kit/caption_image.h"
#include "tools/kit/languages.h"
#include "tools/kit/ranking_screen_packs.h"

namespace kit {

namespace {

// A value item's texts: its label, notice and one text a value.
void AddValueItem(LocalizeEntries* texts, const char* id, const char16_t* label, const char16_t* notice,
                  std::initializer_list<const char16_t*> values) {
  // All ids grow from one stem. PMCT_VoiceChat gives PMCT_VoiceChat for the label, PMCT_VoiceChatT
  // for the notice, then PMCT_VoiceChatV0 for "Any", V1 for "On" and V2 for "Off". An item with n
  // values therefore adds n + 2 entries.
  texts->push_back({id, label});
  texts->push_back({std::string(id) + "T", notice});
  int index = 0;
  // The number is the value's place in the list, from zero and without padding, so inserting or
  // moving a value changes the id of the texts after it. An empty list adds no V entries.
  for (const char16_t* value : values) texts->push_back({std::string(id) + "V" + std::to_string(index++), value});
}

// The room's seats, questions, tips and the 49 fixed chat messages.
void AddRoomInnerTexts(LocalizeEntries* texts) {
  // A message's place in this array becomes the number in its id: "Hello!" is 00 and "GG!" is 48.
  // Reordering the lines moves texts to other ids.
  static constexpr const char16_t* kMessages[] = {
      u"Hello!", u"Nice to meet you.", u"Good game!", u"Thank you!", u"One more?", u"Let's fight!",
      u"Please wait a moment.", u"Ready when you are.", u"I'm back.", u"Sorry!", u"Well played.", u"That was close!",
      u"Again!", u"You're strong!", u"Let me practise a bit.", u"Good luck!", u"Have fun!", u"Nice combo!",
      u"I'll watch for a while.", u"Your turn.", u"My connection is slow.", u"See you!", u"Thanks for the match.",
      u"Rematch?", u"I'm new here.", u"Any tips?", u"Great round!", u"Take your time.", u"Almost!", u"Yes.", u"No.",
      u"OK!", u"Please get ready.", u"I'll step down.", u"Switch sides?", u"Let's start.", u"Wait, please.",
      u"Team battle?", u"Joining team A.", u"Joining team B.", u"Go team!", u"Nice save!", u"Unbelievable!",
      u"Lag, sorry.", u"Be right back.", u"Last match for me.", u"Goodbye!", u"Cheers!", u"GG!"};
  // Stops the build if a message is added or lost by accident, which would shift the ids after it.
  // A count below 100 also keeps every number at two digits.
  static_assert(std::size(kMessages) == 49);
  for (size_t i = 0; i < std::size(kMessages); ++i) {
    // The prefix, two digits and the terminator need 15 bytes, so 24 are enough. The number is
    // padded with a zero: index 7 gives PMML_Message07.
    char id[24];
    std::snprintf(id, sizeof id, "PMML_Message%02zu", i);
    texts->push_back({id, kMessages[i]});
  }
  // Some prompts come in pairs, with and without an _Adhoc ending. Each id needs its own entry
  // even where the wording is the same, as with PMRI_TEAM_Control. The ^m marks are stored as they
  // stand; nothing here expands them.
  const LocalizeEntries room = {
      {"NTWK_NowTraining", u"Training"},
      {"NTWK_OK2Training", u"Press ^mOK; to train"},
      {"NTWK_DoYouGoToTrainingRoom", u"Train while you wait for an opponent?"},
      {"PMRI_RoomReleaseYesNo", u"Close the room? Every member will leave."},
      {"PMRI_RoomExitYesNo", u"Leave the room?"},
      {"PMRI_AskKick", u"Remove this member from the room?"},
      {"PMRI_AskGoToTeamBattle", u"Start the team battle?"},
      {"NTER_Pc_VcLimited", u"Chat is not available on this account."},
      {"NTER_Pc_InviteLimited", u"Invitations are not available on this account."},
      {"PMRI_ControlA", u"^mOK; Ready  ^mNG; Leave  ^mNorth; Give seat  ^mL1; Icons  ^mR1; Card"},
      {"PMRI_ControlA_Adhoc", u"^mOK; Ready  ^mNG; Leave  ^mNorth; Give seat"},
      {"PMRI_ControlB", u"^mNG; Leave  ^mL1; Icons  ^mR1; Card"},
      {"PMRI_ControlB_Adhoc", u"^mNG; Leave"},
      {"PMRI_TEAM_Control", u"^mOK; Choose team  ^mStart; Team battle  ^mNG; Leave"},
      {"PMRI_TEAM_Control_Adhoc", u"^mOK; Choose team  ^mStart; Team battle  ^mNG; Leave"},
      {"PMPI_RULE_Control", u"^mLeftRight; Match style  ^mR1; Team rule  ^mNG; Leave"},
      {"PMPI_RULE_Control_Adhoc", u"^mLeftRight; Match style  ^mNG; Leave"},
      {"PMPI_TT_RULE_Control", u"^mLeftRight; Match style  ^mR1; Life rule  ^mNG; Leave"},
      {"PMPI_TT_RULE_Control_Adhoc", u"^mLeftRight; Match style  ^mR1; Life rule  ^mNG; Leave"},
      {"PMRI_DCodeControlPS3", u"^mLeftRight; Page  ^mOK; Close"},
      {"PMRI_NetworkPlayerMatchRoomInnerDCode", u"The member's player card."},
      {"PMRI_PlayerMatchRoomInner_Playable", u"Get ready. The match begins when both are ready."},
      {"PMRI_PlayerMatchRoomInner_NotPlayable", u"Wait for your turn to fight."},
      {"PMRI_PlayerMatchRoomInner_Playable1vs1", u"One-on-one: fighters take turns by the room's rotation."},
      {"PMRI_PlayerMatchRoomInner_PlayableTeam1", u"Team battle: two teams of the same size."},
      {"PMRI_PlayerMatchRoomInner_PlayableTeam2", u"Team battle: teams of any size, health carried over."},
      {"PMRI_TEAM_BATTLE_Playable", u"Choose a team and get ready."},
      {"PMML_Help", u"Send a message to the room."},
      {"PMML_Help_TEAM", u"Send a message to the room and your team."},
  };
  // Copies the table to the end of the caller's list and leaves the entries already there in
  // place.
  texts->insert(texts->end(), room.begin(), room.end());
}

// The room list's half-transparent black band under the owner line, one pixel high.
HipImage OwnerBand() {
  HipImage band;
  band.width = 819;
  band.height = 1;
  // The width alone is the pixel count only because the height is 1; a taller band would need
  // width times height, as in RowPlate. The top byte, 0x80, is 128 of 255 and so about half
  // opaque, and the colour bytes are zero.
  band.pixels.assign(band.width, 0x80000000);
  band.scheme = HipScheme::RunA;
  return band;
}

// A row plate or cursor: a fill with an edge two pixels wide. The room name stands 16 pixels
// above a row's origin, over the plate's top: a wide opaque edge hid half of it.
HipImage RowPlate(uint32_t width, uint32_t height, uint32_t fill, uint32_t edge) {
  HipImage plate;
  plate.width = width;
  plate.height = height;
  // The whole plate gets the fill first and the loop then overwrites the edge, so the two steps
  // cannot be swapped. Widening to size_t before multiplying keeps the product from wrapping at 32
  // bits; 1300 by 44 gives 57200 pixels.
  plate.pixels.assign(size_t(width) * height, fill);
  plate.scheme = HipScheme::RunA;
  // The tests add 2 to x and y because subtracting 2 from an unsigned width or height below 2
  // would wrap. At 1300 by 44 the edge is columns 0, 1, 1298 and 1299 and rows 0, 1, 42 and 43. A
  // plate of four pixels or fewer in either direction is all edge.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) plate.pixels[size_t(y) * width + x] = edge;
  return plate;
}

}  // namespace

NamedHips NetworkImages() {
  // The top byte of each colour is its opacity. akawaku.hip has a fill of 0x40, about a quarter
  // opaque, inside a fully opaque edge, while the two playermatch plates made by RowPlate have a
  // denser fill and a softer edge of 0xC0. AddCaptions finds images by file name, so renaming a
  // column title here means renaming it in the caption list too.
  NamedHips images = {
          {"gamertag_2.hip", FramedImage(560, 64, 0xC0203048)},
          {"you.hip", FramedImage(48, 24, 0xFFE0C040)},
          {"akawaku.hip", RowPlate(1300, 44, 0x40E04040, 0xFFE04040)},
          {"playermatch_1.hip", RowPlate(1300, 44, 0xA0183050, 0xC06080B0)},
          {"playermatch_3.hip", RowPlate(1300, 44, 0xA0284060, 0xC06080B0)},
          {"playermatch_4.hip", FramedImage(900, 44, 0xA0183050)},
          {"section_dot.hip", FramedImage(4, 24, 0xFFA0A0A0)},
          {"ao_1.hip", FramedImage(1280, 40, 0xC0203860)},
          {"ao_2.hip", FramedImage(1690, 40, 0xC0203860)},
          {"bow_1.hip", FramedImage(16, 354, 0x80404040)},
          {"bow_2.hip", FramedImage(4, 64, 0xFFE0E0E0)},
          {"arrow_2.hip", FramedImage(16, 12, 0xFFE0E0E0)},
          {"arrow_3.hip", FramedImage(16, 12, 0xFFE0E0E0)},
          {"roomname.hip", FramedImage(120, 20, 0xFF5070A0)},
          {"player.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"spec.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"pslot.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"rounds.hip", FramedImage(40, 20, 0xFF5070A0)},
          {"time.hip", FramedImage(40, 20, 0xFF5070A0)},
          {"other.hip", FramedImage(120, 20, 0xFF5070A0)},
          {"playermatch_2_steam.hip", FramedImage(1200, 44, 0xA0203858)},
          {"level.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"result.hip", FramedImage(80, 20, 0xFF5070A0)},
          {"vc.hip", FramedImage(40, 20, 0xFF5070A0)},
          {"battle_rule_icon00.hip", FramedImage(96, 48, 0xFFC08030)},
          {"battle_rule_icon01.hip", FramedImage(96, 48, 0xFF3080C0)},
          {"battle_rule_icon02.hip", FramedImage(96, 48, 0xFF30C080)},
          {"bako2back.hip", OwnerBand()}};
  // The column titles name their columns.
  AddCaptions(images, {{"roomname.hip", u"ROOM"}, {"player.hip", u"PLAYERS"}, {"spec.hip", u"WATCH"},
                       {"pslot.hip", u"PRIVATE"}, {"rounds.hip", u"RND"}, {"time.hip", u"TIME"},
                       {"other.hip", u"RULES"}, {"level.hip", u"LEVEL"}, {"result.hip", u"RESULT"},
                       {"vc.hip", u"VC"}});
  return images;
}

// WriteSampleNetwork appends this list to the common archive, so the name shares one archive with
// the images of NetworkImages and RankingScreenImages.
NamedHips RankedMatchImages() { return {{"vs_2.hip", FramedImage(128, 96, 0xFFE0A020)}}; }

// Gathers the texts in three steps: the fixed table, the room's texts, then the items with
// selectable values. Each call builds a new list that the caller owns.
LocalizeEntries NetworkTexts() {
  // Ids in this table are written in full. A notice repeats its label's id with a "T", the same
  // form AddValueItem builds, so the two must be renamed together. NTWK_AnyV0 is a value text that
  // has no label or notice beside it.
  LocalizeEntries texts = {
      {"NTTP_RankedMatch", u"Ranked Match"},
      {"NTTP_RankedMatchT", u"Fight a player of your strength for rating points."},
      {"NTTP_PlayerMatch", u"Player Match"},
      {"NTTP_PlayerMatchT", u"Find a room or make one and fight freely."},
      {"NTTP_FriendsMatch", u"Friends Match"},
      {"NTTP_FriendsMatchT", u"Play with your friends."},
      {"NTTP_LeaderBoards", u"Leaderboards"},
      {"NTTP_LeaderBoardsT", u"See the rankings of every player."},
      {"NTTP_ContentsMarket", u"Contents Market"},
      {"NTTP_ContentsMarketT", u"Get new content."},
      {"NTTP_Control", u"^mUpDown; Select  ^mOK; Decide  ^mNG; Leave network mode"},
      {"NTTP_YourCatalogVersionIsOld", u"Your content is out of date.^n;Update it to play ranked matches."},
      {"PMTP_QuickMatch15", u"Quick Match"},
      {"PMTP_QuickMatch15T", u"Join the first room that has a seat."},
      {"PMTP_CustomMatch15", u"Custom Match"},
      {"PMTP_CustomMatch15T", u"Search for rooms by their rules."},
      {"PMTP_CreateRoom15", u"Create Room"},
      {"PMTP_CreateRoom15T", u"Make your own room and wait for players."},
      {"PMTP_Control", u"^mUpDown; Select  ^mOK; Decide  ^mNG; Back"},
      {"RMTM_QuickMatch15", u"Quick Match"},
      {"RMTM_QuickMatch15T", u"Search for an opponent near your rating."},
      {"RMTM_CustomMatch15", u"Custom Match"},
      {"RMTM_CustomMatch15T", u"Search with your own conditions."},
      {"RMTM_ArcadeMatch15", u"Arcade Match"},
      {"RMTM_ArcadeMatch15T", u"Fight the computer while an opponent is searched."},
      {"RMTM_TrainingMatch15", u"Training Match"},
      {"RMTM_TrainingMatch15T", u"Train while an opponent is searched."},
      {"RMTM_CustomSearch15", u"Custom Search"},
      {"RMTM_CustomSearch15T", u"List the ranked rooms and choose one."},
      {"ADTP_QuickMatch", u"Quick Match"},
      {"ADTP_QuickMatchT", u"Join the first local room that has a seat."},
      {"ADTP_CreateRoom", u"Create Room"},
      {"ADTP_CreateRoomT", u"Make a local room."},
      {"ADTP_ChangePlayerName", u"Player Name"},
      {"ADTP_ChangePlayerNameT", u"The name other players see."},
      {"ADTP_Control", u"^mUpDown; Select  ^mOK; Decide  ^mNG; Back"},
      {"NETMSG_ChatRestriction", u"Chat is restricted on this account."},
      {"RMQM_Control", u"^mNG; Stop searching"},
      {"RMQM_Search", u"Searching for an opponent..."},
      {"NTWK_AnyV0", u"Any"},
      {"CTRL_OKorStart2Begin", u"^mUpDown; Select  ^mOK; Begin  ^mNG; Back"},
      {"CTRL_LRChangeAndStart2Begin", u"^mUpDown; Select  ^mLeftRight; Change  ^mStart; Begin  ^mNG; Back"},
      {"CTRL_RoomNameAndStart2Begin", u"^mUpDown; Select  ^mOK; Enter the name  ^mNG; Back"},
      {"PMCT_SearchStart", u"Start Search"},
      {"PMCT_SearchStartT", u"Search for rooms with these conditions."},
      {"PMCR_Start", u"Create"},
      {"PMCR_StartT", u"Create the room with these settings."},
      {"PMCR_RoomName", u"Room Name"},
      {"PMCR_RoomNameT", u"The name the room is listed under."},
      {"RMCM_MatchingStart", u"Start Search"},
      {"RMCM_MatchingStartT", u"Search for an opponent with these conditions."},
      {"PMRL_Control", u"^mUpDown; Select  ^mOK; Join  ^mStart; Search again  ^mNG; Back"},
      {"PMRL_Empty", u"No rooms were found."},
      {"PMRL_ThisRoomIsNotAvailable", u"This room is no longer available."},
      {"PMRL_RoomNowConnecting", u"Connecting..."},
      {"PLMT_IconInfo", u"Icons: voice chat, fighters, levels and rotation."},
      {"NTWK_UnknownCatalogVersionRoom", u"This room uses content you do not have."},
      {"NTWK_PleaseWaitForQOS", u"Measuring the connection. Please wait."},
      {"NTWK_YouAreLimitedByQOS", u"Your connection is too slow for this room."},
      {"RMSR_ControlPS3", u"^mUpDown; Select  ^mOK; Challenge  ^mStart; Search again  ^mNG; Back"},
      {"RMSR_RankedMatchSearchResultDefault", u"Choose an opponent to challenge."},
      {"RMSR_ThisPlayerIsRTTFilter", u"This player's connection limit refuses you."},
      {"RMSR_ThisPlayerIsNotAvailable", u"This player is no longer available."},
      {"RMSR_CheckingRTT", u"Measuring the connection. Please wait."},
      {"RMSR_NowSearching", u"Searching..."},
      {"RMSR_Empty", u"No opponents were found."},
      {"NTTP_RankedMatchEasyCharaSelect", u"Fighter"},
      {"NTTP_RankedMatchEasyCharaSelectT", u"The fighter for ranked matches, with its rating."},
      {"CTRL_StoryCharacter_Default", u"^mUpDown; ^mLeftRight; Select  ^mOK; Decide  ^mNG; Back"},
      {"RMPB_RankedMatchPreBattle", u"Get ready. The match starts when both are ready."},
      {"RMPB_ControlPS3", u"^mOK; Ready / Not ready  ^mLeftRight; Card page  ^mNG; Leave"},
      {"RMPB_AskCancel", u"Leave this ranked match?"},
  };
  AddRoomInnerTexts(&texts);
  // The PMCT items, used for searching, all have "Any" as value 0. Plain numbers therefore sit one
  // place higher than in the PMCR items, used for creating a room: three rounds is PMCT_RoundsV3
  // but PMCR_RoundsV2.
  AddValueItem(&texts, "PMCT_Rounds", u"Rounds", u"Rounds to win.", {u"Any", u"1", u"2", u"3", u"4", u"5"});
  // The V number is a place in the list and not the seconds: 60 is V3 here and V2 in
  // PMCR_RoundTime.
  AddValueItem(&texts, "PMCT_RoundTime", u"Round Time", u"Seconds a round lasts.",
               {u"Any", u"30", u"45", u"60", u"99", u"Unlimited"});
  AddValueItem(&texts, "PMCT_UnlimitedCharacter", u"Unlimited Fighters", u"Whether unlimited fighters may be used.",
               {u"Any", u"Allowed", u"Not allowed"});
  AddValueItem(&texts, "PMCT_VoiceChat", u"Voice Chat", u"The room's voice chat.", {u"Any", u"On", u"Off"});
  AddValueItem(&texts, "PMCT_PlayerLevel", u"Player Level", u"The levels the room takes.",
               {u"Any", u"Near mine", u"Beginners"});
  // "Base" is V1 here, after "Any", but V0 in PMCR_CatalogVersion, where it is the single value.
  AddValueItem(&texts, "PMCT_CatalogVersion", u"Content", u"The content the room uses.", {u"Any", u"Base"});
  // This list has two steps where PMCR_QOSLimit has five, so apart from "Any" at V0 the two do not
  // correspond by number.
  AddValueItem(&texts, "PMCT_QOSLimit", u"Connection", u"The connection quality asked for.", {u"Any", u"Good"});
  // Starting at "0" makes the V number equal the count shown, so V4 reads "4". The spectator and
  // private seat items below keep the same rule, and removing their first value would break it.
  AddValueItem(&texts, "PMCR_MaxMember", u"Members", u"Players the room holds.",
               {u"0", u"1", u"2", u"3", u"4", u"5", u"6"});
  AddValueItem(&texts, "PMCR_Spectator", u"Spectator Seats", u"Seats for players who only watch.",
               {u"0", u"1", u"2", u"3", u"4"});
  AddValueItem(&texts, "PMCR_PrivateSlot", u"Private Seats", u"Seats kept for invited players.",
               {u"0", u"1", u"2", u"3", u"4", u"5"});
  AddValueItem(&texts, "PMCR_RotationType", u"Rotation", u"Who fights next.",
               {u"Winner stays", u"Loser stays", u"Turns"});
  // No "Any" here, since a created room needs a definite setting: V0 is "1" and V4 is "5".
  AddValueItem(&texts, "PMCR_Rounds", u"Rounds", u"Rounds to win.", {u"1", u"2", u"3", u"4", u"5"});
  AddValueItem(&texts, "PMCR_RoundTime", u"Round Time", u"Seconds a round lasts.",
               {u"30", u"45", u"60", u"99", u"Unlimited"});
  // This is not the PMCT_UnlimitedCharacter list with "Any" taken off. "Allowed" is V1 in both,
  // but "Not allowed" is V0 here and V2 there, so subtracting one does not turn a search value
  // into a room value.
  AddValueItem(&texts, "PMCR_UnlimitedCharacter", u"Unlimited Fighters", u"Whether unlimited fighters may be used.",
               {u"Not allowed", u"Allowed"});
  // "Free" stands where the search item has "Any", so "On" and "Off" are V1 and V2 in both lists.
  AddValueItem(&texts, "PMCR_VoiceChat", u"Voice Chat", u"The room's voice chat.", {u"Free", u"On", u"Off"});
  AddValueItem(&texts, "PMCR_PlayerLevel", u"Player Level", u"The levels the room takes.",
               {u"Any", u"Near mine", u"Beginners"});
  AddValueItem(&texts, "PMCR_CatalogVersion", u"Content", u"The content the room uses.", {u"Base"});
  AddValueItem(&texts, "PMCR_QOSLimit", u"Connection", u"The connection quality asked for.",
               {u"Any", u"1", u"2", u"3", u"4"});
  // The RMCM items are search conditions for an opponent, and like the PMCT items they all begin
  // with "Any" at V0.
  AddValueItem(&texts, "RMCM_Area", u"Area", u"Where opponents come from.", {u"Any", u"Same area"});
  AddValueItem(&texts, "RMCM_TopPSR", u"Rating", u"How strong the opponent is.", {u"Any", u"Near mine", u"Stronger"});
  // The wording matches PMCR_QOSLimit, but the ids differ, so a change to one list must be
  // repeated in the other if they are to stay alike.
  AddValueItem(&texts, "RMCM_QOSLimit", u"Connection", u"The connection quality asked for.",
               {u"Any", u"1", u"2", u"3", u"4"});
  AddValueItem(&texts, "RMCM_CompleteLimit", u"Finished Matches", u"Leave out players who often quit.",
               {u"Any", u"On"});
  return texts;
}

// Writes gr_network_cmn.pac and one further file for each code in kLanguages, all under the gr
// folder of dataRoot. A false result means at least one write failed; the other files may still
// have been written.
bool WriteSampleNetwork(const std::string& dataRoot) {
  NamedHips images = NetworkImages();
  const NamedHips ranked = RankedMatchImages();
  images.insert(images.end(), ranked.begin(), ranked.end());
  const NamedHips ranking = RankingScreenImages();
  // The order handed to the archive writer is menus, ranked window, ranking screen.
  images.insert(images.end(), ranking.begin(), ranking.end());
  bool ok = WriteFile(dataRoot + "/gr/gr_network_cmn.pac", WriteGroupArchive(images, {}));
  // Made once from two empty lists and reused, because the language files all get the same
  // content; the images go into the common file alone.
  const Bytes empty = WriteGroupArchive({}, {});
  // The &= operator calls WriteFile whatever ok already holds, so one failure does not stop the
  // remaining languages, and a false result stays false.
  for (const char* code : kLanguages) ok &= WriteFile(dataRoot + "/gr/gr_network_" + code + ".pac", empty);
  return ok;
}

}  // namespace kit
