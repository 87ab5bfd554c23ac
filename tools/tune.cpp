// The evaluation of levels 6 to 9 fitted to the project's own games: games
// played between node budgets of its search, their positions labelled with
// the games' results, and a logistic fit of the weights to them. A tool run
// by hand (scripts/tune-eval.sh), not a test.
//
//   orvande_tune ballots COUNT NODES
//       prints COUNT openings of two moves each side, drawn by lot among
//       all of them, that leave the material level and that a search of
//       NODES positions scores within a quarter of a man;
//   orvande_tune play OUT --games N --nodes A,B,... [--threads T] [--seed S]
//                    [--weights FILE] [--ballots FILE]
//       plays N games, each from a random opening or a ballot, every side
//       held to a node budget drawn from the list, and writes every position
//       with the side to move, the ply and White's result (1, 0.5, 0);
//   orvande_tune fit OUT.h DATA... [--epochs N] [--ridge L] [--threads T]
//                    [--ending-man W]
//       fits the weights to the quiet positions of DATA (one game in ten
//       held out to measure the fit) and writes them as the table of
//       engine/modern_weights.h; the middle game's man weighs 100, the
//       ending's is fitted, or W with --ending-man;
//   orvande_tune match --games N --nodes A [--threads T] [--weights FILE]
//                      [--against FILE] [--ballots FILE]
//       plays the weights of FILE (the committed table by default) against
//       those of --against, both colours from each opening, and prints the
//       score of the first.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/modern_board.h"
#include "engine/modern_eval.h"
#include "engine/modern_search.h"
#include "game/hub_protocol.h"
#include "rules/draws.h"
#include "rules/moves.h"
#include "rules/position.h"

namespace {

using engine::modern::Move;
using engine::modern::Searcher;
using engine::modern::Weights;

constexpr int MaxPlies = 250;
// The weights of the ending follow those of the middle game.
constexpr auto Terms = static_cast<std::size_t>(engine::modern::TermCount);
constexpr int TableMegabytes = 2;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "orvande_tune: %s\n", why.c_str());
    std::exit(2);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The options after the positional arguments: --name value.
struct Options {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> named;

    std::string Get(const std::string& name, const std::string& otherwise) const {
        for (const auto& [n, v] : named)
            if (n == name) return v;
        return otherwise;
    }
    long Number(const std::string& name, long otherwise) const {
        const std::string v = Get(name, "");
        return v.empty() ? otherwise : std::strtol(v.c_str(), nullptr, 10);
    }
};

Options Scan(int argc, char** argv, int from) {
    Options o;
    for (int i = from; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) Fail(a + " needs a value");
            o.named.emplace_back(a, argv[++i]);
        } else {
            o.words.push_back(a);
        }
    }
    return o;
}

// The weights of a file written as engine/modern_weights.h: its numbers in
// order, the middle game's then the ending's.
Weights ReadWeights(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto begin = text.find("ModernWeights{");
    if (begin == std::string::npos) Fail(path + " holds no weights");
    std::vector<int> numbers;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        const char c = text[i];
        if ((c == '-' && i + 1 < text.size() && std::isdigit(text[i + 1])) || std::isdigit(c)) {
            std::size_t used = 0;
            numbers.push_back(std::stoi(text.substr(i), &used));
            i += used - 1;
        }
    }
    if (numbers.size() < 2 * engine::modern::TermCount) Fail(path + ": too few weights");
    Weights w;
    for (int t = 0; t < engine::modern::TermCount; ++t) {
        w.middle[t] = static_cast<std::int16_t>(numbers[static_cast<std::size_t>(t)]);
        w.ending[t] = static_cast<std::int16_t>(numbers[Terms + static_cast<std::size_t>(t)]);
    }
    return w;
}

std::vector<Move> RootMoves(const rules::Position& p) {
    std::vector<Move> moves;
    for (const rules::Move& m : rules::LegalMoves(p)) {
        const Move bits = engine::modern::MoveOf(m);
        if (std::find(moves.begin(), moves.end(), bits) == moves.end()) moves.push_back(bits);
    }
    return moves;
}

rules::Move RuledMove(const rules::Position& p, const Move& move) {
    for (const rules::Move& m : rules::LegalMoves(p))
        if (engine::modern::Names(move, m)) return m;
    Fail("the search chose a move that is not legal");
}

