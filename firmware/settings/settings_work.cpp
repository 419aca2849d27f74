// The working set: edit copies of the output, relay, set-point, cleaning, alarm, PID and channel
// set-up modules, their copy and commit, and the rules a commit applies across modules.
#include "settings/settings_work.h"

#include <algorithm>
#include <cstring>

#include "core/fmt.h"
#include "core/settings.h"
#include "core/timers.h"
#include "measurement/calibration.h"
#include "measurement/chan_reset.h"
#include "measurement/channel.h"
#include "measurement/meas.h"
#include "measurement/slots.h"
#include "measurement/units.h"
#include "outputs/hold.h"
#include "outputs/messages.h"
#include "outputs/setpoint.h"

SettingsWorkingSet g_WorkSet;
ParamEdit g_ParamCopied;
uint8_t g_RelayClash;
uint8_t g_RelayClashCounter;

// Seconds the outputs hold after a kind change: the new kind's first readings come within about
// eight.
static constexpr uint32_t kKindChangeHoldSeconds = 20;
// How long a relay clash is shown, in display refreshes.
static constexpr uint8_t kRelayClashShown = 80;
static constexpr uint8_t kCodeNone = kMeasNothingShown;

// What the edit copies' values that depend on a measurement line were last set for: each output's
// range (line a or b), each set point's limits and hysteresis and the PID's values (the line they
// watch). A line moved, or a new channel or kind, brings the new measurement's defaults once, when a
// page shows them or at the commit; a new unit of the same quantity converts them; a measurement
// that is another quantity switches them off (an output, which has no off, takes the new
// measurement's range) and the save question says so. What a page sets after that stays through
// the commit. Until the first copy they follow the live set-up.
struct LineQuantity {
    uint8_t line;  // kSetPointSourceOff for none
    uint8_t channel;
    uint8_t kind;
    uint8_t code;
};
static constexpr uint8_t kNotCopied = 0xFE;
static constexpr LineQuantity kNotCopiedYet{kNotCopied, 0, 0, 0};
static LineQuantity s_RangeSetFor[kAoutCount];
static LineQuantity s_SetPointSetFor[kSetPointCount];
static LineQuantity s_PidSetFor;
// The values the present edit switched off or took back to defaults for a new measurement, those of
// them a page has named, and the ranges the outputs took then.
static uint32_t s_LineResets;
static uint32_t s_LineResetsNamed;
static float s_ResetRange[kAoutCount][2];

void Settings_ResetWorkState() {
    std::memset(&g_WorkSet, 0, sizeof g_WorkSet);
    std::memset(&g_ParamCopied, 0, sizeof g_ParamCopied);
    g_RelayClash = kRelayNone;
    g_RelayClashCounter = 0;
    for (LineQuantity& q : s_RangeSetFor) q = kNotCopiedYet;
    for (LineQuantity& q : s_SetPointSetFor) q = kNotCopiedYet;
    s_PidSetFor = kNotCopiedYet;
    s_LineResets = 0;
    s_LineResetsNamed = 0;
    std::memset(s_ResetRange, 0, sizeof s_ResetRange);
}

// Edit copies are moved and compared byte for byte, padding included, so that an untouched copy
// compares equal to what it was copied from.
template <typename T>
static bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <typename T>
static void Move(T* to, const T& from) {
    std::memcpy(to, &from, sizeof(T));
}

// ---- Measurement codes of the measurement lines -----------------------------------------------------

// A measurement line a to d is its slot; which display line shows it does not matter here.
static uint8_t LineCode(const MeasLineConfig& lines, uint32_t line) {
    if (line >= kSlotCount) return kCodeNone;
    return lines.kind[line] <= 54 ? lines.kind[line] : kCodeNone;
}

static uint8_t LineChannel(const MeasLineConfig& lines, uint32_t line) {
    if (line >= kSlotCount) return kChannelNone;
    return lines.channel[line] < 2 ? lines.channel[line] : 0;
}

uint8_t Settings_EditLineCode(uint32_t line) { return LineCode(g_WorkSet.channel.lines, line); }
uint8_t Settings_LiveLineCode(uint32_t line) { return LineCode(g_MeasLines, line); }

