// What the message windows do each frame while the front end is a stand-in: an open,
// unanswered window shows its text key, its text (a file a notice names) and buttons, and
// the confirm key answers its first button, the cancel key its last.
#pragma once

void MsgWindow_RunAll();
