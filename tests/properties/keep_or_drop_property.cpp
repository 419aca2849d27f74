// Keep or drop: the pages of settings a user reaches by keys under MENU, on either channel shown,
// with each kind of channel-B sensor and with the relays given to different users, visited in
// turn and changed by any keys. Left by "No & Exit", ESC or the time-out, the store, the settings
// in use, the sensor and its files, the relays and the outputs are as before, and the page opened
// again shows what it showed; left by "Yes & Exit", all of it stays over a restart and the page
// shows the same after it. While a page is open nothing of it reaches the sensor or the relays. A
// value a page shows when ENTER takes it is the value kept, unless the page refuses it (with a
// message or a rewritten value). Every page left unchanged by "Yes & Exit" writes nothing.
#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <set>

#include "core/fmt.h"
#include "core/util.h"
#include "keep_or_drop_support.h"
#include "measurement/chan_sensor.h"
#include "outputs/alarms.h"
#include "outputs/clean.h"
#include "outputs/pid.h"
#include "outputs/setpoint.h"
#include "property_support.h"
#include "ui/numedit.h"
#include "ui/param_page.h"
#include "ui/param_pages_table.h"
#include "ui/value_catalogue.h"

namespace {
using namespace keep_drop;

// A user's action on a page: a key pressed some times, a number typed where the cursor stands,
// or CAL on to the leave mark.
enum Action : uint8_t { kMenu, kCal, kUp, kInfo, kEnter, kType, kToMark, kActions };
constexpr uint8_t kKeys[] = {kKeyMenu, kKeyCal, kKeyUp, kKeyInfo, kKeyEnter};
const char* const kActionNames[] = {"MENU", "CAL", "UP", "INFO", "ENTER", "type", "to the leave mark"};

// In the order a failing case shrinks to: the simplest way out first. "Yes & back" keeps the
// changes and goes back to the page; ESC leaves from there.
enum Leave : uint8_t { kEscape, kNoExit, kTimeOut, kYesExit, kYesBack, kLeaveWays };
const char* const kLeaveNames[] = {"ESC", "No & Exit", "time-out", "Yes & Exit", "Yes & back"};

// Who switches each relay before the visits.
enum User : uint8_t { kNobody, kAlarm, kCleaning, kSetPoint1, kSetPoint2, kLifetime, kPidPulses };
const char* const kUserNames[] = {"nobody", "alarm", "cleaning", "SP1", "SP2", "lifetime alarm", "PID"};

struct Press {
    uint8_t action;
    int times = 1;
    std::string text = {};  // typed
};
struct Visit {
    uint8_t item;  // index of SettingsItems()
    std::vector<Press> presses;
    uint8_t leave;
};
struct KeepDropCase {
    uint8_t model;    // channel B's sensor, kModels
    uint8_t channel;  // shown
    uint8_t kindA;    // 1 to 7: pH/ORP, pH/pNa, conductivity (2, 4 electrodes), oxygen high, low, trace
    uint8_t user[2];
    std::vector<Visit> visits;
};

void showValue(const KeepDropCase& c, std::ostream& os) {
    os << kModels[c.model].name << " on B, channel " << (c.channel ? 'B' : 'A') << " shown, kind " << int(c.kindA)
       << " on A; relay 1 " << kUserNames[c.user[0]] << ", relay 2 " << kUserNames[c.user[1]];
    for (const Visit& v : c.visits) {
        os << "\n  " << ItemPath(SettingsItems()[v.item]) << ":";
        for (const Press& p : v.presses) {
            if (p.times == 0) continue;
            os << " " << kActionNames[p.action];
            if (p.action == kType) {
                os << " \"" << p.text << "\"";
            } else if (p.times > 1) {
                os << "x" << int(p.times);
            }
        }
        os << ", " << kLeaveNames[v.leave];
    }
}

uint8_t ItemIndex(uint32_t id) {
    for (size_t i = 0; i < SettingsItems().size(); ++i) {
        if (SettingsItems()[i].id == id) return static_cast<uint8_t>(i);
    }
    return 0;
}

// Every choice is drawn from its whole range at every size (RapidCheck narrows a range at small
// sizes, which would keep a short run on the first pages); each shrinks toward its first value.
template <typename T>
rc::Gen<T> Among(T first, T end) {
    return rc::gen::resize(100, rc::gen::inRange<T>(first, end));
}

// A list of up to n, which a failing case shrinks by leaving out what it does not need.
template <typename List, typename Element>
rc::Gen<List> UpTo(int n, rc::Gen<Element> element) {
    return rc::gen::resize(n, rc::gen::container<List>(std::move(element)));
}

rc::Gen<std::string> GenNumber() {
    return rc::gen::nonEmpty(UpTo<std::string>(5, rc::gen::elementOf(std::string("0123456789."))));
}

// Keys and numbers anywhere on the way.
rc::Gen<std::vector<Press>> GenPresses() {
    auto press = rc::gen::apply(
        [](uint8_t action, uint8_t times, std::string text) {
            return Press{action, action >= kEnter ? 1 : times, action == kType ? text : std::string()};
        },
        Among<uint8_t>(0, kActions), Among<uint8_t>(1, 5), GenNumber());
    return UpTo<std::vector<Press>>(8, press);
}

constexpr uint8_t kRoutes = 13;
constexpr uint32_t kItemSetPoints = kItemConfigureFirst + 2;
const std::string kFactoryCode = std::to_string(kAccessCodeFactory);

// Routes a user takes often: a number typed on the value page that follows a measurement chosen
// on the page before it (a set point's limit after its measurement and type, an output's range
// after its measurement and alarm, the PID's set point after its line), a channel's kind or the
// channel chosen on "Channel Setup", a digital input's hold, a polarization voltage, the
// sections "Configure Operator" leaves to the operator, the concentration table's point counts,
// a set point's relay with its delay and hold, the PID's relays, a set point for an output's line
// under "Quick Setup", the operator's code, and a page looked at and left as it was. The set
// point, output, input or line is the one `bits` says (the sections' answers are its bits);
// `mark`: the last page is left by ENTER on its leave mark, not in its field.
Visit RouteVisit(uint8_t route, uint8_t item, int measurement, int type, std::string text, uint8_t leave, int bits,
                 int mark) {
    const uint8_t step = measurement > 0 ? kUp : kInfo;
    const int times = measurement > 0 ? measurement : 1, one = bits % 2;
    // The number the route types; the administrator's code as delivered.
    const Press typed{kType, 1, text}, admin{kType, 1, kFactoryCode};
    // The keys from the item to the last page, then ENTER there.
    auto to = [&](uint32_t id, std::vector<Press> presses) {
        presses.insert(presses.end(), {{kToMark, mark}, {kEnter}});
        return Visit{ItemIndex(id), presses, leave};
    };
    switch (route) {
        case 0:
            return to(kItemSetPoints,
                      {{kUp, bits % 6}, {kCal}, {step, times}, {kCal}, {kUp, type}, {kEnter}, {kCal}, typed});
        case 1:
            return to(kItemConfigureFirst + 1,
                      {{kUp, one}, {kEnter}, {kCal}, {kUp, type % 2}, {kCal}, {kUp, measurement % 2}, {kEnter}, typed});
        case 2:
            return to(kItemPidTune, {{step, times}, {kEnter}, typed});
        case 3:
            // "Channel Select" (the first field), or "Parameter" after CAL.
            return Visit{ItemIndex(kItemChannelSetup), {{kCal, type % 2}, {step, times}}, leave};
        case 4:
            return to(kItemConfigureFirst + 6, {{kEnter}, {kCal}, {kUp, one}, {kCal}, {kUp, type}});
        case 5:
            // Through the oxygen pressures and the salinity to the voltages.
            return to(kItemCompFirst, {{kEnter, 4}, {kCal, one * 5}, typed});
        case 6: {
            // Three pages of the sections' answers, two on each.
            std::vector<Press> presses = {admin, {kCal}, {kUp, 2}, {kEnter}};
            for (int k = 0; k < 6; k += 2) {
                presses.insert(presses.end(), {{kUp, bits >> k & 1}, {kCal}, {kUp, bits >> (k + 1) & 1}});
                if (k < 4) presses.push_back({kEnter});
            }
            return to(kItemPasswords, presses);
        }
        case 7:
            return to(kItemChannelSetup + 5, {{kEnter}, typed});
        case 8:
            return to(kItemSetPoints, {{kCal},
                                       {step, times},
                                       {kCal},
                                       {kUp, type},
                                       {kEnter, 2},
                                       {kCal, 2},
                                       {kUp, 1 + one},
                                       {kEnter},
                                       typed,
                                       {kEnter},
                                       {kUp, type}});
        case 9:
            return to(kItemPidMode, {{kCal, 2 + one}, {kUp}, {kEnter}});
        case 10:
            return to(kItemQuickSetup,
                      {{kEnter, 4}, {kUp, one}, {kCal}, {kUp, type}, {kEnter, 2}, {kUp, measurement % 3}});
        case 11:
            return to(kItemPasswords,
                      {admin, {kCal}, {kUp}, {kEnter}, {kType, 1, "12121"}, {kEnter}, {kType, 1, "12121"}});
        case 12:
            // Two concentrations that increase, on to the table's rows.
            return to(kItemChannelSetup + 5,
                      {{kEnter}, {kType, 1, "22"}, {kEnter}, {kType, 1, "1"}, {kCal, 5}, {kType, 1, "2"}, {kEnter, 2}});
        default:
            return Visit{item, {}, leave};
    }
}

rc::Gen<KeepDropCase> GenCase() {
    auto item = Among<uint8_t>(0, static_cast<uint8_t>(SettingsItems().size()));
    auto anyVisit = rc::gen::apply(
        [](uint8_t i, std::vector<Press> p, uint8_t leave) {
            return Visit{i, p, leave};
        },
        item, GenPresses(), Among<uint8_t>(0, kLeaveWays));
    auto routeVisit =
        rc::gen::apply(RouteVisit, Among<uint8_t>(0, kRoutes + 1), item, Among<uint8_t>(0, 4), Among<uint8_t>(1, 5),
                       GenNumber(), Among<uint8_t>(0, kLeaveWays), Among<uint8_t>(0, 64), Among<uint8_t>(0, 2));
    auto visit = rc::gen::weightedOneOf<Visit>({{1, anyVisit}, {1, routeVisit}});
    auto visits = rc::gen::nonEmpty(UpTo<std::vector<Visit>>(3, visit));
    // The sensor's alarms are the users a change on another page may take a relay from unseen.
    auto user = rc::gen::weightedElement<uint8_t>(
        {{2, kNobody}, {2, kAlarm}, {2, kCleaning}, {1, kSetPoint1}, {1, kSetPoint2}, {3, kLifetime}, {1, kPidPulses}});
    return rc::gen::apply(
        [](uint8_t model, uint8_t channel, uint8_t kindA, uint8_t user1, uint8_t user2, std::vector<Visit> v) {
            // A function has one relay; the set points and the PID's two pulse outputs may have both.
            if (user2 == user1 && user1 != kPidPulses) user2 = kNobody;
            return KeepDropCase{model, channel, kindA, {user1, user2}, v};
        },
        Among<uint8_t>(0, kModelCount), Among<uint8_t>(0, 2), Among<uint8_t>(1, 8), user, user, visits);
}

// ---- Set-up --------------------------------------------------------------------------------------

// The relays' users as the case says, everything else that could switch them without one; the
// cleaning never runs, the PID is off. Stored as the settings modules store themselves.
void GiveRelays(const KeepDropCase& c) {
    g_AlarmSettings.relay = kAlarmRelayNone;
    g_CleanSettings.relay = kRelayNone;
    g_CleanSettings.interval = 0.0f;
    for (uint8_t& relay : g_SetPointSettings.relay) relay = kRelayNone;
    for (SlotMonitor& m : g_SlotSettings.monitor) m.output = kRelayNone;
    for (SlotCycle& k : g_SlotSettings.cycle) k.output = kRelayNone;
    g_PidSettings.relayPositive = g_PidSettings.relayNegative = kRelayNone;
    g_PidSettings.source = kPidSourceOff;
    for (uint8_t r = 0; r < 2; ++r) {
        switch (c.user[r]) {
            case kAlarm:
                g_AlarmSettings.relay = r;
                break;
            case kCleaning:
                g_CleanSettings.relay = r;
                break;
            case kSetPoint1:
            case kSetPoint2: {
                uint32_t i = c.user[r] - kSetPoint1;
                g_SetPointSettings.source[i] = static_cast<uint8_t>(i);
                g_SetPointSettings.relay[i] = r;
                break;
            }
            case kLifetime:
                g_SlotSettings.monitor[0] = SlotMonitor{0, 0, r};
                break;
            case kPidPulses:
                (r == 0 ? g_PidSettings.relayPositive : g_PidSettings.relayNegative) = r;
                break;
            default:
                break;
        }
    }
    uint32_t status = 0;
    Alarm_SaveSettings(&status);
    Clean_SaveSettings(&status);
    SetPoint_SaveSettings(&status);
    Settings_StoreSlots(&status);
    Pid_SaveSettings(&status);
    g_CurrentChannel = c.channel;
    Vdx_SaveSelectedChannel(&status);
}

// Channel A's kind chosen on "Channel Setup" and kept.
void ChooseKindA(uint8_t kind) {
    TreeItem setup{};
    for (const TreeItem& item : SettingsItems()) {
        if (item.id == kItemChannelSetup) setup = item;
    }
    ASSERT_TRUE(OpenByKeys(setup));
    for (int i = 0; i < 2 && g_PageEdit.values[0] != 0; ++i) ui_test::Press(kKeyUp);
    ui_test::Press(kKeyCal);
    for (int i = 0; i < 10 && g_PageEdit.values[2] != kind; ++i) ui_test::Press(kKeyUp);
    ASSERT_EQ(g_PageEdit.values[2], kind);
    ui_test::EnterAndSave();
}

void SetUp(const KeepDropCase& c) {
    plug_test::BootOnChannelB();
    PlugAndSettle(c.model, false);
    if (c.kindA != 1) ChooseKindA(c.kindA);
    GiveRelays(c);
    Restart(c.model);
}

// ---- Values taken by ENTER -------------------------------------------------------------------

// Value pages whose lines are numbers read from their settings and written back to them.
bool ReadsBack(uint32_t page) {
    static const uint32_t kPages[] = {
        kValuePageRelay,         kValuePageAlarmRelay,    kValuePageStc,           kValuePageCleaning,
        kValuePageCalPressure,   kValuePageSalinity,      kValuePageSetPointRange, kValuePageOutputRange,
        kValuePageSetPointValue, kValuePageRefTemp,       kValuePagePid,           kValuePagePropLimits,
        kValuePagePropLimits2,   kValuePageMaint,         kValuePageMaint2,        kValuePageAct,
        kValuePageCo2,           kValuePageTotalPressure, kValuePageToff,          kValuePagePolarization,
        kValuePageSampling,      kValuePageO2Conditions,  kValuePageRelayAbsolute, kValuePageProcPressure,
        kValuePageAnalogInput,   kValuePageDamping,       kValuePageO2Pressure};
    return std::count(std::begin(kPages), std::end(kPages), page) > 0;
}

// What the visits of a case came to, for the run's summary.
std::set<std::string> g_Outcomes;
// The pages ENTER was pressed on: "P" and a parameter page, "V" and a value page, "S" and a
// screen of its own.
std::set<std::string> g_Reached;

std::string PageNow() {
    uint8_t top = Menu_TopScreen();
    if (top == kScreenParamPage) return "P" + std::to_string(g_PageEdit.page);
    return top == kScreenValuePage ? "V" + std::to_string(g_ValuePageNumber) : "S" + std::to_string(top);
}

struct Shown {
    bool valid = false;  // a page of ReadsBack, its values to be kept
    bool onPage = false;
    uint32_t page = 0;
    uint8_t item = 0;
    uint8_t channel = 0;
    bool has[2] = {false, false};
    float value[2] = {0.0f, 0.0f};
    float place[2] = {1.0f, 1.0f};  // the value of the last place shown
    std::string text[2];
};

// The numbers a value page shows, as ENTER reads them (a point typed anew replaces the old one).
Shown ShownValues() {
    Shown s;
    if (Menu_TopScreen() != kScreenValuePage || g_DisplayMode != kKeyModeMenu) return s;
    s.onPage = true;
    s.valid = ReadsBack(g_ValuePageNumber);
    s.page = g_ValuePageNumber;
    s.item = ValuePage_EditItem(s.page);
    s.channel = Settings_GetEditChannel();
    for (uint32_t line = 0; line < 2; ++line) {
        if (g_ValuePage->width[line] == 0 || ValuePage_ValueColumn(s.page, line, g_Language) == 0) continue;
        if (s.page == kValuePageRefTemp && line == 1 && g_ValuePageSelector != 0) continue;
        EditLine edit = g_EditLines[line];
        NumEdit_MoveDecimalPoint(edit.text, g_ValuePage->width[line], &edit.point);
        s.text[line] = edit.text;
        s.has[line] = Util_ParseDecimal(edit.text, &s.value[line]) != 0;
        const char* point = std::strchr(edit.text, '.');
        for (const char* c = point != nullptr ? point + 1 : edit.text + s.text[line].size(); *c >= '0' && *c <= '9';
             ++c) {
            s.place[line] /= 10.0f;
        }
    }
    return s;
}

// What the page holds now for the same item, in the units it shows.
void HeldValues(const Shown& s, float* held) {
    int8_t choices[2] = {g_ValuePageChoice[0], g_ValuePageChoice[1]};
    uint8_t relay = g_EditRelay, selector = g_ValuePageSelector, item = ValuePage_EditItem(s.page);
    ValuePage_SetEditItem(s.page, s.item);
    ValuePage_Load(s.page, held);
    uint8_t code = 30, prefix = kPrefixNone;
    ValuePage_RangeUnit(s.page, &code, &prefix);
    ValuePage_SetEditItem(s.page, item);
    g_ValuePageChoice[0] = choices[0];
    g_ValuePageChoice[1] = choices[1];
    g_EditRelay = relay;
    g_ValuePageSelector = selector;
    bool range = s.page == kValuePageSetPointRange || s.page == kValuePageOutputRange ||
                 s.page == kValuePageSetPointValue || (s.page >= kValuePagePid && s.page <= kValuePagePropLimits2);
    for (uint32_t line = 0; range && line < 2; ++line) held[line] = ValuePage_ToChannelUnit(held[line], prefix);
}

// Lines the store keeps as the page shows them: a little-endian float, i16 or byte at the
// offset, plus step per channel.
enum Width : uint8_t { kF32, kI16, kU8 };
struct StoredLine {
    uint32_t page;
    uint8_t line;
    uint16_t offset;
    uint8_t step;
    Width width;
};
constexpr StoredLine kStoredLines[] = {
    {kValuePageCleaning, 0, 1190, 0, kF32},    {kValuePageCleaning, 1, 1194, 0, kF32},
    {kValuePagePolarization, 0, 936, 2, kI16}, {kValuePagePolarization, 1, 940, 2, kI16},
    {kValuePageDamping, 1, 218, 0, kU8},
};

float StoredAt(const std::vector<uint8_t>& store, uint32_t at, Width width) {
    if (width == kF32) return Rig_FloatAt(store, at);
    if (at + 2 > store.size()) return NAN;
    return width == kU8 ? store[at] : static_cast<int16_t>(store[at] | store[at + 1] << 8);
}

// How the value the page holds, in use and (once saved) in the store, differs from what it
// showed; empty when it holds it.
std::string HeldDiff(const Shown& s, bool saved = true) {
    float held[2] = {0.0f, 0.0f};
    HeldValues(s, held);
    // The pair of a range is kept in order, whichever line took which end.
    bool pair = s.page == kValuePageSetPointRange || s.page == kValuePageOutputRange;
    if (pair && s.has[0] && s.has[1] && (s.value[0] < s.value[1]) != (held[0] < held[1])) std::swap(held[0], held[1]);
    std::vector<uint8_t> store = Rig_StoreBytes();
    for (uint32_t line = 0; line < 2; ++line) {
        if (!s.has[line]) continue;
        std::string showed = "value page " + std::to_string(s.page) + " line " + std::to_string(line) + " showed \"" +
                             s.text[line] + "\" at ENTER and ";
        // Within the last place the line showed: a value left as shown keeps its own digits.
        float tolerance = s.place[line] * 0.5001f + 1e-5f * std::fabs(s.value[line]);
        if (!(std::fabs(held[line] - s.value[line]) <= tolerance))
            return showed + "holds " + std::to_string(held[line]);
        for (const StoredLine& at : kStoredLines) {
            if (!saved || at.page != s.page || at.line != line) continue;
            float stored = StoredAt(store, at.offset + at.step * s.channel, at.width);
            // Whole numbers where the store keeps them so.
            if (!(std::fabs(stored - s.value[line]) <= (at.width == kF32 ? tolerance : 0.5001f)))
                return showed + "the store holds " + std::to_string(stored);
        }
    }
    return "";
}

void ExpectHeld(const Shown& s, const char* when, bool saved = true) { EXPECT_EQ(HeldDiff(s, saved), "") << when; }

// The ranges a value page's ENTER keeps a line to, and what it does with a value outside: shows
// "Invalid ..." (text n of group 39) and keeps nothing, rewrites the line to the nearest bound and
// stays, or both. The first rule of a page that a value breaks decides; a rewrite rewrites every
// line that breaks its rule, except where the page rewrites its first (the CO2 page).
enum Refusal : uint8_t { kMessage, kRewrite, kRewriteFirst };
constexpr float kAny = 1e30f;
struct Rule {
    uint32_t page;
    uint8_t line;
    float low, high;
    Refusal refusal;
    int8_t message;       // -1: none
    float lowTo, highTo;  // a rewritten line's value
};
constexpr Rule kRules[] = {
    {kValuePageCleaning, 0, -kAny, 999.94f, kMessage, 1, 0, 0},
    {kValuePageCleaning, 1, -kAny, 3600.0f, kMessage, 2, 0, 0},  // times the interval
    {kValuePageMaint, 0, -kAny, 400.01f, kMessage, 6, 0, 0},
    {kValuePageMaint, 1, -kAny, 170.1f, kMessage, 6, 0, 0},
    {kValuePageMaint2, 0, -kAny, 1000.1f, kMessage, 6, 0, 0},
    {kValuePageMaint2, 1, -kAny, 170.1f, kMessage, 6, 0, 0},
    {kValuePageAct, 1, -kAny, 170.1f, kMessage, 6, 0, 0},
    {kValuePagePolarization, 0, -1000.0f, 1000.0f, kMessage, 6, 0, 0},
    {kValuePagePolarization, 1, -1000.0f, 1000.0f, kMessage, 6, 0, 0},
    {kValuePageCo2, 0, -kAny, 60.0f, kRewriteFirst, 6, 0, 60.0f},
    {kValuePageCo2, 1, -kAny, 0.255f, kRewriteFirst, 6, 0, 0.255f},
    {kValuePageToff, 1, 9.99999f, 85.001f, kRewriteFirst, 6, 10.0f, 85.0f},  // 40 in the sensor's mode 2
    {kValuePageSalinity, 1, -kAny, 100.0f, kRewrite, -1, 0, 100.0f},
    {kValuePageO2Conditions, 1, -kAny, 100.0f, kRewrite, -1, 0, 100.0f},
    {kValuePageSampling, 1, 1.0f, 60.0f, kRewrite, -1, 1.0f, 60.0f},
    {kValuePageDamping, 1, 1.0f, 15.0f, kRewrite, -1, 1.0f, 15.0f},
    {kValuePageConcPoints, 0, 2.0f, 5.0f, kRewrite, -1, 2.0f, 5.0f},
    {kValuePageConcPoints, 1, 2.0f, 5.0f, kRewrite, -1, 2.0f, 5.0f},
    {kValuePageConcRow, 0, -40.01f, 200.01f, kRewrite, -1, -40.0f, 200.0f},
};

Rule Bounds(Rule r, const Shown& s) {
    if (r.page == kValuePageCleaning && r.line == 1) r.high *= s.value[0];
    if (r.page == kValuePageToff && Meas_IsSensorMode2(1)) {
        r.high = 40.001f;
        r.highTo = 40.0f;
    }
    return r;
}

// After ENTER on a value page: a value outside its range is refused as the page's rule says.
void ExpectRefusal(const Shown& s, const float* heldBefore) {
    const Rule* first = nullptr;
    std::string what = "value page " + std::to_string(s.page) + " with \"" + s.text[0] + "\", \"" + s.text[1] + "\"";
    for (const Rule& rule : kRules) {
        Rule r = Bounds(rule, s);
        bool breaks = r.page == s.page && s.has[r.line] && !(s.value[r.line] >= r.low && s.value[r.line] <= r.high);
        if (!breaks || (first != nullptr && (first->refusal != kRewrite || r.refusal != kRewrite))) continue;
        if (first == nullptr) first = &rule;
        EXPECT_EQ(Menu_TopScreen(), kScreenValuePage) << what;
        EXPECT_EQ(g_ValuePageNumber, s.page) << what;
        if (r.message >= 0) {
            EXPECT_EQ(g_DisplayMode, kKeyModeErrorShown) << what;
            EXPECT_TRUE(ui_test::GlyphsDrawn(11, 0, ui_test::TextCodes(Text_Nth(kTextInvalidTexts, r.message))))
                << what;
        }
        if (r.refusal == kMessage) {
            float held[2];
            HeldValues(s, held);
            EXPECT_TRUE(held[0] == heldBefore[0] && held[1] == heldBefore[1]) << what << " changed what it holds";
        } else {
            float now = NAN;
            Util_ParseDecimal(g_EditLines[r.line].text, &now);
            EXPECT_EQ(now, s.value[r.line] < r.low ? r.lowTo : r.highTo) << what << " line " << int(r.line);
        }
    }
}

// The choices a parameter page took at ENTER, for the instance its selector (or the page before
// it) chose, on the channel being set up.
struct Chosen {
    bool valid;
    uint8_t page, instance, channel;
    int8_t values[kParamFields];
};

// Pages whose choices are settings, not questions of their own procedure (the reset, "Stop
// OC"), and whose instance the keys choose: the set points', outputs', digital inputs' and alarm
// causes' by the selector field, the others one per channel.
bool ChoosesSettings(uint32_t page) {
    static const uint8_t kPages[] = {0,  1,  4,  5,  6,  7,  8,  9,  10, 13, 15, 21, 22, 28, 30, 39, 40,
                                     41, 42, 43, 53, 54, 55, 56, 57, 58, 59, 60, 73, 77, 78, 82, 83};
    return std::count(std::begin(kPages), std::end(kPages), page) > 0;
}

uint8_t SelectorField(uint32_t page) {
    if (page == kParamPageAlarmCauses || page == kParamPageHoldInputs) return 2;
    bool first = page == kParamPageSetPoint || page == kParamPageSetPointRelay || page == kParamPageOutputAlarm ||
                 page == kParamPageOutputHold;
    return first ? 0 : kParamLeaveMarker;
}

// A relay chosen that another user has is asked about and may stay that user's: the relays'
// property follows them.
bool ComparedField(uint32_t page, uint32_t field) {
    bool relay = field == 3 && (page == kParamPageSetPointRelay ||
                                (page >= kParamPageLifetimeAlarm && page <= kParamPageAutoclaveAlarm));
    return g_ParamPageTable[page].choiceGroup[field] != 255 && field != SelectorField(page) && !relay;
}

// Store bytes that keep a choice as its index: the page, the field, the offset for the first
// instance and the step to the next.
struct StoredChoice {
    uint8_t page, field;
    uint16_t offset;
    uint8_t step;
};
constexpr StoredChoice kStoredChoices[] = {
    {0, 1, 1042, 1},  {0, 3, 1054, 1},  {1, 1, 1060, 1},   // a set point's line, type and range action
    {5, 2, 1240, 0},  {15, 0, 1239, 0},                    // the error display, the language
    {22, 3, 2036, 1},                                      // a digital input's hold
    {28, 1, 1034, 1}, {28, 2, 1140, 1}, {30, 2, 1180, 1},  // an output's alarm, its level, its hold
    {39, 0, 1241, 0}, {39, 2, 1242, 0}, {40, 0, 1243, 0},  // the sections' locks
    {40, 2, 1244, 0}, {41, 0, 1245, 0}, {41, 2, 1246, 0}, {42, 2, 1275, 0},  // and the backlight
};
// The alarm causes' disable mask: a cause answered "No" has its bit set.
constexpr uint32_t kStoreCauseMask = 1276;

struct Visited {
    std::vector<Shown> values;    // the last per page and item
    std::vector<Chosen> choices;  // the last per page, instance and channel
};

// ENTER; a value page that takes its values (moves on) holds what it showed, one that breaks a
// range refuses them; the choices of a page of settings are noted.
void Enter(Visited* visited) {
    Shown s = ShownValues();
    float heldBefore[2] = {0.0f, 0.0f};
    if (s.valid) HeldValues(s, heldBefore);
    uint8_t top = Menu_TopScreen();
    Chosen c{true, g_PageEdit.page, 0, Settings_GetEditChannel(), {}};
    std::memcpy(c.values, g_PageEdit.values, sizeof c.values);
    if (SelectorField(c.page) < kParamFields) c.instance = static_cast<uint8_t>(c.values[SelectorField(c.page)]);
    bool choosing = (top == kScreenParamPage || top == kScreenAoutHoldValue) && g_DisplayMode == kKeyModeMenu;
    if (top != kScreenTreeMenu) g_Reached.insert(PageNow());
    ui_test::Press(kKeyEnter);
    for (Chosen& was : visited->choices) {
        bool again = was.page == c.page && was.instance == c.instance && was.channel == c.channel;
        // A set point's type chosen anew for an output's line.
        bool type = c.page == kParamPageSetPointOfOutput && was.page == kParamPageSetPoint;
        was.valid = was.valid && !(choosing && (again || type));
    }
    if (choosing && ChoosesSettings(c.page)) visited->choices.push_back(c);
    if (s.onPage) ExpectRefusal(s, heldBefore);
    if (!s.valid || (Menu_TopScreen() == kScreenValuePage && g_ValuePageNumber == s.page)) return;
    ExpectHeld(s, "then", false);
    for (Shown& t : visited->values) {
        if (t.page == s.page && t.item == s.item) t.valid = false;
    }
    visited->values.push_back(s);
}

// The page reached again by keys from its item, ENTER in each page on the way, its selector
// stepped to the instance: what it shows differs from what was chosen (empty when it does not)
// or from the store's bytes; "not reached" when the way leads elsewhere.
std::string ChosenDiff(const TreeItem& item, const Chosen& c) {
    std::vector<uint8_t> store = Rig_StoreBytes();
    std::string diff;
    auto expect = [&](const std::string& what, int want, int got) {
        if (want != got && diff.empty()) {
            diff = "page " + std::to_string(c.page) + " (" + std::to_string(c.instance) + ") " + what + " chosen " +
                   std::to_string(want) + ", " + std::to_string(got);
        }
    };
    for (const StoredChoice& at : kStoredChoices) {
        uint32_t offset = at.offset + at.step * c.instance;
        if (at.page == c.page && offset < store.size())
            expect("store byte " + std::to_string(offset), c.values[at.field], store[offset]);
    }
    if (c.page == kParamPageAlarmCauses && kStoreCauseMask + 4 <= store.size()) {
        uint32_t bit = (store[kStoreCauseMask + c.instance / 8] >> (c.instance % 8)) & 1u;
        expect("the cause mask's bit", c.values[3], static_cast<int>(bit));
    }
    bool reached = false;
    if (c.channel == Settings_GetEditChannel() && OpenByKeys(item)) {
        uint8_t f = SelectorField(c.page);
        for (int i = 0; i < 12 && OnSettingsPage() && !reached; ++i) {
            uint8_t top = Menu_TopScreen();
            if ((top == kScreenParamPage || top == kScreenAoutHoldValue) && g_PageEdit.page == c.page) {
                for (int k = 0; k < 6 && f < kParamFields && g_PageEdit.field != f; ++k) ui_test::Press(kKeyCal);
                for (int k = 0; k < 8 && f < kParamFields && g_PageEdit.values[f] != c.instance; ++k)
                    ui_test::Press(kKeyUp);
                reached = g_PageEdit.page == c.page && (f >= kParamFields || g_PageEdit.values[f] == c.instance);
                for (uint32_t field = 0; reached && field < kParamFields; ++field) {
                    if (ComparedField(c.page, field))
                        expect("field " + std::to_string(field) + " shown again", c.values[field],
                               g_PageEdit.values[field]);
                }
            } else {
                ui_test::Press(kKeyEnter);
            }
        }
    }
    ui_test::EscapeKey();
    EXPECT_TRUE(SettleHome());
    if (!reached) g_Outcomes.insert("a choice not reached again");
    return diff;
}

// Pages whose choices change the measurement that values typed later are for: the measurement a
// set point watches, the display lines, an output's line, the channel's kind, the PID's line.
bool ChoosesMeasurement() {
    switch (Menu_TopScreen()) {
        case kScreenLineSetup:
        case kScreenPidTune:
            return true;
        case kScreenParamPage:
            switch (g_PageEdit.page) {
                case kParamPageSetPoint:
                case kParamPageDisplayLines:
                case kParamPageOutputMeasurement:
                case kParamPageOutputOfSetPoint:
                case kParamPageSetPointOfOutput:
                case kParamPageChannelSelect:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

// The number typed from where the cursor stands on a value page, CAL between the characters.
void Type(const std::string& text) {
    if (Menu_TopScreen() != kScreenValuePage || g_DisplayMode != kKeyModeMenu) return;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) ui_test::Press(kKeyCal);
        int32_t at = g_ValuePageCursor;
        if (at < 0 || at >= static_cast<int32_t>(g_ValuePage->width[g_ValuePageLine])) return;
        char* line = g_EditLines[g_ValuePageLine].text;
        for (int k = 0; k < 16 && line[at] != text[i]; ++k) ui_test::Press(kKeyUp);
        if (line[at] != text[i]) return;
    }
}

// CAL until the leave mark of a parameter or value page blinks.
void ToLeaveMark() {
    for (int i = 0; i < 30 && Menu_TopScreen() == kScreenParamPage && g_PageEdit.field != kParamLeaveMarker; ++i)
        ui_test::Press(kKeyCal);
    for (int i = 0; i < 30 && Menu_TopScreen() == kScreenValuePage && g_ValuePageCursor != kCursorLeave; ++i)
        ui_test::Press(kKeyCal);
}

// Returns whether the action stepped a value or choice.
bool Act(const Press& p, Visited* visited) {
    switch (p.action) {
        case kEnter:
            Enter(visited);
            return false;
        case kType:
            Type(p.text);
            return true;
        case kToMark:
            ToLeaveMark();
            return false;
        case kUp:
        case kInfo:
            // A measurement chosen anew brings its defaults: what was taken for the old one goes,
            // and a channel's kind chosen anew all that was chosen for the old.
            if (ChoosesMeasurement()) visited->values.clear();
            if (Menu_TopScreen() == kScreenParamPage && g_PageEdit.page == kParamPageChannelSelect)
                visited->choices.clear();
            ui_test::Press(kKeys[p.action]);
            return true;
        default:
            ui_test::Press(kKeys[p.action]);
            return false;
    }
}

// ---- One visit --------------------------------------------------------------------------------------

struct Open {
    const Picture& before;
    size_t frames;
    bool steady;  // the relays follow the generated settings alone
    void Untouched() const {
        if (steady) {
            EXPECT_EQ(g_RelayBits.load(), before.relays) << "a relay switched while a page was open";
        }
        EXPECT_EQ(WritesSince(frames), "") << "the sensor or the sensor board was changed while a page was open";
    }
};

// ENTER through the pages, and from the tree its leave marks, until "Save Changes" asks; false
// when the measurement screen came back without the question, or when ENTER comes round to a page
// as it was (a page that refuses what it shows, such as a set point's range whose ends are equal
// or a limit shown as a fill): the user leaves it by ESC.
bool ReachSaveQuestion(const Open& open, Visited* visited) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 40; ++i) {
        uint8_t top = Menu_TopScreen();
        if (top == kScreenSelectMode3) return true;
        if (top == kScreenHome) return false;
        if (top == kScreenTreeMenu) {
            for (int k = 0; k < 3 && Menu_TreeLineState() != 2; ++k) ui_test::Press(kKeyCal);
        } else if (!OnSettingsPage()) {
            ADD_FAILURE() << "ENTER led off the settings pages to screen " << int(top);
            return false;
        }
        if (top != kScreenTreeMenu && ++seen[PageRows() + std::to_string(top)] > 2) {
            ui_test::EscapeKey();
            return false;
        }
        Enter(visited);
        open.Untouched();
    }
    ADD_FAILURE() << "no \"Save Changes\" after 40 ENTER";
    return false;
}

