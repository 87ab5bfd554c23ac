// The settings that steer the search, the level table and the clock.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "rules/moves.h"
#include "rules/stack.h"

namespace engine {

// The settings of the search; a new game puts them back to these values,
// those before a level is chosen (level 2).
struct SearchSettings {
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
    bool TensePosition = false;
    std::int32_t PositionsMade = 0;
    std::uint8_t MaxQuietLevels = 19;
    std::uint8_t CaptureHorizon = 18;
    // 6 to 9 when the level chosen is one of the search of those levels, which
    // reads none of the settings above; 0 while levels 0 to 5 play.
    std::uint8_t ModernLevel = 0;
};

// Levels 6 to 9: the seconds a move is meant to take on the wall clock.
constexpr int FirstModernLevel = 6, LastModernLevel = 9;
constexpr std::array<int, 4> ModernLevelSeconds{1, 3, 10, 30};
constexpr bool IsModernLevel(int level) {
    return level >= FirstModernLevel && level <= LastModernLevel;
}

struct LevelEntry {
    std::uint8_t startDepth;
    std::int32_t timeBudget;
};
constexpr std::array<LevelEntry, 6> LevelTable{
    {{1, 5}, {2, 10}, {3, 15}, {4, 25}, {5, 50}, {6, 90}}};

// Inline: every position the search makes runs it.
inline void SetDepthParameters(SearchSettings& s) {
    // Indexed by SearchDepth 1..8; other depths keep the values in force.
    constexpr std::uint8_t Wide[9] = {0, 8, 10, 12, 14, 15, 16, 16, 16};
    constexpr std::uint8_t Allowance[9] = {0, 1, 2, 3, 3, 4, 4, 4, 4};
    if (s.SearchDepth >= 1 && s.SearchDepth <= 8) {
        s.WideThreshold = Wide[s.SearchDepth];
        s.LevelPlyAllowance = Allowance[s.SearchDepth];
    }
    s.WideThresholdSaved = s.WideThreshold;
    s.LevelPlyAllowanceSaved = s.LevelPlyAllowance;
    if (s.SearchDepth == 7) s.SearchDepth = 6;
}

// The step after the rules' MakeMove: the position is counted, and the
// selectivity settings are those of the position just made (Board[Ply]).
inline void SettingsAfterMove(SearchSettings& s, const rules::SearchStack& stack,
                              rules::MoveEffects effects) {
    ++s.PositionsMade;
    s.WideThreshold = s.WideThresholdSaved;
    s.LevelPlyAllowance = s.LevelPlyAllowanceSaved;
    s.MaterialMargin = s.LevelMaterialMargin;
    s.TensePosition = effects.crowned || effects.nearCrowning;

    // Few men left (kings not counted): a wider margin and one ply more.
    const int men = stack.HumanMenCount[stack.Ply] + stack.ComputerMenCount[stack.Ply];
    const bool fewMen = men < 10;
    if (fewMen) {
        s.MaterialMargin += 3;
        if (men < 4) s.MaterialMargin += 4;
        s.TensePosition = true;
    }
    s.SearchDepth = static_cast<std::uint8_t>(s.BaseSearchDepth + (fewMen ? 1 : 0));
    SetDepthParameters(s);
}

// The settings of a new game at a level (0 to 5): the level key on the setup
// screen, then Enter, each followed by SetDepthParameters, and the margins
// the game's start derives from the depth.
SearchSettings LevelSettings(int level);

// The clock the search's time rules read. On the machines the levels were
// made for, a search made about PeriodPositionsPerSecond positions a second:
// the period pace turns the positions made into the seconds the rules read,
// so that each level thinks as deep as it did there, however fast the
// machine. Real reads the wall clock; Fixed never advances.
enum class Pace { Period, Real, Fixed };
constexpr std::int32_t PeriodPositionsPerSecond = 3000;

// The time of day as ReadClock last read it.
struct ClockState {
    std::uint16_t TimeHour = 0, TimeMinute = 0, TimeSecond = 0, TimeHundredths = 0;
    // What the time rules read: the real time of day, or while a computer
    // move is searched the time its pace gives.
    std::int32_t TimeOfDay = 0;
    std::int32_t ClockHours = 0, ClockMinutes = 0, ClockSeconds = 0;
    // The time of day as read, whatever the pace.
    std::int32_t RealTimeOfDay = 0;
    Pace SearchPace = Pace::Period;
    // Set from the start of a computer move's search to its end; the real
    // time of day it began at.
    bool Searching = false;
    std::int32_t SearchBegan = 0;
    // Where ReadClock takes the time of day: the platform's clock unless a
    // tool or a test puts its own in.
    platform::ClockTime (*Source)() = platform::GetTime;
};

// The search of a computer move begins: the real time of day is read, and
// from then on until EndSearchClock the time rules read the paced time,
// which the period pace takes from the positions made so far.
void BeginSearchClock(ClockState& clock, std::int32_t positionsMade);
void EndSearchClock(ClockState& clock);
void ReadClock(ClockState& clock, std::int32_t positionsMade);

// Seconds from `earlier` to `later`, both times of day, right across midnight.
constexpr std::int32_t ElapsedSeconds(std::int32_t earlier, std::int32_t later) {
    std::int32_t d = later - earlier;
    return d < 0 ? d + 86400 : d;
}

}  // namespace engine
