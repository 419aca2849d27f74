// The pages with a layout of their own (service and test pages, the temperature source, the
// calibration constants and compensations, the output hold current, the lockout and the PID pages)
// in every language, walked by their keys with every field stepped: no glyph cut at a row's end or
// by a text drawn over it, and the leave marker at the end of row 12 whole after every key; rows
// composed of texts and numbers whole at their widest values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lcd_glyphs.h"
#include "digital_sensor/sens_diag.h"
#include "measurement/calibration.h"
#include "measurement/decoders.h"
#include "measurement/meas.h"
#include "outputs/pid.h"
#include "settings/settings_work.h"
#include "ui/edit_pages.h"
#include "ui/menu.h"
#include "ui/screens.h"
#include "ui/select_screen.h"
#include "ui_support.h"

using namespace ui_test;

namespace {
// The leave marker's column on row 12.
constexpr uint32_t kMarkColumn = 138;
// Channel A's pH and its calibration constants.
constexpr uint32_t kPositionPhA = 0x100000;

struct FixedPage {
    uint8_t screen;
    // The events that lead to it once the MENU tree is open (0 ends the list).
    uint32_t events[2];
    // The page shows the leave marker.
    bool marker;
    // Channel A measures conductivity, and the page is its calibration's compensation, chosen
    // on the selection screen after the CAL key (its first measurement).
    bool conductivity = false;
};

const FixedPage kPages[] = {
    {kScreenTempSource, {kItemTempSource}, true},
    {kScreenKeypadTest, {kItemKeypadTest}, false},
    {kScreenDigitalInputs, {kItemDigitalInputs}, false},
    {kScreenMemoryTest, {kItemMemoryTest}, false},
    {kScreenLockout, {kItemLockout}, true},
    {kScreenCalEdit, {kPositionPhA, kItemCalEditPosition}, true},
    {kScreenCalEdit2, {kActionCalEdit2}, true},
    {kScreenRevision, {kItemRevision}, false},
    {kScreenLinComp, {kActionLinComp}, true},
    {kScreenCalCompensation, {kEventHome, kEventCal}, true, true},
    {kScreenAoutHoldValue, {kItemOutputHoldValue}, true},
    {kScreenReadOc, {kItemReadOc}, false},
    {kScreenReadAnalogOutputs, {kItemReadAnalogOutputs}, true},
    {kScreenReadAnalogInputs, {kItemReadAnalogInputs}, false},
    {kScreenConfigWarning, {kItemQuickSetup}, true},
    {kScreenPidMode, {kItemPidMode}, true},
    {kScreenPidTune, {kItemPidTune}, true},
    {kScreenPidLimits1, {kActionPidLimits1}, true},
    {kScreenPidLimits2, {kActionPidLimits2}, true},
};

// Rows 11 and 12 in the shown phase of the blinking: no cell that is no glyph.
void ExpectRowsWhole(const FixedPage& page, uint32_t language, int key) {
    if (g_BlinkField.active) Lcd_BlinkField(0);
    bool whole = !page.marker || GlyphsDrawn(kRowMessage, kMarkColumn, "$");
    std::string rows = Rig_RowText(kRowStatus) + " | " + Rig_RowText(kRowMessage);
    whole = whole && rows.find("\uFFFD") == std::string::npos;
    EXPECT_TRUE(whole) << "screen " << int(page.screen) << " language " << language << " key " << key << ": " << rows;
}

// What the pages show at their widest: every line linearly compensated with two-digit
// coefficients, a controller on line a (pH) with a full gain and times and its corners at the
// ends of the output.
void WidestSettings() {
    for (uint32_t slot = 0; slot < 4; ++slot) {
        g_WorkSet.params.compMode[slot] = 1;
        g_WorkSet.params.compCoefficient[slot] = 99.99f;
    }
    g_WorkSet.pid.source = 0;
    g_WorkSet.pid.gain = 20.0f;
    g_WorkSet.pid.resetTime = 99.9f;
    g_WorkSet.pid.rateTime = 99.9f;
    g_WorkSet.pid.lowerCornerY = 1.0f;
    g_WorkSet.pid.upperCornerY = -1.0f;
}
}  // namespace