std::string RowsOpened(const TreeItem& item) {
    std::string rows = OpenByKeys(item) ? PageRows() : "not offered";
    ui_test::EscapeKey();
    EXPECT_TRUE(SettleHome());
    return rows;
}

// The channel's set-up pages ("Quick Setup", "Channel Setup") show the display lines as lines of
// the channel they set up, and ENTER gives them to it: a line of the other channel changes hands
// though nothing was stepped.
bool GivesLinesAway(const TreeItem& item) {
    if (item.id != kItemQuickSetup && item.id != kItemChannelSetup) return false;
    for (uint8_t channel : g_MeasLines.channel) {
        if (channel != g_CurrentChannel) return true;
    }
    return false;
}

// The pages that change a display line's measurement give the line to the channel they set up,
// which is the channel shown after "Save Changes": a line that changed shows that channel.
void ExpectLinesOfTheChannelSetUp(const MeasLineConfig& was) {
    for (uint32_t slot = 0; slot < 4; ++slot) {
        bool changed = g_MeasLines.channel[slot] != was.channel[slot] || g_MeasLines.kind[slot] != was.kind[slot];
        if (changed) {
            EXPECT_EQ(g_MeasLines.channel[slot], g_CurrentChannel)
                << "line " << slot << " shows quantity " << int(g_MeasLines.kind[slot]) << " of the other channel";
        }
    }
}

