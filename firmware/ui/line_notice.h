// The notice before "Save Changes" when a line's new measurement is another quantity: the set
// points and the PID the edit switched off and the outputs whose range it took back, named on the
// page so that the save can still be answered "No".
#pragma once
#include <cstdint>

// Draws the notice when the edit switched something off (the working set's values brought up to
// the lines first, as the commit will find them); 0, drawing nothing, when it did not.
uint32_t Screen_LineNoticeShow();
// 1 while the notice stands on the "Save Changes" screen.
uint32_t Screen_LineNoticeOpen();
// Its key operation: ENTER shows the question, event 62 redraws; others do nothing.
int32_t Screen_LineNoticeKey(uint32_t event);
void Screen_ResetLineNotice();
