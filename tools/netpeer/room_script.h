// netpeer's script of room actions: one action a line (blank lines and lines starting with
// '#' are skipped), each run to its end frame by frame before the next starts. A failed or
// timed-out action ends the script. Every action, status bit, message type received, own
// member state and snapshot goes to the transcript with its frame number, so a person can
// follow the room from outside.
//
//   sign-in POINTS                        sign in and publish an own card of these points
//   rules ROUNDS SECONDS                  the match rules of the room create makes (rounds to win,
//                                         round time); none unless given
//   create NAME MEMBERS PRIVATE SPECTATORS SIDE   host a room (side option 0 draws, 1, 2)
//   join SEAT SIDE                        find the one room and join (SEAT: player, spectator, any);
//                                         searches again until the room is listed
//   join-room NAME SEAT SIDE              find the room of this name and join it
//   wait-members N                        until N members are present
//   ready | wait-locked                   ready request; until both fighters are ready
//   enter STATE                           until the own member state becomes STATE
//   choose SLOT CHARACTER COLOUR          the character choice (0x1A)
//   stage STAGE MUSIC                     the stage choice (0x1D)
//   battle                                storage step, the battle-start handshake and a battle's frames
//   give-seat                             the own fighter seat to a waiting member (0x0B; three members
//                                         taking part), until the own record no longer fights
//   wait-seat SIDE                        until the own record is the fighter of this side
//   wait-linked                           until the room's fighters link directly (both direct-link bits)
//   block USER MS                         datagrams to the member signed in as USER are dropped from MS
//                                         milliseconds on (0: at once)
//   fight SEED                            at the battle wait: the game fights the match (the own pad
//                                         random from SEED) and saves its replay; the last action. Then
//                                         the own direct-link flag and the room's flag byte
//                                         ("link 0 room 0x1c") to the transcript
//   team-mode MODE LIFE                   the host's team battle (1 every pair once, 2 the winner stays)
//                                         and the winner's recovery between fights (room counter 0-3)
//   wait-team-mode MODE                   until the host has set the room's team mode (a change of
//                                         the mode clears every team choice)
//   team TEAM                             the team choice (1 watch, 2 team 1, 3 team 2), until taken
//   team-start                            the host starts the series once every member chose a team
//   team-select                           character select on the host's order; the team steps
//                                         (character select, information, fight) run from here on
//   team-pick CHARACTER COLOUR            the own fighter of the series (0x1F), until fixed
//   team-order POSITION                   the own order position (0x21; 0 random), until given
//   team-fights SEED                      every fight of the series, each fought by the game as fight
//                                         does (the own pad from SEED + fight - 1, pressing towards the
//                                         other fighter, KS_HASH_LOG's file
//                                         with ".N" for fight N, the replay saved), reported as the
//                                         result screen does; until the steps are back in the room
//   hostile-answers                       from here on the host puts after each answer to a character
//                                         or stage choice a hostile copy: fighter 200, stage and music
//                                         0xFCFF (the members' checks refuse it)
//   result                                the match result scene and the report back (0x2D)
//   back                                  back to the room (0x2F) and in it
//   wait-idle                             until every present member is in state 1
//   settle FRAMES                         run frames
//   wait-status BIT                       until the dispatcher raises this status bit
//   snapshot                              the room as the host broadcasts it, in hex
//   match                                 the choices and match settings (seeds), in hex
//   signal NAME | wait-signal NAME        a file in the signal folder, to order peers
//   close | wait-closed                   the host closes the room; a member sees it closed
//   search-times NEXT_MIN NEXT_MAX COUNT_MIN COUNT_MAX   the ranked search's random times
//   rank-quick PSR MODE                   a ranked quick search at this own rating until a room is met
//   rank-room UPLOAD READY                the pre-battle room (UPLOAD: the replay may go up, 0 or 1;
//                                         READY 1: ready at once, 0: when the countdown runs out),
//                                         until the start is synchronised; the window's events
//                                         go to the transcript ("posted CODE") while it is open
//   rank-cancel PSR MODE                  a ranked quick search the player cancels while its own room is
//                                         created, until the step is back at the ranked top
//   rank-select PSR SIGNAL                the ranked room list at this own rating, choosing nothing; the own
//                                         room it opens raises SIGNAL; until a challenger enters it (the
//                                         step goes on to the pre-battle room)
//   rank-challenge PSR LISTED WAIT        the ranked room list at this own rating; once it is shown it raises
//                                         LISTED, and once WAIT is raised the player challenges the list's
//                                         first room; until a refused join's message ("shown KEY", with
//                                         whether voice chat is on) has been answered and the list starts over
//   rank-wait PSR HOW SIGNAL              matchmaking behind a waiting versus battle (netpeer stands in for
//                                         the battle's break-in); the own room raises SIGNAL. HOW: match (the
//                                         battle runs until a match ends it), pause (the battle is paused once
//                                         the own room stands, so a challenger is given up; then the player
//                                         quits), again (once the own room stands the player quits for a new
//                                         waiting battle, then quits that one)
//   result-screen WINNER UPLOAD           the result screen on its real online work after a match
//                                         side WINNER won (2 a draw); with UPLOAD 1 replays may go up
//                                         and the viewer chooses to; then the own card, the own
//                                         entries of the point and monthly boards and the replay
//                                         attached to the monthly entry, downloaded, to the transcript
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class PeerCopy;

struct RoomAction {
  std::string verb;
  std::vector<std::string> words;
  int line = 0;
};

// The script's actions; false with a message naming the line when a line does not parse.
bool ParseRoomScript(const std::string& text, std::vector<RoomAction>* actions, std::string* error);

struct RoomScriptRun {
  PeerCopy* copy;
  FILE* transcript;
  std::string signalDir;
  // The frames an action may take before it counts as failed.
  int frameLimit;
  // Given each transcript line without its frame number as it is written; may be empty.
  std::function<void(const std::string&)> onLine;
  // The fight action: the game fights the match from the own pad's seed, pressing towards
  // the other fighter from a known side (0 or 1; -1 anywhere); the saved replay's path,
  // empty when the battle or the save failed.
  std::function<std::string(uint32_t seed, int side)> fight;
};

// Runs the actions in order; 0 when all finished, else the line of the one that failed.
int RunRoomScript(const std::vector<RoomAction>& actions, RoomScriptRun& run);