// One side of a game: a search and its budget.
struct Player {
    std::unique_ptr<Searcher> searcher;
    long nodes = 0;
};

struct PlayedGame {
    std::vector<std::pair<rules::Position, int>> positions;  // with their plies
    double white = 0.5;                                      // White's result
};

// Plays out a game from a position reached by `opening`, White and Black each
// with their own search, the draw rules adjudicating.
PlayedGame PlayOut(const std::vector<rules::Move>& opening, Player& white, Player& black) {
    PlayedGame g;
    rules::Position p = rules::OpeningPosition();
    rules::DrawState draws = rules::StartingDrawState(p.board, rules::HumanSide);
    auto play = [&](const rules::Move& m) {
        const rules::Position next = rules::Play(p, m);
        rules::RecordHalfMove(draws, p.board, next.board, rules::GenerationSide(p.sideToMove));
        p = next;
    };
    for (const rules::Move& m : opening) play(m);
    for (int ply = static_cast<int>(opening.size()); ply < MaxPlies; ++ply) {
        const std::vector<Move> roots = RootMoves(p);
        if (roots.empty()) {
            g.white = p.sideToMove == rules::Side::White ? 0.0 : 1.0;
            return g;
        }
        if (rules::Drawn(draws) != rules::DrawReason::None) return g;
        g.positions.emplace_back(p, ply);
        Player& side = p.sideToMove == rules::Side::White ? white : black;
        Move chosen = roots.front();
        if (roots.size() > 1) {
            engine::modern::SearchLimits limits;
            limits.nodes = side.nodes;
            chosen = side.searcher
                         ->Search(engine::modern::NodeOf(p), roots, limits,
                                  engine::modern::HistoryOf(draws, true))
                         .best;
        }
        play(RuledMove(p, chosen));
    }
    return g;
}

// A random opening of 4 to 10 plies that a short search finds level.
std::vector<rules::Move> RandomOpening(std::mt19937& random, Searcher& judge) {
    for (;;) {
        std::vector<rules::Move> moves;
        rules::Position p = rules::OpeningPosition();
        const int plies = 4 + static_cast<int>(random() % 7);
        for (int k = 0; k < plies; ++k) {
            const auto legal = rules::LegalMoves(p);
            if (legal.empty()) break;
            moves.push_back(legal[random() % legal.size()]);
            p = rules::Play(p, moves.back());
        }
        const std::vector<Move> roots = RootMoves(p);
        if (roots.empty()) continue;
        engine::modern::SearchLimits limits;
        limits.nodes = 20000;
        const auto o = judge.Search(engine::modern::NodeOf(p), roots, limits, {});
        if (std::abs(o.score) <= 40) return moves;
    }
}

std::vector<std::vector<rules::Move>> ReadBallots(const std::string& path) {
    std::vector<std::vector<rules::Move>> ballots;
    if (path.empty()) return ballots;
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        rules::Position p = rules::OpeningPosition();
        std::vector<rules::Move> moves;
        for (const std::string& text : Split(line, ' ')) {
            std::string why;
            const auto m = game::ParseHubMove(text, p, &why);
            if (!m) Fail(path + ": " + why);
            moves.push_back(*m);
            p = rules::Play(p, *m);
        }
        ballots.push_back(moves);
    }
    return ballots;
}

std::string BoardText(const rules::Board& b) { return std::string(b.Text()); }

