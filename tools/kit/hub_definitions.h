// The hub's definition file: the game's 84 boards, its 50 achievements and six statistics,
// as "board ID NAME KIND [LINKED_ID LINKED_NAME]", "achievement NAME" and "stat NAME" lines.
#pragma once
#include <string>

namespace kit {

std::string HubDefinitionsText();

}  // namespace kit
