// What netpeer's window shows of the room, as lines of text: the own user name and role,
// the room's name, state and phase, and one line per present member (seat, name, role,
// phase, ready mark). Built from the session each time it is drawn.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> RoomLines(const std::string& user);