// The quantity of a line in a set-up (its lines and the channels' kinds); line 4 and above: none.
static LineQuantity QuantityOf(const MeasLineConfig& lines, const uint8_t* kinds, uint32_t line) {
    if (line >= kSlotCount) return LineQuantity{kSetPointSourceOff, 0, 0, kCodeNone};
    uint8_t channel = LineChannel(lines, line);
    return LineQuantity{static_cast<uint8_t>(line), channel, kinds[channel], LineCode(lines, line)};
}
static LineQuantity EditQuantity(uint32_t line) {
    return QuantityOf(g_WorkSet.channel.lines, g_WorkSet.channel.kind, line);
}
static LineQuantity LiveQuantity(uint32_t line) { return QuantityOf(g_MeasLines, g_ChannelKind, line); }

// What a line's change asks of the values set for it (until the first copy, for the live line).
enum LineChange : uint8_t { kLineSame, kLineConverted, kLineOff, kLineNew };
static LineChange Classify(LineQuantity* setFor, uint32_t liveLine, const LineQuantity& now,
                           UnitConversion* conversion) {
    const LineQuantity was = setFor->line == kNotCopied ? LiveQuantity(liveLine) : *setFor;
    *setFor = now;
    if (was.line != now.line || was.channel != now.channel) return kLineNew;
    if (was.code == now.code) return kLineSame;
    // A channel set up for another kind announces its own changes.
    if (was.kind != now.kind) return kLineNew;
    return Unit_Conversion(was.code, now.code, now.kind, conversion) ? kLineConverted : kLineOff;
}

static float Convert(const UnitConversion& c, float value) { return value * c.scale + c.offset; }

// ---- Channel set-up -------------------------------------------------------------------------------

void Settings_CopyChannelConfig() {
    ChannelConfigEdit& e = g_WorkSet.channel;
    Move(&e.lines, g_MeasLines);
    e.kind[0] = g_ChannelKind[0];
    e.kind[1] = g_ChannelKind[1];
    e.currentChannel = g_CurrentChannel < 2 ? g_CurrentChannel : 0;
}

void Settings_HoldForKindChange(const uint8_t* kinds) {
    if (kinds[0] == g_ChannelKind[0] && kinds[1] == g_ChannelKind[1]) return;
    g_TimedHold = 1;
    Timer_StartTicks(kTimerTimedHold, kKindChangeHoldSeconds, 0);
}

void Settings_CommitChannelConfig(uint32_t* status) {
    *status = 0;
    const ChannelConfigEdit& e = g_WorkSet.channel;
    if (Same(e.lines, g_MeasLines) && e.kind[0] == g_ChannelKind[0] && e.kind[1] == g_ChannelKind[1] &&
        e.currentChannel == g_CurrentChannel) {
        return;
    }
    // A new kind for channel B with a sensor there: plug-and-measure looks at the sensor again.
    if (e.kind[1] != g_ChannelKind[1] && g_SensorKindDetected[1] < kKindNone) g_SensorPlugged[1] = 1;
    Settings_HoldForKindChange(e.kind);
    for (uint32_t ch = 0; ch < 2; ++ch) g_ChannelKind[ch] = e.kind[ch] <= kMaxChannelKind ? e.kind[ch] : 1;
    uint8_t channel = e.currentChannel < 2 ? e.currentChannel : 0;
    bool channelChanged = channel != g_CurrentChannel;
    g_CurrentChannel = channel;
    if (channelChanged) Msg_ResetChannel(channel);
    Move(&g_MeasLines, e.lines);
    // Every channel back on its configured kind, its calibration reloaded for it.
    Cal_SelectMeasurement(2, 0);
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        Meas_SetSlotAssignment(slot, g_MeasLines.channel[slot], g_MeasLines.kind[slot]);
    }
    Vdx_SaveChannelConfig(status);
}

// ---- Relays, outputs, cleaning, alarm ---------------------------------------------------------------

void Settings_CopyRelays() { Move(&g_WorkSet.relays, g_RelaySettings); }

void Settings_CommitRelays(uint32_t* status) {
    *status = 0;
    if (Same(g_WorkSet.relays, g_RelaySettings)) return;
    Move(&g_RelaySettings, g_WorkSet.relays);
    Relay_SaveSettings(status);
}

void Settings_CopyOutputs() {
    Move(&g_WorkSet.outputs, g_AoutSettings);
    for (uint32_t output = 0; output < kAoutCount; ++output) s_RangeSetFor[output] = LiveQuantity(output);
    s_LineResets &= ~kLineResetOutputs;
    s_LineResetsNamed &= ~kLineResetOutputs;
}

