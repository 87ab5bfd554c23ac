// The match to and from the values of its files: a saved game or an exercise
// put into the match, the match made into a saved game, and a PDN game put
// into it. Nothing here draws, reads keys or touches a file.
#include "game/saved_games.h"

#include <algorithm>
#include <vector>

namespace game {

using savedgames::GameFile;

namespace {

// Flag positions 1..11 of line 9; position 6 is the '1' of a file to continue.
std::array<bool*, 11> FlagVariables(Match& m) {
    return {&m.Settings.ShowThinking,    &m.Settings.ReservedFlag,
            &m.Settings.SetupDone,       &m.Settings.GameMode,
            &m.Settings.ComputerStarts,  nullptr,
            &m.Settings.RandomFirstMove, &m.Settings.ComputerAtBottom,
            &m.Settings.NumbersInverted, &m.HumanPasses,
            &m.Settings.PositionPrepared};
}

// The seven number lines, in file order, as they are read.
std::array<std::uint8_t*, 7> NumberVariables(Session& session) {
    engine::SearchSettings& e = session.engine.Settings();
    Match& m = session.match;
    return {&e.SearchDepth,    &e.CaptureHorizon, &e.WideThreshold, &e.LevelPlyAllowance,
            &e.MaterialMargin, &m.MoveNumber,     &m.TakeBackCount};
}

// The draw counts of the file when they end on its position, else counted
// from that position; the person plays it unless the file makes the person
// pass. Each take-back position gets the counts as they stood there when
// those positions reach back to it, else counts from it.
void ApplyDrawCounts(Match& g, const GameFile& file) {
    const std::uint8_t side = g.HumanPasses ? rules::ComputerSide : rules::HumanSide;
    if (file.drawsRead && DrawsEndOn(file.draws, file.board, side)) g.Draws = file.draws;
    else g.Draws = rules::StartingDrawState(file.board, side);

    // The positions not yet passed, going back; a full list stopped growing
    // and tells no more when each came.
    int below = g.Draws.seenCount < rules::SeenPositionCapacity ? g.Draws.seenCount : 0;
    for (int i = 0; i < TakeBackEntries; ++i) {
        const rules::Board& board = g.TakeBackBoards[i];
        if (savedgames::IsEmptyEntry(board)) {
            g.TakeBackDraws[i] = rules::DrawState{};
            continue;
        }
        const rules::SeenPosition wanted{board, rules::HumanSide};
        while (below > 0 && !(g.Draws.seen[below - 1] == wanted)) --below;
        if (below == 0) {
            g.TakeBackDraws[i] = rules::StartingDrawState(board, rules::HumanSide);
            continue;
        }
        // Every position kept came by one more half-move of kings alone.
        const int back = g.Draws.seenCount - below;
        rules::DrawState then = g.Draws;
        then.seenCount = static_cast<std::uint8_t>(below);
        for (int k = below; k < rules::SeenPositionCapacity; ++k) then.seen[k] = {};
        then.kingMoves = static_cast<std::uint8_t>(then.kingMoves - back);
        then.endingMoves = static_cast<std::uint8_t>(std::max(0, then.endingMoves - back));
        g.TakeBackDraws[i] = then;
        --below;
    }
}

// Whether every piece of the person's on `after` stands as on `before`: a
// move of the computer's takes the person's pieces, it moves none of them.
bool PersonsPiecesStay(const rules::Board& before, const rules::Board& after) {
    for (int s = 1; s <= 50; ++s) {
        const char piece = after[s];
        if ((piece == rules::HumanMan || piece == rules::HumanKing) && before[s] != piece)
            return false;
    }
    return true;
}

// The person's move and the computer's reply that lead from one of the
// person's positions to the next; false when there are none.
bool MovesBetween(const rules::Board& from, const rules::Board& to, rules::Move& person,
                  rules::Move& computer) {
    for (const rules::Move& p : rules::LegalMoves({from, Person})) {
        const rules::Board mid = rules::Play({from, Person}, p).board;
        if (!PersonsPiecesStay(mid, to)) continue;
        for (const rules::Move& c : rules::LegalMoves({mid, Computer}))
            if (rules::Play({mid, Computer}, c).board == to) {
                person = p;
                computer = c;
                return true;
            }
    }
    return false;
}

// The history of a saved game with the person to move, found by the rules
// from its take-back positions, each of the person's: the person's move and
// the computer's reply between one and the next, as far back as they are
// found, the moves numbered back from the file's move number.
void RebuildHistory(Match& m) {
    savedgames::GameHistory h;
    h.active = true;
    h.computerIsWhite = m.Settings.ComputerStarts;
    h.current = m.Board;
    h.startSide = rules::HumanSide;
    std::vector<savedgames::HistoryMove> moves;  // the latest first
    rules::Board to = m.Board;
    const int count = std::min<int>(m.TakeBackCount, TakeBackEntries - 1);
    // Entry 0 is the board itself when the game was saved in the person's turn.
    for (int i = m.TakeBackBoards[0] == m.Board ? 1 : 0; i <= count; ++i) {
        const rules::Board& from = m.TakeBackBoards[static_cast<std::size_t>(i)];
        if (savedgames::IsEmptyEntry(from) ||
            m.MoveNumber - (static_cast<int>(moves.size()) / 2) <= 1)
            break;
        rules::Move person, computer;
        if (!MovesBetween(from, to, person, computer)) break;
        const rules::Board mid = rules::Play({from, Person}, person).board;
        moves.push_back({mid, rules::ComputerSide, computer});
        moves.push_back({from, rules::HumanSide, person});
        to = from;
    }
    h.start = to;
    h.moves.assign(moves.rbegin(), moves.rend());
    h.firstMoveNumber = std::max(1, m.MoveNumber - static_cast<int>(moves.size()) / 2);
    h.loadedMoves = static_cast<int>(h.moves.size());
    m.History = std::move(h);
}

}  // namespace

void ApplyGameFile(Session& session, const GameFile& file) {
    Match& m = session.match;
    m.Board = file.board;
    const auto numbers = NumberVariables(session);
    for (std::size_t i = 0; i < numbers.size(); ++i) *numbers[i] = file.numbers[i];
    // The start depth of levels 6 to 9 is their level + 1, 7 to 10, which
    // the seed's search never starts at: its own settings are level 5's.
    engine::SearchSettings& search = session.engine.Settings();
    const int level = file.numbers[0] - 1;
    search.ModernLevel = engine::IsModernLevel(level) ? static_cast<std::uint8_t>(level) : 0;
    if (search.ModernLevel != 0) search.SearchDepth = engine::LevelTable[5].startDepth;

    if (file.marker == savedgames::Marker::SavedGame) {
        // The whole stack is the file's: the entries it did not fill (entry 20
        // is never read) are empty, so that no take-back leads into the game
        // that was in memory.
        for (int i = 0; i < TakeBackEntries; ++i) {
            if (i < static_cast<int>(file.takeBack.size()))
                m.TakeBackBoards[i] = file.takeBack[static_cast<std::size_t>(i)];
            else rules::ClearBoard(m.TakeBackBoards[i]);
        }
    } else if (file.marker == savedgames::Marker::Exercise) {
        m.ExerciseText = file.text;
    }

    const auto flags = FlagVariables(m);
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) *flags[i] = file.flags[i] == '0' ? 0 : 1;
    m.Settings.GameLoaded = true;
    if (!m.Settings.PositionPrepared) m.Settings.ComputerStarts = false;
    ApplyDrawCounts(m, file);
    // A saved game with the person to move gives its last moves back; one
    // with the computer to move begins its history where it stands.
    if (file.marker == savedgames::Marker::SavedGame && !m.HumanPasses) RebuildHistory(m);
    else m.History = savedgames::GameHistory{};
}