TEST(FixedPagesLayout, EveryFieldSteppedStandsWholeInEveryLanguage) {
    for (const FixedPage& page : kPages) {
        BootHome();
        for (uint32_t language = 0; language < kLanguages; ++language) {
            // From the measurement screen each time, as ESC leaves it.
            EscapeKey();
            ASSERT_EQ(Menu_TopScreen(), kScreenHome);
            g_Language = static_cast<uint8_t>(language);
            g_ChannelKind[0] = page.conductivity ? kKindCond2 : kKindPh;
            Press(kKeyMenu);
            WidestSettings();
            if (page.conductivity) g_WorkSet.channel.kind[0] = kKindCond2;
            for (uint32_t event : page.events) {
                if (event != 0) Post(event);
            }
            if (page.conductivity) {
                // The CAL key starts on the measurement (row 12).
                for (int i = 0; i < 6 && g_MenuTreeView.index != 0; ++i) Press(kKeyUp);
                Press(kKeyEnter);
            }
            ASSERT_EQ(Menu_TopScreen(), page.screen) << "language " << language;
            ExpectRowsWhole(page, language, -1);
            // Each place in turn (CAL), its choice or digit stepped four times with UP: the longest
            // list of choices on these pages has five.
            for (int key = 0; key < 150 && Menu_TopScreen() == page.screen; ++key) {
                Press(key % 5 == 4 ? kKeyCal : kKeyUp);
                if (Menu_TopScreen() == page.screen) ExpectRowsWhole(page, language, key);
            }
        }
    }
    g_Language = 0;
}

TEST(FixedPagesLayout, ComposedRowsStandWholeAtTheirWidestValuesInEveryLanguage) {
    // The parts in order, each whole and a blank column past the one before (a unit, marked "+",
    // may stand against its number), the last within the row.
    auto stands = [](uint32_t row, std::vector<std::string> parts) {
        uint32_t at = 0;
        for (std::string& part : parts) {
            if (part[0] == '+')
                part.erase(0, 1);
            else if (at != 0)
                ++at;
            while (at + 6 * part.size() <= kLcdColumns && !GlyphsDrawn(row, at, part)) ++at;
            if (at + 6 * part.size() > kLcdColumns) return false;
            at += 6 * static_cast<uint32_t>(part.size());
        }
        return Rig_RowText(row).find("\uFFFD") == std::string::npos;
    };
    // "Verify Cal" at -40 °C: each kind's reading at six characters, and its unit.
    struct Reading {
        uint16_t kind;
        uint32_t quantity;
        uint8_t unit;
        float value;
        const char* parts[2];
    };
    const Reading kReadings[] = {
        {kKindPh, kQuantityPh, 13, -9.999f, {"-9.999", "+pH"}},
        {kKindCond2, kQuantityConductivity, 1, 0.1f, {"100.00", "+mS/cm"}},
        {kKindCond2, kQuantityConductivity, 1, 0.0009994f, {"999.40", "+{S/cm"}},
        {kKindO2High, kQuantityOxygen, 19, 100.0f, {"100.00", "+%air"}},
    };
    // "Sensor Monitoring": each line's days at as many digits as its field has (1000.0 days to
    // maintenance, which a sensor's interval reaches, with one more).
    const char* const kDays[4] = {"9999", "1000", "170", "9999"};
    const uint32_t kDayIndicators[4] = {kDiagLifetimeDays, kDiagTtmDays, kDiagActDays, kDiagOperatingDays};
    BootHome();
    g_MeasReplyCount[0] = 100;
    g_Measurement[0].temperature = -40.0f;
    g_PidDefaults.relayPositive = 0;
    g_PidDefaults.relayNegative = 1;
    g_PidDefaults.mode = kPidManual;
    g_PidDefaults.source = 0;
    for (uint32_t language = 0; language < kLanguages; ++language) {
        g_Language = static_cast<uint8_t>(language);
        for (const Reading& r : kReadings) {
            g_ChannelKind[0] = r.kind;
            g_CalTracking = CalTracking{kMeasIdBase + r.quantity, r.unit, 0, 0, 0.0f, 0, r.value, 0};
            Screen_VerifyCalDraw(0);
            std::vector<std::string> parts{"Ch",       "A",     r.parts[0],
                                           r.parts[1], "-40.0", "+" + TextCodes(Text_Nth(kTextUnits, 3))};
            EXPECT_TRUE(stands(kRowMessage, parts)) << language << ": " << Row(kRowMessage);
        }
        // The PID's output line: either mode, either direction, 99.9 % and 100 %.
        for (uint32_t v = 0; v < 8; ++v) {
            float percent = v < 4 ? 99.9f : 100.0f;
            Pid_SetManualOutput((v & 2 ? percent : -percent) / 100.0f);
            Pid_DrawOutputLine(v & 1, percent);
            EXPECT_TRUE(stands(kRowMessage, {TextCodes(Text_Nth(kTextPidOutputModes, v & 1)), v < 4 ? "99.9%" : "100%",
                                             TextCodes(Text_Nth(kTextPidDirections, (v >> 1) & 1))}))
                << language << ": " << Row(kRowMessage);
        }
        for (uint32_t item = 0; item < 4; ++item) {
            g_DiagIndicators[kDayIndicators[item]] = std::stof(kDays[item]);
            Screen_DrawSensorTimerLine(1, item, 0);
            EXPECT_TRUE(stands(kRowStatus, {TextCodes(Text_Nth(kTextSensorTimerTitles, item)), kDays[item],
                                            "+" + TextCodes(kTextDayUnit)}))
                << language << ": " << Row(kRowStatus);
        }
    }
    g_Language = 0;
}