void Settings_CommitOutputs(uint32_t* status) {
    *status = 0;
    if (Same(g_WorkSet.outputs, g_AoutSettings)) return;
    Move(&g_AoutSettings, g_WorkSet.outputs);
    Aout_SaveSettings(status);
}

void Settings_CopyCleaning() { Move(&g_WorkSet.cleaning, g_CleanSettings); }

void Settings_CommitCleaning(uint32_t* status) {
    *status = 0;
    CleanSettings& e = g_WorkSet.cleaning;
    // A relay the alarm or a PID pulse output already uses is not the cleaning's.
    if (e.relay < kRelayNone && (e.relay == g_WorkSet.alarm.relay || e.relay == g_WorkSet.pid.relayPositive ||
                                 e.relay == g_WorkSet.pid.relayNegative)) {
        e.relay = kRelayNone;
    }
    if (Same(e, g_CleanSettings)) return;
    Move(&g_CleanSettings, e);
    Clean_SaveSettings(status);
}

void Settings_CopyAlarm() { Move(&g_WorkSet.alarm, g_AlarmSettings); }

void Settings_CommitAlarm(uint32_t* status) {
    *status = 0;
    AlarmSettings& e = g_WorkSet.alarm;
    if (e.relay < kAlarmRelayNone && (e.relay == g_CleanSettings.relay || Settings_MarkChannelEdited(e.relay))) {
        e.relay = kAlarmRelayNone;
    }
    if (Same(e, g_AlarmSettings)) return;
    Move(&g_AlarmSettings, e);
    Alarm_SaveSettings(status);
}

// ---- Set points -------------------------------------------------------------------------------------

void Settings_CopySetPoints() {
    Move(&g_WorkSet.setPoints, g_SetPointSettings);
    for (uint32_t i = 0; i < kSetPointCount; ++i) s_SetPointSetFor[i] = LiveQuantity(g_SetPointSettings.source[i]);
    s_LineResets &= ~kLineResetSetPoints;
    s_LineResetsNamed &= ~kLineResetSetPoints;
}

void Settings_CommitSetPoints(uint32_t* status) {
    *status = 0;
    SetPointSettings& e = g_WorkSet.setPoints;
    for (uint32_t i = 0; i < kSetPointCount; ++i) {
        uint8_t relay = e.relay[i];
        if (relay < kRelayNone && (relay == g_CleanSettings.relay || Settings_MarkChannelEdited(relay))) {
            e.relay[i] = kRelayNone;
        }
    }
    if (Same(e, g_SetPointSettings)) return;
    Move(&g_SetPointSettings, e);
    SetPoint_SaveSettings(status);
}

uint32_t Settings_MarkChannelEdited(uint8_t relay) {
    if (relay >= kRelayNone) return 0;
    if (relay != g_WorkSet.pid.relayPositive && relay != g_WorkSet.pid.relayNegative) return 0;
    g_RelayClash = relay;
    g_RelayClashCounter = kRelayClashShown;
    return 1;
}

void Settings_KeepOneUserPerRelay() {
    const PidSettings& pid = g_WorkSet.pid;
    for (uint8_t relay = 0; relay < kRelayCount; ++relay) {
        bool pulses = pid.relayPositive == relay || pid.relayNegative == relay;
        uint32_t keeper = pulses ? kRelayUserPid : Relay_GetUsage(relay);
        if (keeper != kRelayUserNone) Relay_TakeFromOthers(relay, keeper);
    }
}

void Settings_RefreshSetPointDefaults(uint32_t i) {
    if (i >= kSetPointCount) return;
    SetPointSettings& e = g_WorkSet.setPoints;
    LineQuantity now = EditQuantity(e.source[i]);
    UnitConversion c{1.0f, 0.0f};
    LineChange change = Classify(&s_SetPointSetFor[i], g_SetPointSettings.source[i], now, &c);
    if (change == kLineSame) return;
    if (change == kLineConverted) {
        e.valueA[i] = Convert(c, e.valueA[i]);
        e.valueB[i] = Convert(c, e.valueB[i]);
        // A hysteresis in percent of the limit stays a percentage; one in the value's unit keeps to
        // the largest a set point keeps (over 55.6 °C would be over 100 °F).
        if (SetPoint_IsAbsoluteHysteresisCode(now.code)) {
            e.hysteresis[i] = std::min(e.hysteresis[i] * c.scale, kSetPointHysteresisMax);
        }
        return;
    }
    if (change == kLineOff && e.type[i] != kSetPointOff) {
        e.type[i] = kSetPointOff;
        s_LineResets |= 1u << i;
    }
    float limit = 0.0f;
    if (now.code == 19 || now.code == 24 || now.code == 13 || now.code == 39) {
        limit = Chan_GetSetPointDefault(now.kind);
    }
    e.valueA[i] = limit;
    e.valueB[i] = 0.0f;
    e.hysteresis[i] = SetPoint_IsAbsoluteHysteresisCode(now.code) ? 0.0f : 5.0f;
}

