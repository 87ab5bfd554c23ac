// The settings that steer the search, the level table and the clock.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"

namespace engine {

extern std::uint8_t StartDepth;
extern std::int32_t LevelTimeBudget;
extern std::uint8_t SearchDepth;
extern std::uint8_t BaseSearchDepth;
extern std::uint8_t WideThreshold;
extern std::uint8_t LevelPlyAllowance;
extern std::uint8_t WideThresholdSaved;
extern std::uint8_t LevelPlyAllowanceSaved;
extern std::uint8_t LevelMaterialMargin;
extern std::uint8_t MaterialMargin;
extern std::uint8_t TensePosition;
extern std::int32_t PositionsMade;
extern std::uint8_t MaxQuietLevels;
extern std::uint8_t CaptureHorizon;

struct LevelEntry {
    std::uint8_t startDepth;
    std::int32_t timeBudget;
};
constexpr std::array<LevelEntry, 6> LevelTable{{
    {1, 5}, {2, 10}, {3, 15}, {4, 25}, {5, 50}, {6, 90}}};

// Puts every setting back to its value before a level is chosen (level 2).
void ResetSearchSettings();

// Inline: MakeMove calls it for every position the search makes.
inline void SetDepthParameters() {
    // Indexed by SearchDepth 1..8; other depths keep the values in force.
    constexpr std::uint8_t Wide[9] = {0, 8, 10, 12, 14, 15, 16, 16, 16};
    constexpr std::uint8_t Allowance[9] = {0, 1, 2, 3, 3, 4, 4, 4, 4};
    if (SearchDepth >= 1 && SearchDepth <= 8) {
        WideThreshold = Wide[SearchDepth];
        LevelPlyAllowance = Allowance[SearchDepth];
    }
    WideThresholdSaved = WideThreshold;
    LevelPlyAllowanceSaved = LevelPlyAllowance;
    if (SearchDepth == 7) SearchDepth = 6;
}

extern std::uint16_t TimeHour, TimeMinute, TimeSecond, TimeHundredths;
extern std::int32_t TimeOfDay;
extern std::int32_t ClockHours, ClockMinutes, ClockSeconds;

void ReadClock();

// Where ReadClock takes the time of day: the platform's clock unless a tool
// or a test puts its own in.
using ClockReader = platform::ClockTime (*)();
extern ClockReader ClockSource;

// Seconds from `earlier` to `later`, both times of day, right across midnight.
constexpr std::int32_t ElapsedSeconds(std::int32_t earlier, std::int32_t later) {
    std::int32_t d = later - earlier;
    return d < 0 ? d + 86400 : d;
}

}  // namespace engine
