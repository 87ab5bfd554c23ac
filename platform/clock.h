// The time of day.
#pragma once

#include <cstdint>

namespace platform {

struct ClockTime {
    std::uint16_t hour, minute, second, hundredths;
};
// The time of day; handles window events. Headless: the controlled clock.
// In the window, ORVANDE_CLOCK=HH:MM:SS starts the time of day there and
// lets it run at the real pace (so that a window run can be compared with
// a headless one started at the same time).
ClockTime GetTime();
// The system's local time of day, whatever the backend.
ClockTime SystemTime();

struct CalendarDate {
    int year, month, day;
};
// The system's local date, whatever the backend.
CalendarDate SystemDate();

}  // namespace platform
