// What the message windows do each frame while the front end is a stand-in: an open,
// unanswered window shows its localised text (and under it a file a notice names) and
// buttons in a general frame, and the confirm key answers its first button, the cancel key
// its last, each with its menu sound.
#pragma once

void MsgWindow_RunAll();