int Ballots(const Options& o) {
    if (o.words.size() != 2) Fail("usage: orvande_tune ballots COUNT NODES");
    const long count = std::strtol(o.words[0].c_str(), nullptr, 10);
    const long nodes = std::strtol(o.words[1].c_str(), nullptr, 10);
    // Every opening of four plies, in the order of the rules' lists.
    std::vector<std::vector<rules::Move>> all;
    std::vector<rules::Move> line;
    std::function<void(const rules::Position&)> walk = [&](const rules::Position& p) {
        if (line.size() == 4) {
            all.push_back(line);
            return;
        }
        for (const rules::Move& m : rules::LegalMoves(p)) {
            line.push_back(m);
            walk(rules::Play(p, m));
            line.pop_back();
        }
    };
    walk(rules::OpeningPosition());
    std::mt19937 random(20261223);
    std::shuffle(all.begin(), all.end(), random);
    Searcher judge(16);
    long kept = 0;
    for (const auto& moves : all) {
        if (kept >= count) break;
        rules::Position p = rules::OpeningPosition();
        for (const rules::Move& m : moves) p = rules::Play(p, m);
        const rules::BitBoard b = p.board;
        if (std::popcount(b.humanMen) != std::popcount(b.computerMen)) continue;
        const std::vector<Move> roots = RootMoves(p);
        engine::modern::SearchLimits limits;
        limits.nodes = nodes;
        const auto outcome = judge.Search(engine::modern::NodeOf(p), roots, limits, {});
        if (std::abs(outcome.score) > 25) continue;
        for (std::size_t k = 0; k < moves.size(); ++k)
            std::printf("%s%s", k == 0 ? "" : " ", game::HubMoveText(moves[k]).c_str());
        std::printf("\n");
        ++kept;
    }
    return 0;
}

std::vector<long> Budgets(const Options& o) {
    std::vector<long> budgets;
    for (const std::string& n : Split(o.Get("--nodes", "20000"), ','))
        budgets.push_back(std::strtol(n.c_str(), nullptr, 10));
    if (budgets.empty()) Fail("--nodes needs a number");
    return budgets;
}

int Play(const Options& o) {
    if (o.words.size() != 1) Fail("usage: orvande_tune play OUT --games N --nodes A,B,...");
    const long games = o.Number("--games", 100);
    const int threads = static_cast<int>(o.Number("--threads", 4));
    const std::vector<long> budgets = Budgets(o);
    const auto ballots = ReadBallots(o.Get("--ballots", ""));
    const std::string weightsPath = o.Get("--weights", "");
    const Weights weights =
        weightsPath.empty() ? engine::modern::TunedWeights() : ReadWeights(weightsPath);
    std::ofstream out(o.words[0]);
    if (!out) Fail("cannot write " + o.words[0]);
    std::mutex lock;
    std::atomic<long> next{0};
    const unsigned seed = static_cast<unsigned>(o.Number("--seed", 1));
    auto work = [&] {
        Player white{std::make_unique<Searcher>(TableMegabytes), 0};
        Player black{std::make_unique<Searcher>(TableMegabytes), 0};
        white.searcher->SetWeights(weights);
        black.searcher->SetWeights(weights);
        Searcher judge(TableMegabytes);
        for (long i = 0; (i = next++) < games;) {
            std::mt19937 random(seed * 1000003u + static_cast<unsigned>(i));
            white.nodes = budgets[random() % budgets.size()];
            black.nodes = budgets[random() % budgets.size()];
            const auto opening = ballots.empty()
                                     ? RandomOpening(random, judge)
                                     : ballots[static_cast<std::size_t>(i / 2) % ballots.size()];
            const PlayedGame g = PlayOut(opening, white, black);
            std::string text;
            for (const auto& [p, ply] : g.positions) {
                char line[80];
                std::snprintf(line, sizeof line, "%s %c %d %s\n", BoardText(p.board).c_str(),
                              p.sideToMove == rules::Side::White ? 'W' : 'B', ply,
                              g.white == 1.0   ? "1"
                              : g.white == 0.0 ? "0"
                                               : "0.5");
                text.append(line);
            }
            const std::lock_guard guard(lock);
            out << text;
            if ((i + 1) % 100 == 0) std::fprintf(stderr, "%ld games\n", i + 1);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    return 0;
}

// A position of the data: its terms, phase, ending share and the result for
// the side to move; one game in ten is held out of the fit to measure it.
struct Sample {
    std::vector<std::pair<std::int16_t, std::int16_t>> terms;
    std::int8_t phase = 0, scale = 0;
    float result = 0;
    bool held = false;
};

// What kings bring besides their own term, summed over the positions where
// one side alone has kings: the kings, the squares they reach and those of
// them on the main diagonal.
struct KingShares {
    double kings = 0, reach = 0, diagonal = 0;
};

std::vector<Sample> ReadSamples(const std::vector<std::string>& paths, KingShares& shares) {
    std::vector<Sample> samples;
    long game = 0;
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in) Fail("cannot read " + path);
        std::string text, side;
        int ply = 0, last = -1;
        double white = 0;
        while (in >> text >> side >> ply >> white) {
            // A game's positions come one ply after another.
            if (ply != last + 1) ++game;
            last = ply;
            rules::Board board;
            if (!rules::BoardFromText(text, board)) Fail(path + ": bad board " + text);
            const rules::Position p{board, side == "W" ? rules::Side::White : rules::Side::Black};
            // The evaluation stands for quiet positions only: the search plays
            // out a capture of either side before it evaluates (a threatened
            // side's answers are searched), so a position with one pending is
            // labelled by the exchange, not by its terms. The first plies are
            // the openings'.
            if (ply < 8 || rules::HasCapture(board, rules::GenerationSide(p.sideToMove)) ||
                rules::HasCapture(board, rules::GenerationSide(rules::Opponent(p.sideToMove))))
                continue;
            const engine::modern::Node node = engine::modern::NodeOf(p);
            const engine::modern::TermCounts counts = engine::modern::CountTerms(node);
            Sample s;
            for (int t = 0; t < engine::modern::TermCount; ++t)
                if (counts.value[t] != 0)
                    s.terms.emplace_back(static_cast<std::int16_t>(t),
                                         static_cast<std::int16_t>(counts.value[t]));
            s.phase = static_cast<std::int8_t>(counts.phase);
            s.scale = static_cast<std::int8_t>(engine::modern::EndingScale(node));
            s.result = static_cast<float>(p.sideToMove == rules::Side::White ? white : 1 - white);
            s.held = game % 10 == 0;
            samples.push_back(std::move(s));
            const rules::BitBoard& b = node.board;
            if ((b.humanKings == 0) != (b.computerKings == 0)) {
                shares.kings += std::abs(counts.value[engine::modern::KingsTerm]);
                shares.reach += std::abs(counts.value[engine::modern::KingMobilityTerm]);
                shares.diagonal += std::abs(counts.value[engine::modern::MainDiagonalKingTerm]);
            }
        }
    }
    return samples;
}

