/*
 * Builds the search settings of levels 0 to 5 from the level table, and runs the clock the time
 * rules read. BeginSearchClock notes the real time in SearchBegan and raises Searching; until
 * EndSearchClock, ReadClock puts the paced time in TimeOfDay, while RealTimeOfDay stays as read.
 */
#include "engine/settings.h"

namespace engine {

SearchSettings LevelSettings(int level) {
    SearchSettings s;
    s.SearchDepth = LevelTable[level].startDepth;
    s.LevelTimeBudget = LevelTable[level].timeBudget;
    SetDepthParameters(s);
    SetDepthParameters(s);
    s.StartDepth = s.SearchDepth;
    // Level 5 starts at depth 6 and gets 2, level 4 at depth 5 gets 1, the others 0.
    s.MaterialMargin = s.SearchDepth > 5 ? 2 : s.SearchDepth > 4 ? 1 : 0;
    s.LevelMaterialMargin = s.MaterialMargin;
    s.MaxQuietLevels = 19;
    s.WideThresholdSaved = s.WideThreshold;
    return s;
}

void ReadClock(ClockState& clock, std::int32_t positionsMade) {
    const platform::ClockTime t = clock.Source();
    clock.TimeHour = t.hour;
    clock.TimeMinute = t.minute;
    clock.TimeSecond = t.second;
    clock.TimeHundredths = t.hundredths;
    clock.ClockHours = t.hour;
    clock.ClockMinutes = t.minute;
    clock.ClockSeconds = t.second;
    clock.RealTimeOfDay = 3600 * clock.ClockHours + 60 * clock.ClockMinutes + clock.ClockSeconds;
    clock.TimeOfDay = clock.RealTimeOfDay;
    if (!clock.Searching) return;
    switch (clock.SearchPace) {
        case Pace::Period:
            // Wraps at midnight: begun at 86390, 45000 positions add 15 seconds and give 5.
            clock.TimeOfDay =
                (clock.SearchBegan + positionsMade / PeriodPositionsPerSecond) % 86400;
            break;
        case Pace::Fixed: clock.TimeOfDay = clock.SearchBegan; break;
        case Pace::Real: break;
    }
}

void BeginSearchClock(ClockState& clock, std::int32_t positionsMade) {
    clock.Searching = false;
    ReadClock(clock, positionsMade);
    clock.SearchBegan = clock.RealTimeOfDay;
    clock.Searching = true;
}

void EndSearchClock(ClockState& clock) { clock.Searching = false; }

}  // namespace engine
