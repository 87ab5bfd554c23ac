#include "game/hub.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "game/command_line.h"
#include "platform/clock.h"
#include "rules/board.h"

namespace game {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What a search on the wall clock without an end of its own is given: a day.
constexpr std::int64_t EndlessMs = 24LL * 3600 * 1000;

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A root move as the iteration names it (its origin and final square): the
// first legal move of the position that fits.
std::optional<rules::Move> RootMove(const std::vector<rules::Move>& legal,
                                    const engine::RootMoveLine& line) {
    for (const rules::Move& m : legal)
        if (m.Origin() == line.origin && m.Final() == line.final) return m;
    return std::nullopt;
}

// An `info` line after every iteration: its depth, the best root score in
// men for the side to move, the positions made, the time, the speed in
// millions of positions a second, and the best root move.
class HubObserver : public engine::SearchObserver {
  public:
    HubObserver(const rules::Position& position, std::function<void(const std::string&)> emit)
        : legal_(rules::LegalMoves(position)), emit_(std::move(emit)), begin_(SteadyClock::now()) {}

    void IterationEnds(const engine::IterationReport& report) override {
        if (report.roots.empty()) return;
        // The order the search sorts its roots in: score, then tie score,
        // the later of equals first.
        const engine::RootMoveLine* best = &report.roots.front();
        for (const engine::RootMoveLine& line : report.roots)
            if (line.score > best->score ||
                (line.score == best->score && line.tieScore >= best->tieScore))
                best = &line;
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - begin_).count();
        std::string text =
            "info depth=" + std::to_string(report.depth) + " score=" + Fixed(best->score - 100, 2) +
            " nodes=" + std::to_string(report.positionsMade) + " time=" + Fixed(seconds, 3) +
            " nps=" + Fixed(seconds > 0 ? report.positionsMade / seconds / 1e6 : 0.0, 2);
        if (const auto move = RootMove(legal_, *best))
            text += " pv=" + HubValue(HubMoveText(*move));
        emit_(text);
    }

    // Levels 6 to 9: their own score and line.
    void ModernIterationEnds(const engine::ModernIteration& iteration) override {
        std::string line;
        for (const rules::Move& m : iteration.pv) {
            if (!line.empty()) line.push_back(' ');
            line.append(HubMoveText(m));
        }
        const double seconds = iteration.seconds;
        const auto positions = static_cast<double>(iteration.positions);
        std::string text = "info depth=";
        text.append(std::to_string(iteration.depth));
        text.append(" score=").append(Fixed(iteration.score / 100.0, 2));
        text.append(" nodes=").append(std::to_string(iteration.positions));
        text.append(" time=").append(Fixed(seconds, 3));
        text.append(" nps=").append(Fixed(seconds > 0 ? positions / seconds / 1e6 : 0.0, 2));
        text.append(" pv=").append(HubValue(line));
        emit_(text);
    }

  private:
    std::vector<rules::Move> legal_;
    std::function<void(const std::string&)> emit_;
    SteadyClock::time_point begin_;
};

}  // namespace

int HubMoveNumber(const rules::Position& start, int halfMoves) {
    if (start == rules::OpeningPosition()) return 1 + halfMoves / 2;
    return 10;
}

HubSession::HubSession(std::function<void(const std::string&)> emit)
    : emit_(std::move(emit)), engine_(std::make_unique<engine::Engine>()) {
    // The time rules read the system's clock: no screen, no headless clock.
    engine_->SetClockSource(platform::SystemTime);
}

HubSession::~HubSession() { Finish(); }

void HubSession::Emit(const std::string& line) {
    const std::lock_guard lock(emitMutex_);
    emit_(line);
}

void HubSession::Error(std::string_view message) { Emit("error message=" + HubValue(message)); }

