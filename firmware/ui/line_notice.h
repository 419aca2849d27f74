// The notice that leaving the line set-up shows when a line's new measurement is another quantity:
// the set points and the PID the edit switched off and the outputs whose range it took back, named
// before "Save Changes", so that the save can still be answered "No".
#pragma once
#include <cstdint>

// Draws the notice when the edit switched something off that no notice named yet (the working
// set's values brought up to the lines first, as the commit will find them); 0, drawing nothing,
// when it did not.
uint32_t Screen_LineNoticeShow();
// Draws the notice again.
void Screen_LineNoticeRedraw();
