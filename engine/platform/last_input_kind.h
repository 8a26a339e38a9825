// Which kind of device a person used last, so the control tips can show what they press:
// after each poll the input task notes every key or pad button that went down, and the
// device it went down on names the kind. Nothing pressed yet counts as the keyboard.
// Main thread only.
#pragma once

class VX_InputDeviceTable;

enum class VX_InputKind { Keyboard, Pad };

VX_InputKind VX_GetLastInputKind();
// Looks at every device of the table once, after its poll.
void VX_NoteLastInputKind(VX_InputDeviceTable& table);
