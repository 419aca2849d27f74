// The notice of the set points, outputs and PID that a line's new measurement switched off.
#include "ui/line_notice.h"

#include <cstring>

#include "core/keypad.h"
#include "core/lcd.h"
#include "core/texts.h"
#include "core/ui_ids.h"
#include "settings/settings_work.h"
#include "ui/menu.h"

// "SP2 Aout1 PID": the set points and outputs by their numbers after one name, the PID by its own.
static void FormatResets(uint32_t resets, char* text) {
    static const struct {
        const char* name;
        uint32_t mask;
    } kGroups[] = {{"SP", kLineResetSetPoints}, {"Aout", kLineResetOutputs}, {"PID", kLineResetPid}};
    text[0] = '\0';
    for (const auto& g : kGroups) {
        if ((resets & g.mask) == 0) continue;
        if (text[0] != '\0') std::strcat(text, " ");
        std::strcat(text, g.name);
        char number[2] = {'1', '\0'};
        for (uint32_t bit = 1; bit != 0 && g.mask != kLineResetPid; bit <<= 1) {
            if ((g.mask & bit) == 0) continue;
            if (resets & bit) std::strcat(text, number);
            ++number[0];
        }
    }
}

void Screen_LineNoticeRedraw() {
    char list[32];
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