bool HubSession::HandleLine(std::string_view text) {
    std::string why;
    const auto line = ParseHubLine(text, &why);
    if (!line) {
        Error(why);
        return true;
    }
    const std::string& command = line->command;
    if (command.empty()) return true;
    // A search runs on through ping and ponder-hit; stop ends it.
    if (command == "ping") {
        Emit("pong");
        return true;
    }
    if (command == "stop") {
        StopSearch();
        return true;
    }
    if (command == "ponder-hit") {
        PonderHit();
        return true;
    }
    if (command == "quit") {
        Finish();
        return false;
    }
    constexpr std::string_view Known[] = {"hub", "init",  "set-param", "new-game",
                                          "pos", "level", "go"};
    if (std::find(std::begin(Known), std::end(Known), command) == std::end(Known)) return true;
    // The session changes what the search reads only once it has ended: a
    // search with an end of its own is awaited, an endless one stopped.
    bool endless = false;
    {
        const std::lock_guard lock(mutex_);
        endless = hold_ && !ponderHit_;
    }
    if (endless) StopSearch();
    else WaitForSearch();
    if (command == "hub") Hello();
    else if (command == "init") Emit("ready");
    else if (command == "set-param") SetParam(*line);
    else if (command == "pos") SetPosition(*line);
    else if (command == "level") {
        if (const auto limits = ParseHubLevel(*line, &why)) limits_ = *limits;
        else Error(why);
    } else if (command == "go") Go(*line);
    return true;
}

void HubSession::Hello() {
    Emit("id name=Orvande version=" + std::string(Version()) +
         " author=" + HubValue("the Orvande authors"));
    Emit("param name=level value=" + std::to_string(level_) +
         " type=int min=0 max=" + std::to_string(HighestProtocolLevel));
    Emit("param name=pace value=" +
         std::string(pace_ == engine::Pace::Period ? "period"
                     : pace_ == engine::Pace::Real ? "real"
                                                   : "fixed") +
         " type=enum values=" + HubValue("period real fixed"));
    Emit("param name=hash value=" + std::to_string(engine_->TableMegabytes()) +
         " type=int min=1 max=" + std::to_string(HighestHashMegabytes));
    Emit("wait");
}

void HubSession::SetParam(const HubLine& line) {
    const auto name = line.Value("name");
    const auto value = line.Value("value");
    if (!name || !value) return Error("set-param needs name= and value=");
    if (*name == "level") {
        const auto level = ParseNumber(*value, 0, HighestProtocolLevel);
        if (!level)
            return Error("level must be 0 to " + std::to_string(HighestProtocolLevel) + ", not '" +
                         std::string(value->substr(0, 40)) + "'");
        level_ = *level;
    } else if (*name == "hash") {
        const auto megabytes = ParseNumber(*value, 1, HighestHashMegabytes);
        if (!megabytes)
            return Error("hash must be 1 to " + std::to_string(HighestHashMegabytes) +
                         " megabytes, not '" + std::string(value->substr(0, 40)) + "'");
        engine_->SetTableMegabytes(*megabytes);
    } else if (*name == "pace") {
        const auto pace = ParsePace(*value);
        if (!pace)
            return Error("pace must be period, real or fixed, not '" +
                         std::string(value->substr(0, 40)) + "'");
        pace_ = *pace;
    }
}

void HubSession::SetPosition(const HubLine& line) {
    const auto text = line.Value("pos");
    if (!text) return Error("pos needs pos=");
    std::string why;
    const auto start = ParseHubPosition(*text, &why);
    if (!start) return Error(why);
    rules::Position position = *start;
    rules::DrawState draws =
        rules::StartingDrawState(position.board, rules::GenerationSide(position.sideToMove));
    int halfMoves = 0;
    if (const auto moves = line.Value("moves"))
        if (!PlayMoveList(*moves, position, draws, halfMoves, &why)) return Error(why);
    position_ = position;
    draws_ = draws;
    moveNumber_ = HubMoveNumber(*start, halfMoves);
}

