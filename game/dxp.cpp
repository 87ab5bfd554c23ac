#include "game/dxp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "game/command_line.h"
#include "game/dxp_protocol.h"
#include "game/hub.h"
#include "game/hub_protocol.h"
#include "platform/clock.h"
#include "rules/draws.h"
#include "savedgames/history.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"

namespace game {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Beyond the peer's time left, how long its move may take to come; and the
// bound on the answers that need no thought (an accept, a game end, the
// next request).
constexpr int GraceMs = 10'000;
constexpr int AnswerMs = 30'000;

std::string DxpMoveText(const DxpMove& move) {
    std::string out = std::to_string(move.from);
    out += move.taken.empty() ? '-' : 'x';
    out += std::to_string(move.to);
    for (const int k : move.taken) {
        out += 'x';
        out += std::to_string(k);
    }
    return out;
}

// How a game ended, from this side's view.
enum class Outcome { Won, Drawn, Lost, Unfinished };

struct GameRecord {
    rules::Position start;
    std::vector<savedgames::HistoryMove> moves;
};

class DxpMatch {
  public:
    DxpMatch(const DxpOptions& options, platform::Connection& peer, std::ostream& out,
             std::ostream& err)
        : options_(options),
          peer_(peer),
          out_(out),
          err_(err),
          engine_(std::make_unique<engine::Engine>()) {
        engine_->SetClockSource(platform::SystemTime);
    }

    int Run() {
        const int code = options_.initiator ? RunInitiator() : RunFollower();
        out_ << "match: " << MyName() << " " << myPoints_ << ", " << PeerName() << " "
             << peerPoints_ << " in " << played_ << (played_ == 1 ? " game" : " games") << '\n'
             << std::flush;
        return code;
    }

  private:
    enum class Got { Message, Malformed, TimedOut, Closed };

    static std::string MyName() { return std::string("Orvande ") + Version(); }
    std::string PeerName() const { return peerName_.empty() ? "the other engine" : peerName_; }
    int Bound(int ms) const { return options_.waitLimitMs > 0 ? options_.waitLimitMs : ms; }

    void Fault(const std::string& what) { err_ << "orvande: dxp: " << what << '\n' << std::flush; }

    bool Send(const DxpMessage& message) {
        std::string text = EncodeDxp(message);
        text += '\0';
        return peer_.Send(text);
    }
    bool SendEnd(char reason, char stop) {
        DxpMessage m;
        m.kind = 'E';
        m.end = {reason, stop};
        return Send(m);
    }

    // The next message other than a chat, waiting at most `timeoutMs`.
    Got Receive(DxpMessage& message, std::string& why, int timeoutMs) {
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (!pending_.empty()) {
                const std::string text = pending_.front();
                pending_.erase(pending_.begin());
                auto decoded = DecodeDxp(text, &why);
                if (!decoded) return Got::Malformed;
                if (decoded->kind == 'C') {
                    err_ << "orvande: dxp: chat from " << PeerName() << ": " << decoded->chat.text
                         << '\n'
                         << std::flush;
                    continue;
                }
                message = *decoded;
                return Got::Message;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                    .count();
            if (left <= 0) return Got::TimedOut;
            const auto status = peer_.Receive(buffer_, static_cast<int>(left));
            if (status == platform::Connection::Status::TimedOut) return Got::TimedOut;
            if (status != platform::Connection::Status::Data) return Got::Closed;
            for (std::string& text : TakeDxpMessages(buffer_)) pending_.push_back(std::move(text));
        }
    }

    int ConnectionLost(const char* when) {
        Fault(std::string("the connection to ") + PeerName() + " was lost " + when);
        return 1;
    }

    // ---------------------------------------------------------------------
    // The initiator asks for each game in turn, Orvande White in the odd ones.