// The weights as parameters: the middle game's and the ending's of each term,
// and the temperature of the logistic, in hundredths of a man.
struct Model {
    std::vector<double> w;  // 2 * TermCount
    double temperature = 100;
};

double EvalOf(const Model& m, const Sample& s) {
    double sum = 0;
    const double mid = s.phase / double(engine::modern::PhaseMen);
    for (const auto& [t, v] : s.terms)
        sum += v * (m.w[static_cast<std::size_t>(t)] * mid +
                    m.w[Terms + static_cast<std::size_t>(t)] * (1 - mid));
    return sum * s.scale / 16.0;
}

double SampleLoss(const Model& m, const Sample& s) {
    const double p = 1 / (1 + std::exp(-EvalOf(m, s) / m.temperature));
    const double q = std::clamp(p, 1e-9, 1 - 1e-9);
    return -(s.result * std::log(q) + (1 - s.result) * std::log(1 - q));
}

// The same work on shares of the samples, one thread each.
void OnThreads(int threads, std::size_t count,
               const std::function<void(int, std::size_t, std::size_t)>& work) {
    std::vector<std::thread> pool;
    const auto n = static_cast<std::size_t>(threads);
    for (std::size_t t = 0; t < n; ++t)
        pool.emplace_back(work, static_cast<int>(t), count * t / n, count * (t + 1) / n);
    for (std::thread& t : pool) t.join();
}

double Loss(const Model& m, const std::vector<Sample>& samples, int threads) {
    std::vector<double> parts(static_cast<std::size_t>(threads), 0);
    OnThreads(threads, samples.size(), [&](int t, std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += SampleLoss(m, samples[i]);
        parts[static_cast<std::size_t>(t)] = sum;
    });
    double loss = 0;
    for (double part : parts) loss += part;
    return loss / static_cast<double>(std::max<std::size_t>(samples.size(), 1));
}

