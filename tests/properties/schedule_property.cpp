// What runs on a schedule comes when the settings in force say, on the rig's clock (the firmware's
// own, kRigTickMs): the cleaning relay and the output hold after cleaning intervals and times kept
// at the start and saved by keys at any moment, the relay of a set point or of the alarm after its
// delay while a condition comes and goes in any pattern, the hold of a calibration released 20 s
// after the return home, and the clock after "Set Date&Time" moved by what was changed on it. A
// small model runs the instrument's rules once a second; the pass's phase, the key's moment, how
// long a reading takes to cross the limit and the hold timer's first second are not known to the
// second, so the model runs at both ends of each and the instrument is held to what all agree on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cal_support.h"
#include "channel_setup_walk.h"
#include "outputs/hold.h"
#include "outputs/relays.h"
#include "property_support.h"
#include "settings/settings_system.h"
#include "ui/param_page.h"
#include "ui/param_pages_table.h"
#include "ui/select_screen.h"

using namespace ui_test;

namespace {

constexpr int64_t kSecond = 50 * kRigTickMs;  // the one-second pass and the seconds timers
constexpr int64_t kRecovery = 20 * kSecond;   // the outputs stay held after a cleaning
constexpr int64_t kHomeHold = 20 * kSecond;   // a calibration's hold after the return home
constexpr int64_t kNever = INT64_MAX / 2;
// How long a reading takes to cross the set point's limit (pH 7 and 10.4 about a limit of 7.5, in
// the filter's steps) and to raise or clear the glass electrode's cause, ms.
constexpr int64_t kReadingLag[] = {0, 4500, 2500};

enum class Watcher : uint8_t { kNone, kSetPoint, kAlarm };
enum class Do : uint8_t { kWait, kToggle, kCleaning, kCalibration, kDate };

struct Action {
    Do what = Do::kWait;
    uint16_t seconds = 1;    // waited; on the calibration or the date page
    uint16_t interval = 10;  // cleaning, thousandths of an hour
    uint32_t time = 5;       // cleaning, seconds; date: the time of day typed, seconds
    uint8_t years = 0;       // date: years added to the year shown
    uint8_t asked = 0;       // date: seconds "Save Changes" stands
    bool timeTyped = false;  // date: a time of day typed
    bool onLeave = false;    // confirmed by ENTER on the leave mark, else on the values
    bool keep = true;        // "Yes & Exit", else "No & Exit"
};

struct Steps {
    std::vector<Action> steps;
};

struct ScheduleCase {
    Watcher watcher = Watcher::kNone;
    uint8_t delay = 0;      // the watcher's relay, seconds
    uint16_t interval = 0;  // the cleaning kept at the start, as typed (0: none)
    uint16_t time = 0;
    uint32_t clock = 600;  // the clock at power-on, seconds into 2025-06-01
    std::vector<Action> steps;
};

void showValue(const ScheduleCase& c, std::ostream& os) {
    static const char* const kWatchers[] = {"no watcher", "set point", "alarm"};
    static const char* const kActions[] = {" wait ", " toggle", " cleaning ", " calibration ", " date "};
    os << "{" << kWatchers[int(c.watcher)] << " delay " << int(c.delay) << " s, cleaning " << c.interval << "/1000 h "
       << c.time << " s, clock at " << c.clock << " s;";
    for (const Action& s : c.steps) {
        os << kActions[int(s.what)];
        if (s.what == Do::kCleaning) os << s.interval << "/" << s.time;
        if (s.what == Do::kWait || s.what == Do::kCalibration || s.what == Do::kDate) os << s.seconds;
        if (s.what == Do::kDate) {
            os << " s then +" << int(s.years) << " y" << (s.timeTyped ? " " + std::to_string(s.time) + " s" : "")
               << ", asked " << int(s.asked) << " s";
        }
        if (s.what == Do::kCleaning || s.what == Do::kDate) {
            os << (s.onLeave ? " on the leave mark" : "") << (s.keep ? " kept" : " dropped");
        }
        os << ",";
    }
    os << "}";
}

// ---- What happened, when: the model's inputs --------------------------------------------------------

struct Saved {
    int64_t at;
    int64_t interval, time;  // whole seconds
};
struct Change {
    int64_t at;
    bool on;
};
struct Span {
    int64_t from, to;
};
// What a user sees at a moment; in the model -1 where the rules leave it open.
struct Seen {
    int64_t at;
    int8_t relay[2], hold;
};
struct Run {
    std::vector<Saved> saves;
    std::vector<Change> changes;
    std::vector<Span> away;  // off the measurement screen, until home came back
    std::vector<Span> held;  // from a calibration's first page to the return home
    std::vector<Seen> seen;
    int64_t watchFrom = kNever;
    int64_t clockShift = 0;  // seconds the date page moved the clock
};

bool Active(uint32_t relay) {
    bool closed = ((g_RelayBits.load() >> relay) & 1u) != 0;
    return closed != (g_RelaySettings.sense[relay] != 0);
}

int64_t Now() { return static_cast<int64_t>(Rig_NowMs()); }

void Advance(Run* r, int64_t ms) {
    for (int64_t t = 0; t < ms; t += 100) {
        Rig_AdvanceMs(100);
        r->seen.push_back({Now(), {Active(0), Active(1)}, static_cast<int8_t>(g_OutputHold != 0)});
    }
}

// The cleaning's whole seconds as typed: thousandths of an hour are 3.6 s each.
int64_t IntervalSeconds(uint16_t thousandths) { return thousandths * 36 / 10; }

// The clock as the rig keeps it (one second each second) and the date page moved it, seconds into
// 2025-06-01.
int64_t ModelClock(const ScheduleCase& c, const Run& r, int64_t at) { return c.clock + at / kSecond + r.clockShift; }
int64_t ClockNow() {
    ClockRecord now{}, day{2025, 6, 1, 0, 0, 0, 0};
    Rtc_GetTime(&now);
    return Rtc_SecondsOf(&now) - Rtc_SecondsOf(&day);
}

// ---- The model --------------------------------------------------------------------------------------

// One corner of what is not known: the pass's phase, the moment a key's work is done, how long a
// condition takes to reach the watcher as it comes and as it goes, and the hold timer's first
// second.
struct Corner {
    int64_t phase, keys, rise, fall, release;
};

bool ConditionAt(const Run& r, const Corner& k, int64_t t) {
    bool on = false;
    for (const Change& c : r.changes) {
        if (c.at + (c.on ? k.rise : k.fall) <= t) on = c.on;
    }
    return on;
}

// A calibration's hold: from its first page until 20 s after the last return home while it holds
// (each return home counts the 20 s again); `early` moves each end earlier, for the timer's first
// second and the moment home came.
std::vector<Span> CalibrationHolds(const Run& r, int64_t early) {
    std::vector<Span> holds;
    for (const Span& h : r.held) {
        int64_t end = h.to + kHomeHold - early;
        for (const Span& a : r.away) {
            if (a.to > h.to && a.to < end) end = a.to + kHomeHold - early;
        }
        holds.push_back({h.from, end});
    }
    return holds;
}

// The instrument's rules at each pass, and what a user sees between passes: the cleaning (a saved
// change starts the schedule anew), the output hold, the set point (frozen by a hold) or the alarm
// relay (its delay counts from the condition that stands), and the relays.
std::vector<Seen> Simulate(const ScheduleCase& c, const Run& r, const Corner& k, const std::vector<int64_t>& times) {
    std::vector<Seen> out;
    int64_t interval = 0, time = 0, inUseInterval = 0, inUseTime = 0;
    int64_t intervalEnd = -kNever, timeEnd = 0, recoveryEnd = kNever, delayEnd = kNever;
    bool cleaning = false, active = false, word = false, timed = false, unsure = false;
    bool last = false, request = false;
    bool relay[2] = {false, false};
    size_t save = 0;
    // The first pass comes within a second of the start.
    int64_t pass = r.saves.front().at + k.phase;
    const std::vector<Span> holds = CalibrationHolds(r, k.release), latest = CalibrationHolds(r, 0);
    auto heldAt = [&](int64_t t) {
        return std::any_of(holds.begin(), holds.end(), [&](const Span& h) { return h.from + k.keys <= t && t < h.to; });
    };
    // A calibration's hold begins and ends at once, between passes; its end clears the hold word
    // until the next pass says whether a cleaning still holds the outputs.
    auto timedHold = [&](int64_t t) {
        if (heldAt(t) == timed) return;
        word = timed = !timed;
        unsure = !timed && active;
    };
    for (int64_t at : times) {
        for (; pass <= at; pass += kSecond) {
            timedHold(pass);
            unsure = false;
            for (; save < r.saves.size() && r.saves[save].at + k.keys <= pass; ++save) {
                interval = r.saves[save].interval;
                time = r.saves[save].time;
            }
            const bool planned = interval != 0 && time != 0;
            word = active || timed;
            if (!word || active) {
                if (!planned || interval != inUseInterval || time != inUseTime) intervalEnd = -kNever;
                if (!planned) cleaning = active = false;
                inUseInterval = interval;
                inUseTime = time;
                if (planned) {
                    if (pass >= intervalEnd) {
                        intervalEnd = pass + interval * kSecond;
                        timeEnd = pass + time * kSecond;
                        cleaning = active = word = true;
                    }
                    if (pass >= timeEnd && cleaning) {
                        cleaning = false;
                        recoveryEnd = pass + kRecovery;
                    }
                    if (pass >= recoveryEnd && !cleaning && active) {
                        active = false;
                        word = timed;
                    }
                }
            }
            if (c.watcher == Watcher::kAlarm || (c.watcher == Watcher::kSetPoint && !word)) {
                bool on = ConditionAt(r, k, pass);
                if (on && !last) delayEnd = pass + c.delay * kSecond;
                request = on && (request || pass >= delayEnd);
                last = on;
            }
            // A held relay keeps its contact, but the cleaning's while its cleaning runs and the alarm
            // relay, which is never held.
            if (!word || (active && planned)) relay[0] = cleaning;
            if (!word || c.watcher == Watcher::kAlarm) relay[1] = request;
        }
        timedHold(at);
        // Whichever moment of its last second the calibration's hold ends, a cleaning holds the
        // outputs again from the next pass.
        bool nearEnd = false;
        for (const Span& h : latest) nearEnd = nearEnd || (h.to - kSecond - 100 <= at && at < h.to + kSecond);
        int8_t hold = unsure || (nearEnd && active) ? -1 : word;
        out.push_back({at, {relay[0], relay[1]}, hold});
    }
    return out;
}

// The instrument against every corner of the model: where all corners agree for a second either
// side (a second being what a pass, a key and a reading may shift an event by), it must too. The
// model runs every 100 ms, keys pressed or not, and at each moment the instrument was seen.
void Compare(const ScheduleCase& c, const Run& r) {
    std::vector<int64_t> times;
    for (int64_t t = r.seen.front().at; t <= r.seen.back().at; t += 100) times.push_back(t);
    for (const Seen& s : r.seen) times.push_back(s.at);
    std::sort(times.begin(), times.end());
    const int64_t lag = kReadingLag[int(c.watcher)];
    std::vector<std::vector<Seen>> corners;
    for (int m = 0; m < 32; ++m) {  // each of the five unknowns at either end
        Corner k{m & 1 ? kSecond : kRigTickMs, m & 2 ? kRigTickMs : 0, m & 4 ? lag : 0, m & 8 ? lag : 0,
                 m & 16 ? kSecond + 100 : 0};
        corners.push_back(Simulate(c, r, k, times));
    }
    static const char* const kNames[] = {"relay 1 (the cleaning's)", "relay 2 (the watcher's)", "the output hold"};
    for (int what = 0; what < 3; ++what) {
        if (what == 1 && c.watcher == Watcher::kNone) continue;
        auto of = [what](const Seen& x) { return what < 2 ? x.relay[what] : x.hold; };
        std::vector<int8_t> want;
        for (size_t i = 0; i < times.size(); ++i) {
            int8_t w = of(corners[0][i]);
            for (const auto& corner : corners) w = of(corner[i]) == w ? w : -1;
            want.push_back(w);
        }
        size_t from = 0;
        for (const Seen& s : r.seen) {
            while (times[from] < s.at - kSecond) ++from;
            size_t at = std::lower_bound(times.begin(), times.end(), s.at) - times.begin();
            bool sure = want[at] >= 0 && (what != 1 || s.at >= r.watchFrom);
            for (size_t j = from; sure && j < times.size() && times[j] <= s.at + kSecond; ++j)
                sure = want[j] == want[at];
            if (sure && of(s) != want[at]) {
                ADD_FAILURE() << kNames[what] << " is " << (of(s) ? "on" : "off") << " at " << s.at / 1000.0
                              << " s; the settings in force say " << (want[at] ? "on" : "off");
                return;
            }
        }
    }
}

// ---- By keys ----------------------------------------------------------------------------------------

void Keys(std::initializer_list<uint8_t> keys) {
    for (uint8_t key : keys) Press(key);
}

// CAL to the first place of the page's line, then the value typed there as printf writes it.
template <typename... Values>
void TypeAt(uint8_t line, const char* format, Values... values) {
    char text[16];
    std::snprintf(text, sizeof text, format, values...);
    for (int i = 0; i < 20 && (g_ValuePageLine != line || g_ValuePageCursor != 0); ++i) Press(kKeyCal);
    ValuePageType(text);
}

// ENTER as the panel gives it (held 100 ms), and the moment the firmware took it: when its
// screen, its key mode or the output hold changed.
int64_t EnterTaken() {
    uint8_t top = Menu_TopScreen(), mode = g_DisplayMode;
    uint32_t hold = g_OutputHold;
    int64_t taken = -1;
    g_KeyCode.store(kKeyEnter);
    Key_PressStart();
    for (int t = 10; t <= 160; t += 10) {
        Rig_AdvanceMs(10);
        if (t == 100) g_KeyCode.store(kKeyNone);
        if (taken < 0 && (Menu_TopScreen() != top || g_DisplayMode != mode || g_OutputHold != hold)) taken = Now();
    }
    return taken < 0 ? Now() : taken;
}

// From a page or the menus, by the leave marks, to "Save Changes".
void ToSaveQuestion() {
    auto onLeaveMark = [] {
        uint8_t top = Menu_TopScreen();
        return (top == kScreenTreeMenu && Menu_TreeLineState() == 2) ||
               (top == kScreenParamPage && g_PageEdit.field == kParamLeaveMarker) ||
               (top == kScreenValuePage && g_ValuePageCursor == kCursorLeave) ||
               (top != kScreenTreeMenu && top != kScreenParamPage && top != kScreenValuePage);
    };
    for (int i = 0; i < 12 && Menu_TopScreen() != kScreenSelectMode3; ++i) {
        calp::StepUntil(onLeaveMark, 16, kKeyCal);
        Press(kKeyEnter);
    }
    ASSERT_EQ(Menu_TopScreen(), kScreenSelectMode3);
}

// "Yes & Exit" or "No & Exit", then home; the moment of the answer.
int64_t Answer(bool keep) {
    for (int k = 0; k < 3 && g_MenuTreeView.item != (keep ? 0 : 2); ++k) Press(kKeyUp);
    int64_t at = EnterTaken();
    for (int i = 0; i < 20 && Menu_TopScreen() != kScreenHome; ++i) Rig_AdvanceMs(100);
    EXPECT_EQ(Menu_TopScreen(), kScreenHome);
    return at;
}

void SetUpWatcher(const ScheduleCase& c) {
    if (c.watcher == Watcher::kNone) return;
    if (c.watcher == Watcher::kSetPoint) {
        // Set point 1, High at pH 7.5, on relay 2 taken from the alarm.
        calp::OpenMenuPath({"Configure", "Set Points"});
        ASSERT_EQ(Row(11), "SP1 on Measurement a");
        Keys({kKeyCal, kKeyCal, kKeyUp, kKeyEnter, kKeyCal});
        ValuePageType("7.500");
        Keys({kKeyEnter, kKeyCal, kKeyCal, kKeyUp, kKeyEnter});
        ASSERT_EQ(Row(11), "Stop OC #2 on");
        Keys({kKeyUp, kKeyEnter});
        ASSERT_EQ(Row(11).substr(0, 11), "OC2 Delay =");
        TypeAt(0, "%03d", c.delay);
    } else {
        // The glass electrode's resistance watched, on relay 2.
        calp::OpenMenuPath({"Configure", "Alarm/Clean"});
        Keys({kKeyEnter, kKeyUp, kKeyUp, kKeyCal, kKeyUp});
        ASSERT_EQ(Item(), "Rg Diagnostics     Yes");
        Press(kKeyEnter);
        TypeAt(1, "%03d", c.delay);
    }
    EnterAndSave();
}

void Condition(bool on, Run* r) {
    // pH 10.4 or 7.0 against the set point's 7.5; 1 or 100 megaohm on the glass electrode.
    Panel_SetSimInput(0, kSimElectrodeVolts, on ? -200.0f : 0.0f);
    Panel_SetSimInput(0, kSimGlassImpedance, on ? 1.0f : 100.0f);
    r->changes.push_back({Now(), on});
}

void CleaningVisit(const Action& s, Run* r) {
    calp::OpenMenuPath({"Configure", "Alarm/Clean"});
    Keys({kKeyUp, kKeyEnter});
    ASSERT_EQ(Row(11).substr(0, 14), "CleanInterval=");
    TypeAt(0, "%d.%03d", s.interval / 1000, s.interval % 1000);
    TypeAt(1, "%04d", s.time);
    if (!s.onLeave) Press(kKeyEnter);
    ToSaveQuestion();
    int64_t at = Answer(s.keep);
    if (s.keep) r->saves.push_back({at, IntervalSeconds(s.interval), s.time});
}

void CalibrationVisit(const Action& s, Run* r) {
    Press(kKeyCal);
    ASSERT_EQ(Item(), "Channel A pH");
    int64_t held = EnterTaken();
    Advance(r, s.seconds * kSecond);
    EscapeKey();
    ASSERT_EQ(Menu_TopScreen(), kScreenHome);
    // Home came during ESC's last 60 ms; the hold's timer counts 20 s from there.
    r->held.push_back({held, Now()});
}

void DateVisit(const ScheduleCase& c, const Action& s, Run* r) {
    calp::OpenMenuPath({"System", "Set Date&Time"});
    ASSERT_EQ(Menu_TopScreen(), kScreenValuePage);
    int64_t shownAt = Now();
    ClockRecord shown{};
    ASSERT_TRUE(ValuePage_ParseDateTime(&shown)) << Row(11) << " " << Row(12);
    ClockRecord day{2025, 6, 1, 0, 0, 0, 0};
    // The page drew the clock during the last key's press.
    int64_t seen = Rtc_SecondsOf(&shown) - Rtc_SecondsOf(&day);
    EXPECT_TRUE(seen >= ModelClock(c, *r, shownAt - 200) - 1 && seen <= ModelClock(c, *r, shownAt) + 1)
        << "the page shows the clock";
    Advance(r, s.seconds * kSecond);
    ClockRecord typed = shown;
    if (s.years != 0) {
        typed.year = static_cast<uint16_t>(shown.year + s.years);
        TypeAt(0, "%02d", typed.year % 100);
    }
    if (s.timeTyped) {
        typed.hour = static_cast<uint8_t>(s.time / 3600);
        typed.minute = static_cast<uint8_t>(s.time / 60 % 60);
        typed.second = static_cast<uint8_t>(s.time % 60);
        TypeAt(1, "%02d%02d%02d", typed.hour, typed.minute, typed.second);
    }
    for (int i = 0; s.onLeave && i < 20 && g_ValuePageCursor != kCursorLeave; ++i) Press(kKeyCal);
    // A time of day typed stands for the moment it is confirmed; a date alone moves whole days.
    int64_t shift = Rtc_SecondsOf(&typed) - Rtc_SecondsOf(&day) - ModelClock(c, *r, EnterTaken());
    if (!s.timeTyped) shift = Rtc_SecondsOf(&typed) - Rtc_SecondsOf(&shown);
    ToSaveQuestion();
    Advance(r, s.asked * kSecond);
    Answer(s.keep);
    if (s.keep) r->clockShift += shift;
}

void CheckSchedules(const ScheduleCase& c) {
    Rig_Reset(Rig_MakeTempFolder());
    Rig_SetClock(2025, 6, 1, c.clock / 3600, c.clock / 60 % 60, c.clock % 60);
    Rig_WriteFactoryStore();
    std::vector<uint8_t> store = Rig_StoreBytes();
    float interval = c.interval / 1000.0f, time = c.time;
    std::memcpy(&store[1190], &interval, 4);
    std::memcpy(&store[1194], &time, 4);
    Rig_WriteStoreBytes(store);
    Panel_SetSimInput(0, kSimElementOhm, 1097.4f);
    Run r;
    Condition(false, &r);
    Rig_Boot();
    // The cleaning kept starts at once at every start.
    r.saves.push_back({Now(), IntervalSeconds(c.interval), c.time});
    Advance(&r, kSecond);
    g_SystemSettings.calUnlock = 0;
    int64_t from = Now();
    SetUpWatcher(c);
    r.away.push_back({from, Now()});
    r.watchFrom = Now();
    for (const Action& s : c.steps) {
        from = Now();
        if (s.what == Do::kWait) Advance(&r, s.seconds * kSecond);
        if (s.what == Do::kToggle) Condition(!r.changes.back().on, &r);
        if (s.what == Do::kCleaning) CleaningVisit(s, &r);
        if (s.what == Do::kCalibration) CalibrationVisit(s, &r);
        if (s.what == Do::kDate) DateVisit(c, s, &r);
        if (s.what != Do::kWait && s.what != Do::kToggle) r.away.push_back({from, Now()});
        EXPECT_LE(std::llabs(ClockNow() - ModelClock(c, r, Now())), 1) << "the clock";
    }
    Advance(&r, 60 * kSecond);
    Compare(c, r);
}

rc::Gen<Action> StepGen() {
    return rc::gen::exec([] {
        Action s;
        s.what = *prop::OneOf<Do>(
            {Do::kWait, Do::kToggle, Do::kWait, Do::kToggle, Do::kCleaning, Do::kCalibration, Do::kDate});
        // Short waits as often as long ones, so that a condition comes and goes within a delay.
        s.seconds = *walk::AnyOf<uint16_t>(1, *rc::gen::arbitrary<bool>() ? 15 : 90);
        s.interval = *walk::AnyOf<uint16_t>(5, 60);
        s.time = *walk::AnyOf<uint16_t>(1, static_cast<uint16_t>(IntervalSeconds(s.interval) + 1));
        if (s.what == Do::kDate) s.time = *walk::AnyOf<uint32_t>(0, 86400);
        s.years = *walk::AnyOf<uint8_t>(0, 3);
        s.asked = *walk::AnyOf<uint8_t>(0, 60);
        s.timeTyped = *rc::gen::arbitrary<bool>();
        s.onLeave = *rc::gen::arbitrary<bool>();
        s.keep = *walk::AnyOf<uint8_t>(0, 4) != 0;
        return s;
    });
}

}  // namespace