    int RunInitiator() {
        for (int g = 1; g <= options_.games; ++g) {
            const bool white = g % 2 == 1;
            DxpMessage request;
            request.kind = 'R';
            request.request.initiatorName = MyName();
            request.request.followerWhite = !white;
            request.request.minutes = options_.minutes;
            request.request.moves = options_.moves;
            if (!Send(request)) return ConnectionLost("before a game request");
            DxpMessage answer;
            std::string why;
            for (;;) {
                const Got got = Receive(answer, why, Bound(AnswerMs));
                if (got == Got::Closed) return ConnectionLost("waiting for the game's acceptance");
                if (got == Got::TimedOut) {
                    Fault(PeerName() + " did not answer the game request");
                    return 1;
                }
                if (got == Got::Malformed) {
                    Fault("from " + PeerName() + ": " + why + " (ignored)");
                    continue;
                }
                if (answer.kind == 'A') break;
                Fault(std::string("from ") + PeerName() + ": a '" + answer.kind +
                      "' message before the game's acceptance (ignored)");
            }
            peerName_ = answer.accept.followerName;
            if (answer.accept.code != '0') {
                Fault(PeerName() + " refused game " + std::to_string(g) + " (code " +
                      answer.accept.code + ")");
                return 1;
            }
            const bool last = g == options_.games;
            if (const int code = PlayGame(white, rules::OpeningPosition(), options_.minutes,
                                          options_.moves, last);
                code != 0)
                return code;
            if (stopRequested_ && !last) {
                Fault(PeerName() + " wants no further game");
                return 0;
            }
        }
        return 0;
    }

    // ---------------------------------------------------------------------
    // The follower answers requests until the initiator stops or leaves.

    int RunFollower() {
        for (;;) {
            DxpMessage message;
            std::string why;
            const Got got = Receive(message, why, Bound(AnswerMs));
            if (got == Got::Closed) return 0;
            if (got == Got::TimedOut) {
                Fault(PeerName() + " asked for no further game");
                return 0;
            }
            if (got == Got::Malformed) {
                Fault("from " + PeerName() + ": " + why + " (ignored)");
                continue;
            }
            if (message.kind == 'E') {
                // The confirmation of a game already over, or a goodbye.
                if (message.end.stop == '1') return 0;
                continue;
            }
            if (message.kind != 'R') {
                Fault(std::string("from ") + PeerName() + ": a '" + message.kind +
                      "' message outside a game (ignored)");
                continue;
            }
            const DxpGameRequest& r = message.request;
            peerName_ = r.initiatorName;
            DxpMessage answer;
            answer.kind = 'A';
            answer.accept.followerName = MyName();
            const rules::Position start = r.start.value_or(rules::OpeningPosition());
            if (r.version != DxpVersion) answer.accept.code = char(DxpAcceptance::WrongVersion);
            else if (options_.games > 0 && played_ >= options_.games)
                answer.accept.code = char(DxpAcceptance::NoGames);
            else if (rules::LegalMoves(start).empty())
                answer.accept.code = char(DxpAcceptance::NotThisGame);
            else answer.accept.code = char(DxpAcceptance::Accepted);
            if (!Send(answer)) return ConnectionLost("answering a game request");
            if (answer.accept.code == char(DxpAcceptance::NoGames)) return 0;
            if (answer.accept.code != char(DxpAcceptance::Accepted)) {
                Fault("refused a game from " + PeerName() + " (code " + answer.accept.code + ")");
                continue;
            }
            if (const int code = PlayGame(r.followerWhite, start, r.minutes, r.moves, false);
                code != 0)
                return code;
            if (stopRequested_) return 0;
        }
    }

    // ---------------------------------------------------------------------
    // One game.

    int PlayGame(bool white, const rules::Position& start, int minutes, int moveLimit, bool last) {
        ++played_;
        game_ = {start, {}};
        stopRequested_ = false;
        const std::int64_t clockMs = std::int64_t{minutes} * 60'000;
        myClockMs_ = peerClockMs_ = clockMs;
        const char stop = last ? '1' : '0';
        rules::Position position = start;
        rules::DrawState draws = DrawsOf(start);
        for (;;) {
            const bool mine = (position.sideToMove == rules::Side::White) == white;
            // The rules end the game before the side to move thinks.
            const auto legal = rules::LegalMoves(position);
            const int halfMoves = static_cast<int>(game_.moves.size());
            if (legal.empty())
                return EndByRules(mine ? Outcome::Lost : Outcome::Won, mine, stop, white);
            if (rules::Drawn(draws) != rules::DrawReason::None ||
                (moveLimit > 0 && halfMoves >= 2 * moveLimit))
                return EndByRules(Outcome::Drawn, mine, stop, white);
            const std::optional<int> ended = mine ? MyMove(position, draws, legal, moveLimit)
                                                  : PeerMove(position, draws, stop, white);
            if (ended) return *ended;
        }
    }

