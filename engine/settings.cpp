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
    Clock.RealTimeOfDay = 3600 * Clock.ClockHours + 60 * Clock.ClockMinutes + Clock.ClockSeconds;
    Clock.TimeOfDay = Clock.RealTimeOfDay;
    if (!Clock.Searching) return;
    switch (Clock.SearchPace) {
        case Pace::Period:
            Clock.TimeOfDay =
                (Clock.SearchBegan + Settings.PositionsMade / PeriodPositionsPerSecond) % 86400;
            break;
        case Pace::Fixed: Clock.TimeOfDay = Clock.SearchBegan; break;
        case Pace::Real: break;
    }
}

void BeginSearchClock() {
    Clock.Searching = false;
    ReadClock();
    Clock.SearchBegan = Clock.RealTimeOfDay;
    Clock.Searching = true;
}

void EndSearchClock() { Clock.Searching = false; }

}  // namespace engine