RC_GTEST_PROP(Schedules, NextEventComesWhenTheSettingsInForceSay, ()) {
    ScheduleCase c = *rc::gen::exec([] {
        ScheduleCase c;
        c.watcher = *prop::OneOf<Watcher>({Watcher::kNone, Watcher::kSetPoint, Watcher::kAlarm});
        c.delay = *walk::AnyOf<uint8_t>(0, 31);
        if (*rc::gen::arbitrary<bool>()) {
            c.interval = *walk::AnyOf<uint16_t>(5, 60);
            c.time = *walk::AnyOf<uint16_t>(1, static_cast<uint16_t>(IntervalSeconds(c.interval) + 1));
        }
        c.clock = *prop::OneOf<uint32_t>({600, 86100, 86370, 43200});
        c.steps = (*prop::CaseOfSteps<Steps>(12, StepGen())).steps;
        return c;
    });
    CheckSchedules(c);
}

// Cases the property found, kept. The alarm relay's delay that ran out for a cause that went held
// a returning cause back by a new delay from there; a changed cleaning interval waited for the old
// one to run out; the date page's time typed and confirmed on the leave mark was dropped, and the
// page confirmed unchanged set the clock back by the seconds it stood open.
TEST(Schedules, KeptCases) {
    const Action toggle{Do::kToggle};
    CheckSchedules({Watcher::kAlarm, 12, 0, 0, 600, {toggle, {Do::kWait, 4}, toggle, {Do::kWait, 2}, toggle}});
    CheckSchedules({Watcher::kNone, 0, 0, 0, 600, {{Do::kCleaning, 1, 6, 1}, {Do::kCleaning, 1, 5, 1}}});
    CheckSchedules({Watcher::kNone, 0, 0, 0, 600, {{Do::kDate, 1, 0, 5, 0, 1, true, true}}});
    CheckSchedules({Watcher::kNone, 0, 0, 0, 600, {{Do::kDate, 1, 0, 0, 0, 1}}});
}