void Settings_RefreshAllSetPoints() {
    for (uint32_t i = 0; i < kSetPointCount; ++i) Settings_RefreshSetPointDefaults(i);
}

// Output i follows measurement line i: a new unit of its quantity converts the range, a new prefix
// or resolution keeps it; another measurement brings that measurement's range.
void Settings_RefreshOutputRange(uint32_t output) {
    if (output >= kAoutCount) return;
    UnitConversion c{1.0f, 0.0f};
    LineChange change = Classify(&s_RangeSetFor[output], output, EditQuantity(output), &c);
    float& low = g_WorkSet.outputs.valueAt4mA[output];
    float& high = g_WorkSet.outputs.valueAt20mA[output];
    if (change == kLineSame) return;
    if (change == kLineConverted) {
        low = Convert(c, low);
        high = Convert(c, high);
        return;
    }
    const MeasLineConfig& lines = g_WorkSet.channel.lines;
    uint8_t code = LineCode(lines, output);
    float newHigh = Aout_GetDefaultRangeBound(code, lines.prefix[output], 0);
    float newLow = Aout_GetDefaultRangeBound(code, lines.prefix[output], 1);
    if (change == kLineOff && (newLow != low || newHigh != high)) s_LineResets |= kLineResetOutput1 << output;
    high = s_ResetRange[output][1] = newHigh;
    low = s_ResetRange[output][0] = newLow;
}

void Settings_RefreshOutputRanges() {
    for (uint32_t output = 0; output < kAoutCount; ++output) Settings_RefreshOutputRange(output);
}

// ---- PID ----------------------------------------------------------------------------------------------

void Settings_CopyPid() {
    Move(&g_WorkSet.pid, g_PidSettings);
    s_PidSetFor = LiveQuantity(g_PidSettings.source);
    s_LineResets &= ~kLineResetPid;
    s_LineResetsNamed &= ~kLineResetPid;
    g_WorkSet.pidHold[0] = g_PidHoldBytes[0];
    g_WorkSet.pidHold[1] = g_PidHoldBytes[1];
}

void Settings_RefreshPidForKind() {
    PidSettings& e = g_WorkSet.pid;
    LineQuantity now = EditQuantity(e.source);
    UnitConversion c{1.0f, 0.0f};
    LineChange change = Classify(&s_PidSetFor, g_PidSettings.source, now, &c);
    if (change == kLineSame) return;
    if (change == kLineConverted) {
        for (float* x : {&e.setPoint, &e.lowerLimit, &e.upperLimit, &e.lowerCornerX, &e.upperCornerX}) {
            *x = Convert(c, *x);
        }
        e.deadBand *= c.scale;
        return;
    }
    if (change == kLineOff) {
        e.source = kPidSourceOff;
        s_PidSetFor = EditQuantity(kPidSourceOff);
        s_LineResets |= kLineResetPid;
        return;
    }
    // Set point, dead band, lower and upper limit, and the two corners of the error curve.
    static const float kPh[8] = {7.0f, 0.0f, 0.0f, 14.0f, 0.0f, 1.0f, 14.0f, -1.0f};
    static const float kOther[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f};
    const float* v = now.code == 13 || now.code == 39 ? kPh : kOther;
    e.setPoint = v[0];
    e.deadBand = v[1];
    e.lowerLimit = v[2];
    e.upperLimit = v[3];
    e.lowerCornerX = v[4];
    e.lowerCornerY = v[5];
    e.upperCornerX = v[6];
    e.upperCornerY = v[7];
}

void Settings_RefreshForLines() {
    Settings_RefreshOutputRanges();
    Settings_RefreshAllSetPoints();
    Settings_RefreshPidForKind();
}

