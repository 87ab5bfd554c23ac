#include "engine/settings.h"

#include "platform/clock.h"

namespace engine {

std::uint8_t StartDepth = 3;
std::int32_t LevelTimeBudget = 15;
std::uint8_t SearchDepth = 3;
std::uint8_t BaseSearchDepth = 3;
std::uint8_t WideThreshold = 12;
std::uint8_t LevelPlyAllowance = 3;
std::uint8_t WideThresholdSaved = 12;
std::uint8_t LevelPlyAllowanceSaved = 3;
std::uint8_t LevelMaterialMargin = 0;
std::uint8_t MaterialMargin = 0;
std::uint8_t TensePosition = 0;
std::int32_t PositionsMade = 0;
std::uint8_t MaxQuietLevels = 19;
std::uint8_t CaptureHorizon = 18;

std::uint16_t TimeHour = 0, TimeMinute = 0, TimeSecond = 0, TimeHundredths = 0;
std::int32_t TimeOfDay = 0;
std::int32_t ClockHours = 0, ClockMinutes = 0, ClockSeconds = 0;

void ResetSearchSettings() {
    StartDepth = 3;
    LevelTimeBudget = 15;
    SearchDepth = 3;
    BaseSearchDepth = 3;
    WideThreshold = 12;
    LevelPlyAllowance = 3;
    WideThresholdSaved = 12;
    LevelPlyAllowanceSaved = 3;
    LevelMaterialMargin = 0;
    MaterialMargin = 0;
    TensePosition = 0;
    PositionsMade = 0;
    MaxQuietLevels = 19;
    CaptureHorizon = 18;
}

ClockReader ClockSource = platform::GetTime;

void ReadClock() {
    const platform::ClockTime t = ClockSource();
    TimeHour = t.hour;
    TimeMinute = t.minute;
    TimeSecond = t.second;
    TimeHundredths = t.hundredths;
    ClockHours = t.hour;
    ClockMinutes = t.minute;
    ClockSeconds = t.second;
    TimeOfDay = 3600 * ClockHours + 60 * ClockMinutes + ClockSeconds;
}

}  // namespace engine