// The gradient of the mean loss over a share of the samples, on one thread.
void AddGradient(const Model& m, const std::vector<Sample>& samples, std::size_t from,
                 std::size_t to, std::vector<double>& g, double& gt) {
    const double n = static_cast<double>(samples.size());
    for (std::size_t i = from; i < to; ++i) {
        const Sample& s = samples[i];
        const double e = EvalOf(m, s);
        const double p = 1 / (1 + std::exp(-e / m.temperature));
        const double d = (p - s.result) / n;  // d loss / d (e / T)
        const double mid = s.phase / double(engine::modern::PhaseMen);
        const double k = d / m.temperature * s.scale / 16.0;
        for (const auto& [t, v] : s.terms) {
            g[static_cast<std::size_t>(t)] += k * v * mid;
            g[Terms + static_cast<std::size_t>(t)] += k * v * (1 - mid);
        }
        gt += -d * e / (m.temperature * m.temperature);
    }
}

// The temperature that fits fixed weights best, by golden section on its
// logarithm.
double BestTemperature(Model m, const std::vector<Sample>& samples, int threads) {
    double low = std::log(10.0), high = std::log(2000.0);
    const double r = (std::sqrt(5.0) - 1) / 2;
    auto loss = [&](double x) {
        m.temperature = std::exp(x);
        return Loss(m, samples, threads);
    };
    double x1 = high - r * (high - low), x2 = low + r * (high - low);
    double f1 = loss(x1), f2 = loss(x2);
    for (int k = 0; k < 30; ++k) {
        if (f1 < f2) {
            high = x2, x2 = x1, f2 = f1;
            x1 = high - r * (high - low), f1 = loss(x1);
        } else {
            low = x1, x1 = x2, f1 = f2;
            x2 = low + r * (high - low), f2 = loss(x2);
        }
    }
    return std::exp((low + high) / 2);
}

void WriteWeights(const std::string& path, const Model& m) {
    std::ofstream out(path);
    if (!out) Fail("cannot write " + path);
    out << "// The weights of the evaluation of levels 6 to 9, in hundredths of a man,\n"
           "// by term (engine/modern_eval.h), for the middle game and for the ending.\n"
           "// Written by scripts/tune-eval.sh.\n"
           "#pragma once\n\n#include \"engine/modern_eval.h\"\n\nnamespace engine::modern {\n\n"
           "// clang-format off: ten weights a row.\ninline constexpr Weights ModernWeights{\n";
    for (int half = 0; half < 2; ++half) {
        out << "    {{\n";
        for (int t = 0; t < engine::modern::TermCount; ++t) {
            if (t % 10 == 0) out << "        ";
            out << std::clamp<long>(
                std::lround(
                    m.w[static_cast<std::size_t>(half) * Terms + static_cast<std::size_t>(t)]),
                -32000, 32000);
            out << (t % 10 == 9 || t + 1 == engine::modern::TermCount ? ",\n" : ", ");
        }
        out << (half == 0 ? "    }},\n" : "    }}};\n");
    }
    out << "// clang-format on\n\n}  // namespace engine::modern\n";
}

// The groups of terms of which every man counts in exactly one: its square,
// the states of its two squares ahead, those of its two behind. Each group
// sums to the men, so that a constant added to a group's weights is the
// same evaluation as a heavier man: the fit keeps each group's mean at
// nought and leaves the man's value to the men's term.
struct Group {
    int first, count;
};
constexpr Group ManGroups[] = {{engine::modern::FirstSquareTerm, 45},
                               {engine::modern::FirstFrontTerm, 16},
                               {engine::modern::FirstBackTerm, 16}};

// Subtracts from each group, in each half, the mean of the entries the data
// shows. The middle game's man is the unit, so its groups' means are dropped;
// with `foldEnding` the ending's go to the ending's man.
void CentreGroups(std::vector<double>& w, const std::vector<bool>& seen, bool foldEnding) {
    for (std::size_t half = 0; half < 2; ++half)
        for (const Group& g : ManGroups) {
            double sum = 0;
            int n = 0;
            for (int t = g.first; t < g.first + g.count; ++t)
                if (seen[half * Terms + static_cast<std::size_t>(t)])
                    sum += w[half * Terms + static_cast<std::size_t>(t)], ++n;
            if (n == 0) continue;
            const double mean = sum / n;
            for (int t = g.first; t < g.first + g.count; ++t)
                if (seen[half * Terms + static_cast<std::size_t>(t)])
                    w[half * Terms + static_cast<std::size_t>(t)] -= mean;
            if (half == 1 && foldEnding) w[half * Terms + engine::modern::MenTerm] += mean;
        }
}