void ExpectNothingWritten(Picture before, const Picture& after) {
    // Channel A's auto-configure byte: no start reads it (channel A's flag loads as 0), and a save
    // of channel A's set-up writes that 0 over the factory 1.
    constexpr size_t kStoreAutoConfigureA = 458;
    before.store[kStoreAutoConfigureA] = after.store[kStoreAutoConfigureA];
    EXPECT_EQ(StoreDiff(before, after), "") << "a page left unchanged wrote";
    EXPECT_EQ(SensorDiff(before, after), "") << "a page left unchanged wrote";
}

// Every page of the configuration opened, ENTER through it and "Yes & Exit": nothing is written.
void LeaveEveryPageUnchanged() {
    for (const TreeItem& item : SettingsItems()) {
        SCOPED_TRACE(ItemPath(item) + " left unchanged");
        Picture before = Take();
        Open open{before, Rig_SentFrames().size(), true};
        bool givesLinesAway = GivesLinesAway(item);
        Visited visited;
        bool asked = OpenByKeys(item) && ReachSaveQuestion(open, &visited);
        if (asked) {
            for (int k = 0; k < 3 && g_MenuTreeView.item != 0; ++k) ui_test::Press(kKeyUp);
            ui_test::Press(kKeyEnter);
        } else {
            ui_test::EscapeKey();
        }
        EXPECT_TRUE(SettleHome());
        if (asked && !givesLinesAway) ExpectNothingWritten(before, Take());
        ExpectLinesOfTheChannelSetUp(before.lines);
    }
}