uint32_t Settings_GetLineResets() {
    uint32_t standing = s_LineResets;
    // What a page set again after the switch-off is no longer off.
    for (uint32_t i = 0; i < kSetPointCount; ++i) {
        if (g_WorkSet.setPoints.type[i] != kSetPointOff) standing &= ~(1u << i);
    }
    if (g_WorkSet.pid.source < kPidSourceOff) standing &= ~kLineResetPid;
    for (uint32_t o = 0; o < kAoutCount; ++o) {
        const AoutSettings& e = g_WorkSet.outputs;
        if (e.valueAt4mA[o] != s_ResetRange[o][0] || e.valueAt20mA[o] != s_ResetRange[o][1]) {
            standing &= ~(kLineResetOutput1 << o);
        }
    }
    return standing;
}

uint32_t Settings_NameLineResets() {
    uint32_t standing = Settings_GetLineResets();
    uint32_t unnamed = standing & ~s_LineResetsNamed;
    s_LineResetsNamed |= standing;
    return unnamed;
}

void Settings_NoteLinesReset() {
    for (uint32_t i = 0; i < kSetPointCount; ++i) s_SetPointSetFor[i] = EditQuantity(g_WorkSet.setPoints.source[i]);
    s_PidSetFor = EditQuantity(g_WorkSet.pid.source);
}

void Settings_CommitPid(uint32_t* status) {
    *status = 0;
    Settings_RefreshPidForKind();
    bool block = !Same(g_WorkSet.pid, g_PidSettings);
    bool hold = g_WorkSet.pidHold[0] != g_PidHoldBytes[0] || g_WorkSet.pidHold[1] != g_PidHoldBytes[1];
    if (!block && !hold) return;
    Move(&g_PidSettings, g_WorkSet.pid);
    g_PidHoldBytes[0] = g_WorkSet.pidHold[0];
    g_PidHoldBytes[1] = g_WorkSet.pidHold[1];
    Pid_SaveSettings(status);
}

uint32_t Settings_PidMayRun() {
    const PidSettings& p = g_PidSettings;
    if (p.source >= kPidSourceOff || p.displayChoice == kPidDisplayNo) return 0;
    if (p.relayPositive >= kRelayNone && p.relayNegative >= kRelayNone) return 0;
    uint8_t channel = Meas_GetSlotChannel(p.source);
    if (Chan_GetCurrentChannel() == 1 && channel < 2 && g_SensorKindDetected[channel] >= kKindNoSensor) return 0;
    return 1;
}

// ---- Accessors ------------------------------------------------------------------------------------------

uint8_t Settings_GetEditChannel() {
    return g_WorkSet.channel.currentChannel < 2 ? g_WorkSet.channel.currentChannel : 0;
}
uint8_t Settings_GetEditKind(uint32_t channel) { return channel < 2 ? g_WorkSet.channel.kind[channel] : 0; }
void Settings_SetEditKind(uint32_t channel, uint8_t kind) {
    if (channel < 2) g_WorkSet.channel.kind[channel] = kind;
}
MeasLineConfig* Settings_GetEditMeasLines() { return &g_WorkSet.channel.lines; }
uint8_t Settings_GetEditPidManual() { return g_WorkSet.pid.mode == kPidManual ? 1 : 0; }
void Settings_SetEditPidManual(uint8_t manual) { g_WorkSet.pid.mode = manual ? kPidManual : kPidAutomatic; }
uint8_t Settings_GetEditParam28(uint32_t) { return g_WorkSet.params.pressureSource; }
void Settings_SetEditParam28(uint32_t, uint8_t value) { g_WorkSet.params.pressureSource = value; }
uint8_t Settings_GetEditLedMode() { return g_WorkSet.params.ledMode; }
void Settings_SetEditLedMode(uint8_t mode) { g_WorkSet.params.ledMode = mode; }
uint8_t Settings_GetSlopeUnit(uint32_t channel) {
    return channel < 2 ? g_WorkSet.params.channel[channel].slopeUnit : 0;
}
void Settings_SetSlopeUnit(uint32_t channel, uint8_t unit) {
    if (channel < 2) g_WorkSet.params.channel[channel].slopeUnit = unit;
}
uint8_t Settings_GetOffsetUnit(uint32_t channel) {
    return channel < 2 ? g_WorkSet.params.channel[channel].offsetUnit : 0;
}
void Settings_SetOffsetUnit(uint32_t channel, uint8_t unit) {
    if (channel < 2) g_WorkSet.params.channel[channel].offsetUnit = unit;
}

void Settings_DefaultOutputCalIfOk(uint32_t* status) {
    if (*status == 0) Aout_ResetCalPoints(status);
}