GameFile SavedGameOf(Session& session) {
    Match& m = session.match;
    const engine::SearchSettings& e = session.engine.Settings();
    GameFile file;
    file.marker = savedgames::Marker::SavedGame;
    file.board = m.Board;
    const auto startDepth = static_cast<std::uint8_t>(
        engine::IsModernLevel(e.ModernLevel) ? e.ModernLevel + 1 : e.StartDepth);
    file.numbers = {startDepth,       e.CaptureHorizon, e.WideThreshold, e.LevelPlyAllowance,
                    e.MaterialMargin, m.MoveNumber,     m.TakeBackCount};
    const auto flags = FlagVariables(m);
    for (std::size_t i = 0; i < flags.size(); ++i)
        file.flags[i] = (flags[i] == nullptr || *flags[i]) ? '1' : '0';
    file.takeBack.assign(m.TakeBackBoards.begin(), m.TakeBackBoards.end());
    file.draws = m.Draws;
    return file;
}

void ApplyPdnGame(Session& session, const savedgames::CheckedGame& checked) {
    Match& m = session.match;
    m.Board = checked.board;
    m.Settings.ComputerStarts = checked.computerIsWhite ? 1 : 0;
    // The numbers shown are the notation's: White's men start on 31 to 50.
    m.Settings.NumbersInverted = m.Settings.ComputerStarts;
    m.Settings.ComputerAtBottom = false;
    m.Settings.GameLoaded = true;
    m.Settings.RandomFirstMove = false;
    m.HumanPasses = false;
    m.MoveNumber = static_cast<std::uint8_t>(std::clamp(checked.moveNumber, 1, 255));
    for (std::size_t i = 0; i < m.TakeBackBoards.size(); ++i) {
        if (i < checked.takeBack.size()) m.TakeBackBoards[i] = checked.takeBack[i];
        else rules::ClearBoard(m.TakeBackBoards[i]);
    }
    m.TakeBackCount = static_cast<std::uint8_t>(checked.takeBack.size());
    m.Draws = checked.draws;
    for (std::size_t i = 0; i < m.TakeBackDraws.size(); ++i)
        m.TakeBackDraws[i] =
            i < checked.takeBackDraws.size() ? checked.takeBackDraws[i] : rules::DrawState{};
    m.History = checked.history;
}

}  // namespace game