// What the visit's pages took at ENTER is what they hold, show again and the store keeps.
void ExpectKept(const TreeItem& item, const Visited& visited, const char* when) {
    for (const Shown& t : visited.values) {
        if (t.valid) ExpectHeld(t, when);
    }
    for (const Chosen& chosen : visited.choices) {
        if (chosen.valid) {
            EXPECT_EQ(ChosenDiff(item, chosen), "") << when;
        }
    }
}

// Returns whether the visit kept its changes.
bool RunVisit(const KeepDropCase& c, const Visit& visit, bool steady) {
    const TreeItem& item = SettingsItems()[visit.item % SettingsItems().size()];
    SCOPED_TRACE(ItemPath(item));
    Picture before = Take();
    bool givesLinesAway = GivesLinesAway(item);
    Open open{before, Rig_SentFrames().size(), steady};
    if (!OpenByKeys(item)) {
        g_Outcomes.insert("not offered");
        ui_test::EscapeKey();
        EXPECT_TRUE(SettleHome());
        return false;
    }
    std::string opened = PageRows();
    bool stepped = false;
    Visited visited;
    for (const Press& p : visit.presses) {
        for (uint8_t t = 0; t < p.times && OnSettingsPage(); ++t) {
            stepped = Act(p, &visited) || stepped;
            open.Untouched();
        }
    }
    uint8_t top = Menu_TopScreen();
    EXPECT_TRUE(OnSettingsPage() || top == kScreenTreeMenu || top == kScreenSelectMode3 || top == kScreenHome)
        << "keys led off the settings pages to screen " << int(top);
    bool kept = false;
    switch (visit.leave) {
        case kEscape:
            ui_test::EscapeKey();
            break;
        case kTimeOut:
            for (int s = 0; s < 250 && Menu_TopScreen() != kScreenHome; ++s) {
                Rig_AdvanceMs(1000);
                open.Untouched();
            }
            break;
        default:
            if (ReachSaveQuestion(open, &visited)) {
                // "Yes & Exit", "Yes & back", "No & Exit".
                uint8_t want = visit.leave == kYesExit ? 0 : (visit.leave == kYesBack ? 1 : 2);
                for (int k = 0; k < 3 && g_MenuTreeView.item != want; ++k) ui_test::Press(kKeyUp);
                EXPECT_EQ(g_MenuTreeView.item, want);
                open.Untouched();
                ui_test::Press(kKeyEnter);
                kept = visit.leave >= kYesExit;
                for (int k = 0; k < 100 && kept && g_DisplayMode == kKeyModeBusy; ++k) Rig_AdvanceMs(100);
                if (visit.leave == kYesBack) {
                    EXPECT_TRUE(OnSettingsPage() || Menu_TopScreen() == kScreenTreeMenu)
                        << "not back after the save: " << PageRows();
                    ui_test::EscapeKey();
                }
            }
            break;
    }
    EXPECT_TRUE(SettleHome()) << "not back on the measurement screen after " << kLeaveNames[visit.leave];
    Picture after = Take();
    // What leaving set stays so for some seconds more: the sensor, and what was dropped leaves
    // the relays and the outputs as they were and the sensor board unchanged.
    size_t left = Rig_SentFrames().size();
    Rig_AdvanceMs(10000);
    Picture later = Take();
    later.image = after.image;
    EXPECT_EQ(SensorDiff(after, later), "") << "after " << kLeaveNames[visit.leave];
    if (!kept) {
        EXPECT_EQ(WritesSince(left), "") << "after " << kLeaveNames[visit.leave];
        g_Outcomes.insert("dropped");
        EXPECT_EQ(StoreDiff(before, after), "");
        EXPECT_EQ(LiveDiff(before, after), "");
        EXPECT_EQ(SensorDiff(before, after), "");
        if (steady) {
            for (const Picture* p : {&after, &later}) {
                EXPECT_EQ(p->relays, before.relays);
                EXPECT_FLOAT_EQ(p->outputs[0], before.outputs[0]);
                EXPECT_FLOAT_EQ(p->outputs[1], before.outputs[1]);
            }
        }
        EXPECT_EQ(RowsOpened(item), opened) << "the page opened again";
        return false;
    }
    g_Outcomes.insert(stepped ? "kept" : "kept unchanged");
    ExpectKept(item, visited, "after \"Save Changes\"");
    if (!stepped && !givesLinesAway) ExpectNothingWritten(before, after);
    ExpectLinesOfTheChannelSetUp(before.lines);
    // Channel B's sensor gives back at each connection what it keeps itself (the optical sensor
    // its calibration's pressure and humidity, a pH sensor its isothermal point), and channel B
    // takes it: what a start takes from the sensor is taken here first.
    if (c.model != 0) {
        Reconnect(c.model);
        after = Take();
        for (Shown& t : visited.values) t.valid = t.valid && HeldDiff(t).empty();
        for (Chosen& chosen : visited.choices) chosen.valid = chosen.valid && ChosenDiff(item, chosen).empty();
    }
    std::string rows = RowsOpened(item);
    Restart(c.model);
    Picture again = Take();
    TakeSensorInUse(&after, again);
    EXPECT_EQ(StoreDiff(after, again), "") << "over a restart";
    EXPECT_EQ(LiveDiff(after, again), "") << "over a restart";
    // A start reads the sensor anew: its files are what it keeps.
    again.image = after.image;
    EXPECT_EQ(SensorDiff(after, again), "") << "over a restart";
    ExpectKept(item, visited, "after a restart");
    EXPECT_EQ(RowsOpened(item), rows) << "the page opened again after a restart";
    return true;
}