    // This side's move, sent; the game's end code when it cannot be.
    std::optional<int> MyMove(rules::Position& position, rules::DrawState& draws,
                              const std::vector<rules::Move>& legal, int moveLimit) {
        const auto began = SteadyClock::now();
        const rules::Move move =
            Think(position, draws, legal, static_cast<int>(game_.moves.size()), moveLimit);
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - began)
                .count();
        myClockMs_ -= spent;
        DxpMessage m;
        m.kind = 'M';
        m.move = DxpMoveOf(move, static_cast<int>((spent + 500) / 1000));
        if (!Send(m)) return ConnectionLost("sending a move");
        Played(position, draws, move);
        return std::nullopt;
    }

    // The peer's move, checked; or its end of the game, its back request, or
    // the fault that ends the game. The game's end code when it has ended.
    std::optional<int> PeerMove(rules::Position& position, rules::DrawState& draws, char stop,
                                bool white) {
        const auto began = SteadyClock::now();
        DxpMessage m;
        std::string why;
        const std::int64_t wait = std::max<std::int64_t>(0, peerClockMs_) + GraceMs;
        const Got got =
            Receive(m, why, Bound(static_cast<int>(std::min<std::int64_t>(wait, 1'000'000'000))));
        peerClockMs_ -=
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - began)
                .count();
        const std::string game = "game " + std::to_string(played_) + ": ";
        if (got == Got::Closed) return ConnectionLost("in the middle of a game");
        if (got == Got::TimedOut) {
            Fault(game + PeerName() + " lost on time (no move came)");
            return EndGame(Outcome::Won, '3', stop, white, false);
        }
        if (got == Got::Malformed) {
            Fault(game + "from " + PeerName() + ": " + why + "; the game ends");
            return EndGame(Outcome::Won, '3', stop, white, true);
        }
        switch (m.kind) {
            case 'M': {
                const auto move = LegalDxpMove(m.move, position);
                if (!move) {
                    Fault(game + PeerName() + " played the illegal move " + DxpMoveText(m.move) +
                          "; the game ends");
                    return EndGame(Outcome::Won, '3', stop, white, true);
                }
                Played(position, draws, *move);
                return std::nullopt;
            }
            case 'E': {
                if (m.end.stop == '1') stopRequested_ = true;
                const Outcome outcome = m.end.reason == '1'   ? Outcome::Won
                                        : m.end.reason == '2' ? Outcome::Drawn
                                        : m.end.reason == '3' ? Outcome::Lost
                                                              : Outcome::Unfinished;
                if (!SendEnd('0', stopRequested_ ? '1' : stop))
                    return ConnectionLost("confirming the game's end");
                return Finished(outcome, white);
            }
            case 'B': {
                DxpMessage answer;
                answer.kind = 'K';
                answer.backAccept.code = GoBack(m.back, position, draws) ? '0' : '2';
                if (!Send(answer)) return ConnectionLost("answering a back request");
                return std::nullopt;
            }
            case 'K':
            case 'A': return std::nullopt;
            default:
                Fault(game + "from " + PeerName() + ": a '" + m.kind +
                      "' message in the middle of a game; the game ends");
                return EndGame(Outcome::Won, '3', stop, white, true);
        }
    }

    static rules::DrawState DrawsOf(const rules::Position& position) {
        return rules::StartingDrawState(position.board, rules::GenerationSide(position.sideToMove));
    }

    void Played(rules::Position& position, rules::DrawState& draws, const rules::Move& move) {
        const rules::Position next = rules::Play(position, move);
        rules::RecordHalfMove(draws, position.board, next.board,
                              rules::GenerationSide(position.sideToMove));
        game_.moves.push_back({position.board, rules::GenerationSide(position.sideToMove), move});
        position = next;
    }

    // Back to the position where the move of that number and colour is to
    // be played; false when the game has no such position.
    bool GoBack(const DxpBackRequest& back, rules::Position& position, rules::DrawState& draws) {
        int ply = 2 * (back.moveNumber - 1) + (back.whiteToMove ? 0 : 1);
        if (game_.start.sideToMove == rules::Side::Black) --ply;
        if (ply < 0 || ply > static_cast<int>(game_.moves.size())) return false;
        std::vector<savedgames::HistoryMove> moves = std::move(game_.moves);
        game_.moves.clear();
        position = game_.start;
        draws = DrawsOf(position);
        for (int k = 0; k < ply; ++k)
            Played(position, draws, moves[static_cast<std::size_t>(k)].move);
        return true;
    }

    rules::Move Think(const rules::Position& position, const rules::DrawState& draws,
                      const std::vector<rules::Move>& legal, int halfMoves, int moveLimit) {
        if (legal.size() == 1) return legal.front();
        engine::Limits limits;
        limits.moveNumber = HubMoveNumber(game_.start, halfMoves);
        limits.draws = &draws;
        // On this side's turn, half the half-moves played are its own.
        const int movesLeft = moveLimit > 0 ? std::max(1, moveLimit - halfMoves / 2) : 0;
        const std::int64_t share = HubMoveBudgetMs(
            static_cast<double>(std::max<std::int64_t>(myClockMs_, 0)) / 1000, movesLeft, 0);
        if (options_.level) {
            limits.level = *options_.level;
            // The levels that think on the wall clock keep within the game's.
            if (engine::IsModernLevel(limits.level))
                limits.moveTimeMs = std::min<std::int64_t>(
                    share,
                    1500LL * engine::ModernLevelSeconds[limits.level - engine::FirstModernLevel]);
        } else {
            limits.level = DefaultProtocolLevel;
            limits.moveTimeMs = share;
        }
        const engine::Result result = engine_->Think(position, limits);
        return result.bestMoves.empty() ? legal.front() : result.bestMoves.front();
    }

    // The rules have ended the game: the side to move says so, the other
    // waits for it (and says so itself to a peer that plays on).
    int EndByRules(Outcome outcome, bool mine, char stop, bool white) {
        const char reason = outcome == Outcome::Drawn ? '2' : outcome == Outcome::Won ? '3' : '1';
        if (mine) return EndGame(outcome, reason, stop, white, true);
        DxpMessage m;
        std::string why;
        const Got got = Receive(m, why, Bound(AnswerMs));
        if (got == Got::Closed) return ConnectionLost("at the end of a game");
        if (got == Got::Message && m.kind == 'E') {
            if (m.end.stop == '1') stopRequested_ = true;
            if (!SendEnd('0', stopRequested_ ? '1' : stop))
                return ConnectionLost("confirming the game's end");
            return Finished(outcome, white);
        }
        return EndGame(outcome, reason, stop, white, got != Got::TimedOut);
    }

    // Sends the game's end and waits for its confirmation (when the peer is
    // still answering).
    int EndGame(Outcome outcome, char reason, char stop, bool white, bool awaitConfirmation) {
        if (!SendEnd(reason, stop)) return ConnectionLost("ending a game");
        if (awaitConfirmation) {
            for (;;) {
                DxpMessage m;
                std::string why;
                const Got got = Receive(m, why, Bound(AnswerMs));
                if (got == Got::Closed) {
                    // A peer told that no game follows may leave at once.
                    if (stop == '1') break;
                    return ConnectionLost("waiting for the game end's confirmation");
                }
                if (got == Got::TimedOut) break;
                if (got == Got::Message && m.kind == 'E') {
                    if (m.end.stop == '1') stopRequested_ = true;
                    break;
                }
            }
        }
        return Finished(outcome, white);
    }

    int Finished(Outcome outcome, bool white) {
        const char* result = "*";
        if (outcome == Outcome::Drawn) result = "1-1";
        else if (outcome == Outcome::Won) result = white ? "2-0" : "0-2";
        else if (outcome == Outcome::Lost) result = white ? "0-2" : "2-0";
        myPoints_ += outcome == Outcome::Won ? 2 : outcome == Outcome::Drawn ? 1 : 0;
        peerPoints_ += outcome == Outcome::Lost ? 2 : outcome == Outcome::Drawn ? 1 : 0;
        const std::string whiteName = white ? MyName() : PeerName();
        const std::string blackName = white ? PeerName() : MyName();
        const int halfMoves = static_cast<int>(game_.moves.size()) +
                              (game_.start.sideToMove == rules::Side::Black ? 1 : 0);
        const int moves = (halfMoves + 1) / 2;
        out_ << "game " << played_ << ": " << whiteName << " - " << blackName << " " << result
             << ", " << moves << (moves == 1 ? " move\n" : " moves\n") << std::flush;
        if (!options_.pdnFile.empty()) AppendPdn(whiteName, blackName, result);
        return 0;
    }

    void AppendPdn(const std::string& whiteName, const std::string& blackName, const char* result) {
        savedgames::GameHistory history;
        history.active = true;
        history.start = game_.start.board;
        history.startSide = rules::GenerationSide(game_.start.sideToMove);
        history.moves = game_.moves;
        history.current =
            game_.moves.empty()
                ? game_.start.board
                : rules::Play({game_.moves.back().before, rules::SideOf(game_.moves.back().side)},
                              game_.moves.back().move)
                      .board;
        savedgames::PdnGame pdn = savedgames::GameAsPdn(history, history.current, false,
                                                        options_.level.value_or(-1), result);
        for (savedgames::PdnTag& tag : pdn.tags) {
            if (tag.name == "Event") tag.value = "DXP match";
            else if (tag.name == "White") tag.value = whiteName;
            else if (tag.name == "Black") tag.value = blackName;
        }
        std::string why;
        if (!savedgames::AppendToFile(options_.pdnFile, savedgames::WritePdnGame(pdn), &why))
            Fault(options_.pdnFile + ": " + why);
    }

    const DxpOptions& options_;
    platform::Connection& peer_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<engine::Engine> engine_;
    std::string buffer_;
    std::vector<std::string> pending_;
    std::string peerName_;
    GameRecord game_;
    std::int64_t myClockMs_ = 0, peerClockMs_ = 0;
    int played_ = 0;
    int myPoints_ = 0, peerPoints_ = 0;
    bool stopRequested_ = false;
};

}  // namespace

int PlayDxpMatch(const DxpOptions& options, platform::Connection& peer, std::ostream& out,
                 std::ostream& err) {
    return DxpMatch(options, peer, out, err).Run();
}

int RunDxpCommand(int argc, char** argv) {
    constexpr const char* usage =
        "usage: orvande dxp --connect HOST:PORT | --listen [HOST:]PORT [--games N] "
        "[--time MIN] [--moves N] [--level L] [--pdn FILE]";
    constexpr KnownOption known[] = {{"--connect", true}, {"--listen", true}, {"--games", true},
                                     {"--time", true},    {"--moves", true},  {"--level", true},
                                     {"--pdn", true}};
    ScannedArguments scanned;
    if (const std::string error = ScanArguments(argc, argv, known, scanned); !error.empty())
        return UsageError("dxp", error);
    if (!scanned.words.empty() || scanned.Has("--connect") == scanned.Has("--listen"))
        return UsageError("dxp", usage);
    DxpOptions options;
    options.initiator = scanned.Has("--connect");
    struct NumberOption {
        const char* name;
        int low, high;
        int* into;
    };
    int level = -1;
    const NumberOption numbers[] = {{"--games", 1, 999, &options.games},
                                    {"--time", 1, 999, &options.minutes},
                                    {"--moves", 0, 999, &options.moves},
                                    {"--level", 0, HighestProtocolLevel, &level}};
    for (const NumberOption& n : numbers) {
        const auto text = scanned.Value(n.name);
        if (!text) continue;
        const auto value = ParseNumber(*text, n.low, n.high);
        if (!value)
            return UsageError("dxp", std::string(n.name) + " must be " + std::to_string(n.low) +
                                         " to " + std::to_string(n.high) + ", not '" +
                                         std::string(*text) + "'");
        *n.into = *value;
    }
    if (level >= 0) options.level = level;
    // The follower plays as many games as asked, unless told a number.
    if (!options.initiator && !scanned.Has("--games")) options.games = 0;
    if (const auto pdn = scanned.Value("--pdn")) {
        if (pdn->empty()) return UsageError("dxp", "--pdn needs a file name");
        options.pdnFile = std::string(*pdn);
    }
    const std::string_view where =
        options.initiator ? *scanned.Value("--connect") : *scanned.Value("--listen");
    const auto address = platform::ParseNetAddress(where, options.initiator);
    if (!address)
        return UsageError("dxp", std::string(options.initiator ? "--connect wants HOST:PORT"
                                                               : "--listen wants [HOST:]PORT") +
                                     ", not '" + std::string(where) + "'");

    std::string why;
    platform::Connection peer;
    if (options.initiator) {
        peer = platform::Connect(*address, 10'000, &why);
        if (!peer.IsOpen()) {
            std::cerr << "orvande: dxp: cannot connect to " << where << ": " << why << '\n';
            return 1;
        }
    } else {
        platform::Listener listener = platform::Listen(*address, &why);
        if (!listener.IsOpen()) {
            std::cerr << "orvande: dxp: cannot listen on " << where << ": " << why << '\n';
            return 1;
        }
        // Waiting for the initiator is what a follower is started for.
        peer = listener.Accept(-1, &why);
        if (!peer.IsOpen()) {
            std::cerr << "orvande: dxp: " << why << '\n';
            return 1;
        }
    }
    return PlayDxpMatch(options, peer, std::cout, std::cerr);
}

}  // namespace game
