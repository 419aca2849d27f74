// One configuration, one instrument: channel A's kind, line a's measurement, output 1's range and
// set point 1 on line a (its type, limits and relay), set up from whatever kind channel A had by
// "Quick Setup", or by Configure's "Channel Setup" and line set-up, "Analog Outputs" and "Set
// Points" (after a System reset or not), leave the same store, settings in use, display, outputs
// and relays; and the instrument started again on that store shows and drives the same. Line a
// shows its measurement as the line set-up gives it (whole digits in its own prefix), and set point
// 1 keeps the limits typed and the relay chosen, and switches it where the limits say.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "cal_support.h"
#include "channel_setup_walk.h"
#include "keep_or_drop_support.h"
#include "measurement/channel.h"
#include "outputs/hold.h"
#include "outputs/setpoint.h"
#include "property_support.h"
#include "ui/param_page.h"
#include "ui/param_pages_table.h"

using namespace ui_test;

namespace {

enum Route : uint8_t { kQuick, kConfigure, kAfterReset, kRoutes };
const char* const kRouteNames[] = {"Quick Setup", "Configure", "System reset and Configure"};

struct RouteCase {
    uint8_t from;         // channel A's kind before, an index of walk::kAnalogKinds
    uint8_t kind;         // the kind set up, likewise
    uint8_t measurement;  // UP on line a's measurement
    uint8_t type;         // set point 1: 0 left alone, else High, Low, Outside, Between
    uint8_t at[2];        // its limits (upper first), in percent of output 1's range
    uint8_t relay;        // UP on its relay
    uint8_t route[2];     // the routes compared
};

void showValue(const RouteCase& c, std::ostream& os) {
    os << "{from " << walk::kAnalogKindNames[c.from] << " to " << walk::kAnalogKindNames[c.kind] << ", measurement +"
       << int(c.measurement) << ", set point type " << int(c.type) << " at " << int(c.at[0]) << "/" << int(c.at[1])
       << " %, relay +" << int(c.relay) << ", " << kRouteNames[c.route[0]] << " / " << kRouteNames[c.route[1]] << "}";
}

void SetInputs() {
    Panel_SetSimInput(0, kSimElementOhm, 1097.35f);  // 25 C
    Panel_SetSimInput(0, kSimElectrodeVolts, 0.1f);
    Panel_SetSimInput(0, kSimCondSignal, 2000.0f);
    Panel_SetSimInput(0, kSimSensorCurrent, -60.0f);
    Panel_SetSimInput(0, kSimGlassImpedance, 100.0f);
    Panel_SetSimInput(0, kSimRefImpedance, 30.0f);
}

// ENTER on until "Save Changes", a relay asked for taken from its other user, and "Yes & Exit".
void EnterToSave() {
    for (int i = 0; i < 12 && Row(11) != "Save Changes Yes & Exit"; ++i) {
        if (Menu_TopScreen() == kScreenParamPage && g_PageEdit.page == kParamPageStopRelayAsked &&
            g_PageEdit.values[3] != 0)
            Press(kKeyUp);
        Press(kKeyEnter);
    }
    EnterAndSave();
}

// Channel A's kind stepped to on "Channel Select" (Quick Setup) or "Channel Setup", then ENTER.
void StepKind(uint8_t kind) {
    for (int i = 0; i < 3 && g_PageEdit.field != 2; ++i) Press(kKeyCal);
    Step(walk::kAnalogKinds[kind] - g_PageEdit.values[2]);
    Press(kKeyEnter);
}

// What the set point's pages were given: the limits' texts and the relay.
struct Typed {
    std::string limit[2];
    uint8_t relay = kRelayNone;
};

// The set point's type stepped, ENTER; its one limit, or its upper then its lower one, typed from
// its first place; ENTER, the relay stepped on the page that follows, and on to "Save Changes".
void TypeSetPoint(const RouteCase& c, Typed* typed) {
    Step(c.type);
    Press(kKeyEnter);
    for (int i = 0; i < 12 && g_ValuePageCursor != 0; ++i) Press(kKeyCal);
    const AoutSettings& o = g_WorkSet.outputs;
    float factor = Fmt_PrefixFactor(g_WorkSet.channel.lines.prefix[0]);
    for (int k = 0; k < (c.type >= kSetPointOutside ? 2 : 1); ++k) {
        float x = o.valueAt4mA[0] + (o.valueAt20mA[0] - o.valueAt4mA[0]) * c.at[k] / 100.0f;
        typed->limit[k] = walk::Fit(x * factor, 5);
        if (k == 1) Press(kKeyCal);
        ValuePageType(typed->limit[k].c_str());
    }
    // Equal limits are refused, and the page stays.
    RC_PRE(typed->limit[0] != typed->limit[1]);
    Press(kKeyEnter);
    for (int i = 0; i < 3 && g_PageEdit.field != 3; ++i) Press(kKeyCal);
    Step(c.relay);
    typed->relay = static_cast<uint8_t>(g_PageEdit.values[3]);
    EnterToSave();
}

void Quick(const RouteCase& c, Typed* typed) {
    calp::OpenMenuPath({"Quick Setup"});
    Press(kKeyEnter);
    StepKind(c.kind);
    for (int i = 0; i < 3 && Row(12).substr(0, 14) != "Analog Output?"; ++i) Press(kKeyEnter);
    Press(kKeyCal);
    Step(c.measurement);
    // The measurement's name alone after the line's letter, with nothing left of a longer one.
    std::string row = Row(11);
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1).find("  "), std::string::npos) << row;
    // On through output 1's range to "Set Point a".
    Press(kKeyEnter);
    Press(kKeyEnter);
    ASSERT_EQ(Row(11).substr(0, 11), "Set Point a");
    if (c.type == 0) return EnterToSave();
    Press(kKeyUp);
    Press(kKeyCal);
    TypeSetPoint(c, typed);
}