// Returns what the visits came to, for the run's summary.
std::string CheckKeepOrDrop(const KeepDropCase& c, bool everyPageUnchanged = true) {
    g_Outcomes.clear();
    SetUp(c);
    if (everyPageUnchanged) LeaveEveryPageUnchanged();
    bool steady = true;
    for (size_t v = 0; v < c.visits.size(); ++v) {
        SCOPED_TRACE("visit " + std::to_string(v + 1));
        if (RunVisit(c, c.visits[v], steady)) steady = false;
    }
    std::string outcomes;
    for (const std::string& o : g_Outcomes) outcomes += (outcomes.empty() ? "" : ", ") + o;
    return outcomes;
}

// A case by its parts: the model by name, the items by their ids.
uint8_t ModelNamed(const char* name) {
    for (uint8_t m = 0; m < kModelCount; ++m) {
        if (std::strcmp(kModels[m].name, name) == 0) return m;
    }
    return 0;
}
Visit At(uint32_t item, std::vector<Press> presses, uint8_t leave) { return Visit{ItemIndex(item), presses, leave}; }

}  // namespace

RC_GTEST_PROP(KeepOrDrop, PagesKeepWhatIsSavedAndDropTheRest, ()) { RC_TAG(CheckKeepOrDrop(*GenCase())); }