void HubSession::Go(const HubLine& line) {
    if (!position_) return Error("go before any pos");
    if (rules::LegalMoves(*position_).empty()) return Error("the side to move has no move");
    engine::Limits limits;
    limits.level = level_;
    limits.moveNumber = moveNumber_;
    limits.draws = &draws_;
    const bool modern = engine::IsModernLevel(level_);
    if (modern) limits.nodes = limits_.nodes;
    bool fixedPace = false;
    switch (limits_.kind) {
        case HubLimits::Kind::Setting: break;
        case HubLimits::Kind::Depth:
            // No time rule: the iterations alone, the first no deeper than
            // asked where a lower level starts there.
            limits.depth = std::max(limits_.depth, 1);
            if (modern) limits.moveTimeMs = EndlessMs;
            else limits.level = std::min(level_, limits.depth - 1);
            fixedPace = true;
            break;
        case HubLimits::Kind::MoveTime:
            limits.moveTimeMs = std::max<std::int64_t>(1, std::llround(limits_.moveTime * 1000));
            break;
        case HubLimits::Kind::TimeControl:
            limits.moveTimeMs = HubMoveBudgetMs(limits_.time, limits_.moves, limits_.increment);
            break;
        case HubLimits::Kind::Infinite: limits.moveTimeMs = EndlessMs; break;
    }
    // A ponder search runs on until ponder-hit, a budget counting from
    // there; its answer, and that of an endless one, waits for ponder-hit
    // or stop.
    std::int64_t ponderBudget = 0;
    const bool ponder = line.Has("ponder");
    if (ponder && limits.moveTimeMs > 0 && limits_.kind != HubLimits::Kind::Infinite) {
        ponderBudget = limits.moveTimeMs;
        limits.moveTimeMs = EndlessMs;
    }
    {
        const std::lock_guard lock(mutex_);
        hold_ = ponder || limits_.kind == HubLimits::Kind::Infinite;
        ponderHit_ = false;
        thinking_ = true;
        ponderBudgetMs_ = ponderBudget;
    }
    searching_ = true;
    worker_ = std::thread(&HubSession::Search, this, limits, fixedPace);
}

void HubSession::Search(engine::Limits limits, bool fixedPace) {
    limits.stop = &stop_;
    engine_->SetPace(fixedPace ? engine::Pace::Fixed : pace_);
    HubObserver observer(*position_, [this](const std::string& text) { Emit(text); });
    const engine::Result result = engine_->Think(*position_, limits, &observer);
    {
        std::unique_lock lock(mutex_);
        thinking_ = false;
        wake_.notify_all();
        wake_.wait(lock, [this] { return !hold_ || ponderHit_ || stop_.load(); });
    }
    if (!result.bestMoves.empty()) Emit("done move=" + HubMoveText(result.bestMoves.front()));
    else Emit("done");
    searching_ = false;
}

void HubSession::PonderHit() {
    const std::lock_guard lock(mutex_);
    if (!searching_ || ponderHit_) return;
    ponderHit_ = true;
    wake_.notify_all();
    if (!thinking_ || ponderBudgetMs_ <= 0) return;
    const auto budget = std::chrono::milliseconds(ponderBudgetMs_);
    timer_ = std::thread([this, budget] {
        std::unique_lock wait(mutex_);
        if (!wake_.wait_for(wait, budget, [this] { return !thinking_ || stop_.load(); }))
            stop_ = true;
    });
}

void HubSession::StopSearch() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    WaitForSearch();
    if (timer_.joinable()) timer_.join();
    stop_ = false;
}

void HubSession::WaitForSearch() {
    if (worker_.joinable()) worker_.join();
}

void HubSession::Finish() { StopSearch(); }

int RunHub(std::istream& in, std::ostream& out) {
    HubSession session([&out](const std::string& line) { out << line << '\n' << std::flush; });
    std::string line;
    while (std::getline(in, line))
        if (!session.HandleLine(line)) return 0;
    session.Finish();
    return 0;
}

int RunHubCommand(int argc, char** argv) {
    if (argc != 1) return UsageError("hub", "unexpected '" + std::string(argv[1]) + "'");
    std::ios::sync_with_stdio(false);
    // The search's thread writes the answers, each line flushed under the
    // session's lock; a read of the input must not flush the output from
    // this thread besides, outside it (a line could come out twice).
    std::cin.tie(nullptr);
    return RunHub(std::cin, std::cout);
}

}  // namespace game
