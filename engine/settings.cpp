#include "engine/settings.h"

namespace engine {

SearchSettings Settings;
ClockState Clock;

void ReadClock() {
    const platform::ClockTime t = Clock.Source();
    Clock.TimeHour = t.hour;
    Clock.TimeMinute = t.minute;
    Clock.TimeSecond = t.second;
    Clock.TimeHundredths = t.hundredths;
    Clock.ClockHours = t.hour;
    Clock.ClockMinutes = t.minute;
    Clock.ClockSeconds = t.second;
    Clock.TimeOfDay = 3600 * Clock.ClockHours + 60 * Clock.ClockMinutes + Clock.ClockSeconds;
}

}  // namespace engine