// The fixed round: with each kind of sensor on each channel, the routes with their instances and
// ways to confirm, and every item of the tree walked twice, each page's field stepped and ENTER;
// every page of settings is confirmed by ENTER at least once.
TEST(KeepOrDrop, EveryPageOnce) {
    const KeepDropCase configs[] = {{0, 0, 1, {kNobody, kNobody}, {}},
                                    {0, 0, 5, {kCleaning, kNobody}, {}},
                                    {ModelNamed("SelvoK11"), 1, 3, {kNobody, kLifetime}, {}},
                                    {ModelNamed("SelvoQ11"), 1, 4, {kAlarm, kNobody}, {}},
                                    {ModelNamed("SelvoC11"), 1, 2, {kSetPoint1, kNobody}, {}},
                                    {ModelNamed("SelvoD14"), 1, 6, {kNobody, kPidPulses}, {}},
                                    {ModelNamed("SelvoP11"), 1, 1, {kNobody, kSetPoint2}, {}}};
    g_Reached.clear();
    uint8_t n = 0;
    for (KeepDropCase c : configs) {
        SCOPED_TRACE(kModels[c.model].name);
        // Each route from the configuration as set up, twice: out of range where a digit typed
        // first makes it so, both ways to save and to confirm (every page left unchanged once,
        // with the walks below).
        for (uint8_t route = 0; route < 2 * kRoutes; ++route, ++n) {
            uint32_t h = n * 2654435761u;
            const char* const texts[] = {"19", "0", "2.5", "9"};
            const uint8_t leaves[] = {kYesExit, kYesBack, kYesExit, kNoExit};
            c.visits = {RouteVisit(route % kRoutes, 0, h >> 3 & 3, 1 + (h >> 7 & 3), texts[h >> 11 & 3],
                                   leaves[h >> 13 & 3], h >> 17 & 63, h >> 23 & 1)};
            CheckKeepOrDrop(c, false);
        }
        // A set point's type kept, so that one switched off has a value page of its own.
        c.visits = {RouteVisit(0, 0, 1, 1, "5", kYesExit, 0, 0), RouteVisit(0, 0, 1, 0, "5", kYesExit, 1, 1)};
        for (uint8_t item = 0; item < SettingsItems().size(); ++item, ++n) {
            for (uint8_t k = 1; k <= 2; ++k) {
                std::vector<Press> presses;
                for (int page = 0; page < 8; ++page) presses.insert(presses.end(), {{kUp, k}, {kEnter}});
                c.visits.push_back(Visit{item, presses, k == 1 ? kYesExit : kEscape});
            }
        }
        CheckKeepOrDrop(c);
    }
    std::string missing;
    // Page 2 follows page 38 only with "Analog Output? Yes", a field that does not move.
    const uint8_t kParamPages[] = {0,  1,  3,  4,  5,  6,  7,  8,  9,  10, 13, 15, 19, 20, 21, 22, 27, 28, 37, 38, 39,
                                   40, 41, 42, 43, 46, 50, 53, 55, 56, 57, 61, 73, 74, 75, 77, 78, 79, 80, 82, 83};
    const uint8_t kValuePages[] = {0,  1,  3,  4,  5,  6,  8,  9,  10, 13, 14, 16, 18, 19, 24, 25, 26, 27,
                                   29, 30, 34, 35, 36, 37, 38, 39, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    const uint8_t kScreens[] = {kScreenLineSetup, kScreenTempSource,      kScreenLinComp,      kScreenAoutHoldValue,
                                kScreenPidMode,   kScreenPidTune,         kScreenPidLimits1,   kScreenPidLimits2,
                                kScreenCalEdit2,  kScreenCycleLimitSetup, kScreenConfigWarning};
    for (uint8_t p : kParamPages) missing += g_Reached.count("P" + std::to_string(p)) ? "" : " P" + std::to_string(p);
    for (uint8_t p : kValuePages) missing += g_Reached.count("V" + std::to_string(p)) ? "" : " V" + std::to_string(p);
    for (uint8_t p : kScreens) missing += g_Reached.count("S" + std::to_string(p)) ? "" : " S" + std::to_string(p);
    EXPECT_EQ(missing, "") << "pages never confirmed";
}

// Cases the property found, each kept with the fault it showed.
// A dropped "Channel Select" took the sensor alarm's relay from it in use.
TEST(KeepOrDrop, DroppedChannelChoiceLeavesTheAlarmsRelays) {
    CheckKeepOrDrop({0, 1, 1, {kAlarm, kLifetime}, {At(kItemChannelSetup, {{kInfo, 1, ""}}, kEscape)}});
}
// A set point's limit typed after its measurement was chosen became 0 at "Save Changes".
TEST(KeepOrDrop, LimitTypedForANewMeasurementIsKept) {
    CheckKeepOrDrop({0, 0, 1, {kLifetime, kCleaning}, {RouteVisit(0, 0, 0, 1, "3", kYesExit, 0, 0)}});
}
// ENTER through the oxygen page wrote its 1013.0 mbar back as the 1012.98 that 759.8 mmHg is.
TEST(KeepOrDrop, OxygenPressuresLeftAsShownStay) {
    CheckKeepOrDrop({0, 0, 5, {kNobody, kNobody}, {At(kItemCompFirst, {}, kYesExit)}});
}
// "Channel Setup" showed a "ppmO2 G" sensor's channel as "Auto", and ENTER made it so.
TEST(KeepOrDrop, ChannelSetupKeepsAGaugeSensorsKind) {
    CheckKeepOrDrop({ModelNamed("SelvoD14"), 1, 1, {kNobody, kNobody}, {At(kItemChannelSetup, {}, kYesExit)}});
}
// A cycle limit reached the sensor's diagnostics at ENTER, kept when the change was dropped.
TEST(KeepOrDrop, DroppedCycleLimitIsNotKept) {
    CheckKeepOrDrop({ModelNamed("SelvoK11"),
                     1,
                     1,
                     {kNobody, kNobody},
                     {At(kItemCipCycleLimit, {{kInfo, 1, ""}, {kEnter, 1, ""}}, kNoExit)}});
}
// The display-line pages gave a line the set-up channel's quantity but left it the other channel's.
TEST(KeepOrDrop, LinesGivenToTheChannelSetUp) {
    CheckKeepOrDrop({ModelNamed("SelvoC11"), 1, 3, {kNobody, kNobody}, {At(kItemQuickSetup, {}, kEscape)}});
}
// "Configure Operator" showed the sections' locks the wrong way round and kept them so.
TEST(KeepOrDrop, OperatorsSectionsKeptAsAnswered) {
    Visit answered = At(kItemPasswords, {{kType, 1, kFactoryCode}, {kCal}, {kUp, 2}, {kEnter}}, kYesExit);
    CheckKeepOrDrop({0, 0, 1, {kCleaning, kSetPoint2}, {answered}});
}
// A hysteresis of 99000 on a °C line was taken and lost at the next start.
TEST(KeepOrDrop, HysteresisAStartWouldNotLoadIsRefused) {
    CheckKeepOrDrop({0,
                     0,
                     1,
                     {kNobody, kCleaning},
                     {At(kItemConfigureFirst + 2,
                         {{kCal},
                          {kUp},
                          {kCal},
                          {kUp},
                          {kEnter, 2},
                          {kCal, 2},
                          {kUp},
                          {kEnter},
                          {kType, 1, "32899"},
                          {kEnter},
                          {kUp},
                          {kEnter}},
                         kYesExit)}});
}