void Report(const char* what, const Model& m, const std::vector<Sample>& fit,
            const std::vector<Sample>& held, const KingShares& shares, int threads) {
    const double reach = shares.kings > 0 ? shares.reach / shares.kings : 0;
    const double diagonal = shares.kings > 0 ? shares.diagonal / shares.kings : 0;
    auto king = [&](std::size_t half) {
        const double* w = m.w.data() + half * Terms;
        return (w[engine::modern::KingsTerm] + reach * w[engine::modern::KingMobilityTerm] +
                diagonal * w[engine::modern::MainDiagonalKingTerm]) /
               w[engine::modern::MenTerm];
    };
    std::fprintf(stderr,
                 "%s: loss %.6f, held out %.6f, temperature %.1f; man %.0f / %.0f, "
                 "a king %.2f / %.2f men (middle / ending)\n",
                 what, Loss(m, fit, threads), Loss(m, held, threads), m.temperature, m.w[0],
                 m.w[Terms], king(0), king(1));
}

// The terms that some position of the data counts, in each half.
std::vector<bool> SeenTerms(const std::vector<Sample>& samples) {
    std::vector<bool> seen(2 * Terms, false);
    for (const Sample& s : samples)
        for (const auto& [t, v] : s.terms) {
            const auto i = static_cast<std::size_t>(t);
            if (s.phase > 0) seen[i] = true;
            if (s.phase < engine::modern::PhaseMen) seen[Terms + i] = true;
        }
    return seen;
}

// The gradient of the mean loss, the weights' then the temperature's.
std::vector<double> Gradient(const Model& m, const std::vector<Sample>& samples, int threads) {
    const std::size_t n = m.w.size();
    std::vector<std::vector<double>> parts(static_cast<std::size_t>(threads),
                                           std::vector<double>(n, 0));
    std::vector<double> temps(static_cast<std::size_t>(threads), 0);
    OnThreads(threads, samples.size(), [&](int t, std::size_t from, std::size_t to) {
        AddGradient(m, samples, from, to, parts[static_cast<std::size_t>(t)],
                    temps[static_cast<std::size_t>(t)]);
    });
    std::vector<double> g(n + 1, 0);
    for (int t = 0; t < threads; ++t) {
        for (std::size_t i = 0; i < n; ++i) g[i] += parts[static_cast<std::size_t>(t)][i];
        g[n] += temps[static_cast<std::size_t>(t)];
    }
    return g;
}