void Configure(const RouteCase& c, Typed* typed) {
    walk::OpenChannelSetup();
    StepKind(c.kind);
    ASSERT_EQ(Menu_TopScreen(), kScreenLineSetup);
    const uint8_t steps[2] = {c.measurement, 0}, none[2] = {0, 0};
    walk::StepLinesAndSave(steps, none);
    calp::OpenMenuPath({"Configure", "Analog Outputs"});
    EnterToSave();
    if (c.type == 0) return;
    calp::OpenMenuPath({"Configure", "Set Points"});
    ASSERT_EQ(Row(11), "SP1 on Measurement a");
    Press(kKeyCal);
    Press(kKeyCal);
    TypeSetPoint(c, typed);
}

// "Reset", "System", "Yes" and "Are you sure? Yes".
void SystemReset() {
    calp::OpenMenuPath({"System", "Reset"});
    for (uint8_t key : {kKeyCal, kKeyUp, kKeyEnter, kKeyUp, kKeyEnter}) Press(key);
    ASSERT_EQ(Menu_TopScreen(), kScreenHome);
}

// The measurement screen (in both phases of a blinking channel symbol), the relays and the
// outputs once the outputs no longer hold and the readings have settled.
struct Shown {
    keep_drop::Picture picture;
    std::string display;
};
Shown Settled() {
    EXPECT_TRUE(keep_drop::SettleHome());
    for (int i = 0; i < 60 && g_OutputHold != 0; ++i) Rig_AdvanceMs(1000);
    walk::Settle(0);
    walk::Settle(1);
    Rig_AdvanceMs(3000);
    Shown s{keep_drop::Take(), ""};
    for (bool show : {true, false}) {
        for (uint32_t ch = 0; ch < 2; ++ch) {
            if ((g_SymbolBlinkMask >> ch) & 1u) show ? Lcd_DrawChannelSymbol(ch) : Lcd_EraseChannelSymbol(ch);
        }
        for (uint32_t row = 0; row < kLcdRows; ++row) s.display += Rig_RowText(row) + "\n";
    }
    char text[64];
    std::snprintf(text, sizeof text, "relays %u, outputs %.3f %.3f mA", s.picture.relays, s.picture.outputs[0],
                  s.picture.outputs[1]);
    s.display += text;
    return s;
}

