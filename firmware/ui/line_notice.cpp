// The notice of the set points, outputs and PID that a line's new measurement switched off.
#include "ui/line_notice.h"

#include "core/keypad.h"
#include "core/lcd.h"
#include "core/texts.h"
#include "core/ui_ids.h"
#include "measurement/chan_reset.h"
#include "settings/settings_work.h"
#include "ui/menu.h"

// "SP2 Aout1 PID": the set points and outputs by their numbers after one name, the PID by its own.
static void FormatResets(uint32_t resets, char* text) {
    const struct {
        TextRef name;
        uint32_t mask;
    } kGroups[] = {{kTextSetPointShort, kLineResetSetPoints}, {kTextOutputShort, kLineResetOutputs}};
    uint32_t n = 0;
    text[0] = '\0';
    for (const auto& g : kGroups) {
        if ((resets & g.mask) == 0) continue;
        if (n != 0) text[n++] = ' ';
        n += Text_Copy(g.name, text + n);
        char number = '1';
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            if ((g.mask & bit) == 0) continue;
            if (resets & bit) text[n++] = number;
            ++number;
        }
        text[n] = '\0';
    }
    if (resets & kLineResetPid) {
        if (n != 0) text[n++] = ' ';
        Relay_CopyUserName(kRelayUserPid, 0, text + n);
    }
}

void Screen_LineNoticeRedraw() {
    char list[64];
    FormatResets(Settings_GetLineResets(), list);
    g_DisplayMode = kKeyModeMenu;
    Menu_BlinkOff();
    Menu_ClearStatusRows();
    Lcd_DrawTextRef(kRowStatus, 0, kTextLineResets);
    Lcd_DrawText(kRowMessage, 0, list);
    Lcd_DrawChannelMark(0, 1);
}

uint32_t Screen_LineNoticeShow() {
    Settings_RefreshForLines();
    if (Settings_NameLineResets() == 0) return 0;
    Screen_LineNoticeRedraw();
    return 1;
}