int Fit(const Options& o) {
    if (o.words.size() < 2) Fail("usage: orvande_tune fit OUT.h DATA...");
    const std::vector<std::string> data(o.words.begin() + 1, o.words.end());
    KingShares shares;
    std::vector<Sample> fit, held;
    for (Sample& s : ReadSamples(data, shares)) (s.held ? held : fit).push_back(std::move(s));
    std::fprintf(stderr,
                 "%zu quiet positions, %zu held out; a king reaches %.1f squares, %.2f of "
                 "them on the main diagonal\n",
                 fit.size(), held.size(), shares.kings > 0 ? shares.reach / shares.kings : 0.0,
                 shares.kings > 0 ? shares.diagonal / shares.kings : 0.0);
    if (fit.empty() || held.empty()) Fail("too few positions");
    const std::size_t n = 2 * Terms;
    // A term the data never shows keeps its weight.
    const std::vector<bool> seen = SeenTerms(fit);
    const Weights& start = engine::modern::TunedWeights();
    Model m;
    m.w.resize(n);
    for (int t = 0; t < engine::modern::TermCount; ++t) {
        m.w[static_cast<std::size_t>(t)] = start.middle[t];
        m.w[Terms + static_cast<std::size_t>(t)] = start.ending[t];
    }
    const int threads = static_cast<int>(std::max(1L, o.Number("--threads", 6)));
    // The committed weights as they stand, with the temperature that fits them.
    m.temperature = BestTemperature(m, fit, threads);
    Report("committed", m, fit, held, shares, threads);
    // The same evaluation with the groups centred, the ending's share going to
    // its man; the middle game's man stays 100, the unit of every weight, and
    // the ending's is fitted too unless --ending-man holds it.
    const long endingMan = o.Number("--ending-man", 0);
    const bool foldEnding = endingMan == 0;
    CentreGroups(m.w, seen, foldEnding);
    if (!foldEnding) m.w[Terms + engine::modern::MenTerm] = static_cast<double>(endingMan);
    const long epochs = o.Number("--epochs", 2000);
    const double ridge = std::strtod(o.Get("--ridge", "1e-6").c_str(), nullptr);
    std::vector<double> mean(n + 1, 0), square(n + 1, 0);
    const double b1 = 0.9, b2 = 0.999;
    for (long step = 1; step <= epochs; ++step) {
        // Steps of a hundredth of a man at first, shrinking to a twentieth of
        // that, so that the last ones settle instead of wandering round the
        // minimum.
        const double rate =
            1.0 - 0.95 * static_cast<double>(step - 1) / static_cast<double>(epochs);
        std::vector<double> g = Gradient(m, fit, threads);
        // The ridge pulls every weight but the men's toward nought, which for
        // the centred groups is the average square and formation.
        for (std::size_t i = 0; i < n; ++i)
            if (i != engine::modern::MenTerm && i != Terms + engine::modern::MenTerm)
                g[i] += 2 * ridge * m.w[i];
        for (std::size_t i = 0; i < n; ++i)
            if (!seen[i]) g[i] = 0;
        g[engine::modern::MenTerm] = 0;
        if (!foldEnding) g[Terms + engine::modern::MenTerm] = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            mean[i] = b1 * mean[i] + (1 - b1) * g[i];
            square[i] = b2 * square[i] + (1 - b2) * g[i] * g[i];
            const double mh = mean[i] / (1 - std::pow(b1, step));
            const double vh = square[i] / (1 - std::pow(b2, step));
            const double delta = rate * mh / (std::sqrt(vh) + 1e-12);
            if (i < n) m.w[i] -= delta;
            else m.temperature = std::max(10.0, m.temperature - delta);
        }
        // Back to centred groups.
        CentreGroups(m.w, seen, foldEnding);
        if (step % 100 == 0 || step == 1)
            std::fprintf(stderr, "step %ld loss %.6f held out %.6f temperature %.1f\n", step,
                         Loss(m, fit, threads), Loss(m, held, threads), m.temperature);
    }
    Report("fitted", m, fit, held, shares, threads);
    WriteWeights(o.words[0], m);
    return 0;
}

int Match(const Options& o) {
    const long games = o.Number("--games", 100);
    const int threads = static_cast<int>(o.Number("--threads", 4));
    const long nodes = o.Number("--nodes", 20000);
    const auto ballots = ReadBallots(o.Get("--ballots", ""));
    const std::string a = o.Get("--weights", ""), b = o.Get("--against", "");
    const Weights first = a.empty() ? engine::modern::TunedWeights() : ReadWeights(a);
    const Weights second = b.empty() ? engine::modern::TunedWeights() : ReadWeights(b);
    std::atomic<long> next{0};
    std::mutex lock;
    double points = 0;
    long played = 0;
    auto work = [&] {
        Player x{std::make_unique<Searcher>(TableMegabytes), nodes};
        Player y{std::make_unique<Searcher>(TableMegabytes), nodes};
        x.searcher->SetWeights(first);
        y.searcher->SetWeights(second);
        Searcher judge(TableMegabytes);
        for (long i = 0; (i = next++) < games;) {
            // Both colours from each opening.
            std::mt19937 random(static_cast<unsigned>(i / 2) * 7919u + 17u);
            const auto opening = ballots.empty()
                                     ? RandomOpening(random, judge)
                                     : ballots[static_cast<std::size_t>(i / 2) % ballots.size()];
            const bool firstWhite = i % 2 == 0;
            const PlayedGame g = firstWhite ? PlayOut(opening, x, y) : PlayOut(opening, y, x);
            const std::lock_guard guard(lock);
            points += firstWhite ? g.white : 1 - g.white;
            ++played;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    std::printf("%ld games: %.1f points of %ld (%.1f %%)\n", played, points, played,
                100.0 * points / static_cast<double>(played));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Fail("usage: orvande_tune ballots|play|fit|match ...");
    const std::string command = argv[1];
    const Options o = Scan(argc, argv, 2);
    if (command == "ballots") return Ballots(o);
    if (command == "play") return Play(o);
    if (command == "fit") return Fit(o);
    if (command == "match") return Match(o);
    Fail("unknown command " + command);
}