std::string Diff(const Shown& a, Shown b) {
    // Channel A's auto-configure byte, which no start reads, is written by a save of its set-up.
    constexpr size_t kStoreAutoConfigureA = 458;
    b.picture.store[kStoreAutoConfigureA] = a.picture.store[kStoreAutoConfigureA];
    std::string d = keep_drop::StoreDiff(a.picture, b.picture) + keep_drop::LiveDiff(a.picture, b.picture);
    return a.display == b.display ? d : d + " shown:\n" + a.display + "\n/\n" + b.display;
}

// Line a's measurement after the steps from the kind's first, passing over those channel A does
// not offer.
uint8_t Measurement(const RouteCase& c) {
    uint32_t list = walk::kAnalogKinds[c.kind], length = Fmt_UnitListLength(list), at = 0;
    for (int n = 0; n < c.measurement;) {
        at = (at + 1) % length;
        if (!Chan_IsKindSpecialOnA(0, Fmt_UnitAt(list, at))) ++n;
    }
    return Fmt_UnitAt(list, at);
}

// What the pages were given is what the instrument keeps and acts on.
void CheckKept(const RouteCase& c, const Typed& typed) {
    EXPECT_EQ(g_ChannelKind[0], walk::kAnalogKinds[c.kind]);
    uint8_t code = Measurement(c);
    EXPECT_EQ(g_MeasLines.kind[0], code);
    if (c.measurement > 0) {
        EXPECT_EQ(g_MeasLines.prefix[0], Fmt_ResolutionClass(code, 0)) << "the line set-up's prefix";
        EXPECT_EQ(g_MeasLines.resolution[0], 0);
    }
    if (c.type == 0) return;
    const SetPointSettings& s = g_SetPointSettings;
    EXPECT_EQ(s.source[0], 0);
    EXPECT_EQ(s.type[0], c.type);
    EXPECT_EQ(s.relay[0], typed.relay);
    float factor = Fmt_PrefixFactor(g_MeasLines.prefix[0]);
    auto near = [&](float kept, const std::string& text) {
        float want = std::stof(text) / factor;
        EXPECT_NEAR(kept, want, std::fabs(want) * 1e-5f + 1e-12f) << "typed \"" << text << "\"";
    };
    near(c.type == kSetPointLow ? s.valueB[0] : s.valueA[0], typed.limit[0]);
    if (c.type >= kSetPointOutside) near(s.valueB[0], typed.limit[1]);
    // The relay is on past the limits and off well inside them, as a start finds it.
    uint32_t status = 0;
    float x = Meas_GetSlotValue(0, &status);
    if (typed.relay >= kRelayNone || status != 0) return;
    float hi = std::fmax(s.valueA[0], s.valueB[0]), lo = std::fmin(s.valueA[0], s.valueB[0]);
    float h = SetPoint_IsAbsoluteHysteresisCode(code) ? s.hysteresis[0] : std::fabs(hi * s.hysteresis[0]) / 100.0f;
    h += std::fabs(hi) * 1e-4f + std::fabs(lo) * 1e-4f;
    bool shows = code != kMeasNothingShown;  // a line that shows nothing switches nothing
    float a = s.valueA[0], b = s.valueB[0];
    bool on = shows && std::array{false, (x > a), (x < b), (x > hi) || (x < lo), (lo < x) && (x <= hi)}[c.type];
    bool off = !shows || std::array{true, (x < a - h), (x > b + h), (x < hi - h) && (x > lo + h),
                                    (x > hi + h) || (x < lo - h)}[c.type];
    bool active = ((g_RelayBits.load() >> typed.relay) & 1u) != g_RelaySettings.sense[typed.relay];
    RC_TAG(on ? "on" : off ? "off" : "between");
    if (on || off) {
        EXPECT_EQ(active, on) << "reading " << x;
    }
}

// Output 2 follows line b, the channel's temperature, which no route changes: its current stays
// while the rest changes (a new kind holds the outputs, as a calibration does).
float s_Output2;
float s_Output2Moved;
void WatchOutput2() { s_Output2Moved = std::fmax(s_Output2Moved, std::fabs(Aout_GetShownCurrent(1) - s_Output2)); }

Shown RunRoute(const RouteCase& c, uint8_t route) {
    SCOPED_TRACE(kRouteNames[route]);
    walk::BootOnA();
    SetInputs();
    if (c.from != 0) {
        walk::ChooseAnalogKind(walk::kAnalogKinds[c.from]);
        EnterAndSave();
    }
    Typed typed;
    Settled();
    s_Output2 = Aout_GetShownCurrent(1);
    s_Output2Moved = 0.0f;
    Rig_AddPeriodic(500, WatchOutput2);
    if (route == kAfterReset) SystemReset();
    route == kQuick ? Quick(c, &typed) : Configure(c, &typed);
    Shown now = Settled();
    EXPECT_LE(s_Output2Moved, 0.002f) << "output 2 from " << s_Output2;
    CheckKept(c, typed);
    plug_test::RestartInSameFolder();
    SetInputs();
    Shown again = Settled();
    EXPECT_EQ(Diff(now, again), "") << "after a restart";
    return now;
}

void CheckRoutes(const RouteCase& c) {
    Shown a = RunRoute(c, c.route[0]);
    Shown b = RunRoute(c, c.route[1]);
    EXPECT_EQ(Diff(a, b), "") << kRouteNames[c.route[0]] << " / " << kRouteNames[c.route[1]];
}

}  // namespace

RC_GTEST_PROP(RoutesProperty, OneConfigurationOneInstrument, ()) {
    CheckRoutes(*rc::gen::exec([] {
        auto any = [](uint8_t min, uint8_t max) { return *walk::AnyOf<uint8_t>(min, max); };
        const uint8_t kinds = walk::kAnalogKindCount;
        RouteCase c{any(0, kinds), any(0, kinds), any(0, 18), any(0, 5), {any(51, 101), any(0, 50)}, any(0, 3), {}};
        c.route[1] = any(kConfigure, kRoutes);  // route 0 is Quick Setup
        return c;
    }));
}

// Cases the property found: Quick Setup's set point went to "Save Changes" with no limit and no
// relay; "ppmO2 G" read over range until a restart; output 2 drove 20.5 mA through a kind change;
// "a TDS(CaCO3)" left "a °C    CO3)"; relay 1 switched at once after a kind change and 10 s
// later after a reset; the oxygen sensor's polarization outlived it; a ppm line of the gauge took
// the prefix of the kind before.
TEST(RoutesProperty, KeptCases) {
    const RouteCase kCases[] = {
        {0, 0, 0, 1, {51, 0}, 0, {kQuick, kConfigure}},  {0, 7, 0, 0, {51, 0}, 0, {kQuick, kConfigure}},
        {0, 1, 0, 0, {51, 0}, 0, {kQuick, kConfigure}},  {0, 2, 11, 0, {51, 0}, 0, {kQuick, kConfigure}},
        {1, 0, 0, 0, {51, 0}, 0, {kQuick, kAfterReset}}, {5, 0, 0, 0, {51, 0}, 0, {kQuick, kAfterReset}},
        {7, 4, 1, 0, {51, 0}, 0, {kQuick, kConfigure}},
    };
    for (const RouteCase& c : kCases) CheckRoutes(c);
}
