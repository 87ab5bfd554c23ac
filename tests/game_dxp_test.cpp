// DXP: the messages encoded and decoded field by field; a hand-written peer
// on the loopback that sends each kind of message, a malformed one, an
// illegal move, stays silent and leaves mid-game; and two `orvande dxp`
// processes that play a short match. Every wait has a bound.
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/dxp.h"
#include "game/dxp_protocol.h"
#include "platform/network.h"
#include "rules/board.h"
#include "rules/position.h"
#include "savedgames/notation.h"

namespace {

using game::DxpMessage;

// Decodes a text the test expects to be well formed. A refusal is recorded with its reason and an
// empty message is handed back, so the caller's checks run on and fail one by one instead of
// dereferencing nothing.
DxpMessage Decoded(const std::string& text) {
    std::string why;
    const auto m = game::DecodeDxp(text, &why);
    EXPECT_TRUE(m) << text << ": " << why;
    return m.value_or(DxpMessage{});
}

TEST(DxpMessages, EachKindEncodesToItsFieldsAndDecodesBack) {
    DxpMessage r;
    r.kind = 'R';
    r.request.initiatorName = "Orvande 1.0.0";
    r.request.followerWhite = false;
    r.request.minutes = 5;
    r.request.moves = 75;
    // The field widths add up to 43 characters: the kind, two digits of version, a name padded to
    // 32, the follower's colour (Z is Black), three digits of minutes, three of moves, and the
    // start, where A means no position follows.
    EXPECT_EQ(game::EncodeDxp(r), "R01Orvande 1.0.0                   Z005075A");
    const DxpMessage back = Decoded(game::EncodeDxp(r));
    EXPECT_EQ(back.request.initiatorName, "Orvande 1.0.0");
    EXPECT_FALSE(back.request.followerWhite);
    EXPECT_EQ(back.request.minutes, 5);
    EXPECT_EQ(back.request.moves, 75);
    EXPECT_FALSE(back.request.start);

    // A set-up position, Black to move.
    rules::Position p;
    rules::ClearBoard(p.board);
    // The person's pieces stand for White and are written w and W, the computer's for Black as z
    // and Z; capitals are kings and e is an empty square.
    p.board[1] = rules::HumanKing;
    p.board[23] = rules::ComputerMan;
    p.board[50] = rules::ComputerKing;
    p.board[46] = rules::HumanMan;
    p.sideToMove = rules::Side::Black;
    r.request.start = p;
    r.request.followerWhite = true;
    const std::string withPosition = game::EncodeDxp(r);
    // Index 42 is the start letter, now B. After it come the side to move, Z, and squares 1 to 50
    // in order: the king on 1, 21 empty squares for 2 to 22, the man on 23, 22 more for 24 to 45,
    // the man on 46, three empty, the king on 50.
    EXPECT_EQ(withPosition.substr(42),
              "BZW" + std::string(21, 'e') + "z" + std::string(22, 'e') + "weeeZ");
    // 43 characters up to the start letter, one for the side to move and 50 for the squares.
    EXPECT_EQ(withPosition.size(), 94u);
    EXPECT_EQ(Decoded(withPosition).request.start, p);
    EXPECT_TRUE(Decoded(withPosition).request.followerWhite);

    DxpMessage a;
    a.kind = 'A';
    a.accept = {"Other engine", '0'};
    EXPECT_EQ(game::EncodeDxp(a), "AOther engine                    0");
    EXPECT_EQ(Decoded("AOther engine                    3").accept.code, '3');
    EXPECT_EQ(Decoded("AOther engine                    3").accept.followerName, "Other engine");

    // The description's own examples of a move.
    EXPECT_EQ(Decoded("M0012061100").move.from, 6);
    EXPECT_EQ(Decoded("M0012061100").move.to, 11);
    EXPECT_TRUE(Decoded("M0012061100").move.taken.empty());
    // Here 0012 seconds, 05 to 25, 04 men taken, then two digits for each: 22, 12, 23, 20. The
    // order of the men is kept in both directions, so the text comes back identical.
    const DxpMessage capture = Decoded("M001205250422122320");
    EXPECT_EQ(capture.move.seconds, 12);
    EXPECT_EQ(capture.move.taken, (std::vector<int>{22, 12, 23, 20}));
    EXPECT_EQ(game::EncodeDxp(capture), "M001205250422122320");

    EXPECT_EQ(Decoded("E21").end.reason, '2');
    EXPECT_EQ(Decoded("E21").end.stop, '1');
    EXPECT_EQ(Decoded("CWhat about move 35?").chat.text, "What about move 35?");
    EXPECT_EQ(Decoded("C").chat.text, "");
    EXPECT_EQ(Decoded("B005Z").back.moveNumber, 5);
    EXPECT_FALSE(Decoded("B005Z").back.whiteToMove);
    EXPECT_EQ(Decoded("K2").backAccept.code, '2');
    // Going from text to message and back catches a field that decoding drops or encoding formats
    // differently. M9999504500 fills the four digits of the seconds.
    for (const std::string text : {"E00", "B123W", "K0", "CHello there", "M9999504500"})
        EXPECT_EQ(game::EncodeDxp(Decoded(text)), text);
}

TEST(DxpMessages, MalformedOnesAreRefusedWithAReason) {
    const std::string name(32, 'n');
    // Each text breaks one rule, named beside it where it is not plain. The last two are a chat
    // holding a byte outside ASCII, built with an explicit length, and a message of 128
    // characters, which is too long.
    for (const std::string& bad : std::vector<std::string>{
             "",
             "X123",
             "R1" + name + "Z005075A",                           // version of one digit
             "R01" + name + "Y005075A",                          // colour
             "R01" + name + "Z0a5075A",                          // minutes
             "R01" + name + "Z005075C",                          // start
             "R01" + name + "Z005075AW",                         // left over
             "R01" + name + "Z005075BW" + std::string(49, 'e'),  // a square short
             "R01" + name + "Z005075BQ" + std::string(50, 'e'),  // side to move
             "R01" + name + "Z005075BW" + std::string(49, 'e') + "k",
             "A" + name,  // no code
             "Ashort0",
             "M001206",                                                  // no count
             "M0012061101",                                              // one taken, none given
             "M00120611011",                                             // a square of one digit
             "M0012005100",                                              // square 0
             "M0012065100",                                              // square 51
             "M001206112101020304050607080910111213141516171819202122",  // 21 taken
             "M00120611000",                                             // left over
             "E4",
             "E0",
             "E02",
             "E40",
             "B000W",
             "B01W",
             "B001X",
             "K",
             "K00",
             std::string("C\x80", 2),
             std::string(128, 'C'),
         }) {
        std::string why;
        // The reason matters as much as the refusal, hence the check below that it was filled in.
        EXPECT_FALSE(game::DecodeDxp(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(DxpMessages, TheStreamIsCutAtEachNulAndAnEndlessRunIsOneMessage) {
    // The length is given because the text holds NULs; without it the string would end after E00.
    // The 11 bytes are two whole messages with their NULs and the start of a third.
    std::string buffer("E00\0CHi\0M00", 11);
    EXPECT_EQ(game::TakeDxpMessages(buffer), (std::vector<std::string>{"E00", "CHi"}));
    // The unfinished tail must stay in the buffer, since the next bytes received are appended to
    // it.
    EXPECT_EQ(buffer, "M00");
    // Eight characters and their NUL complete the M00 left over, giving M0012061100.
    buffer += std::string("12061100\0", 9);
    EXPECT_EQ(game::TakeDxpMessages(buffer), (std::vector<std::string>{"M0012061100"}));
    EXPECT_TRUE(buffer.empty());
    // With no NUL in 200 bytes the run is handed over as one message instead of being kept waiting
    // for its end, and decoding then refuses it. A null pointer for the reason is accepted.
    buffer = std::string(200, 'C');
    const auto taken = game::TakeDxpMessages(buffer);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_FALSE(game::DecodeDxp(taken[0], nullptr));
}

TEST(DxpMessages, MovesAreMatchedAgainstTheRules) {
    // White's king on 4 takes three men landing on 29 by two routes.
    rules::Position p;
    rules::ClearBoard(p.board);
    p.board[4] = rules::HumanKing;
    for (const int k : {1, 17, 18, 32, 33, 37})
        p.board[static_cast<std::size_t>(k)] = rules::ComputerMan;
    // Both routes take 18 first. One goes by 27 over 32 to 38, then over 33 to 29; the other goes
    // by 31 over 37 to 42, then over 33 to 29. The men are listed here in another order than they
    // are taken, so a match must not depend on it.
    const auto one = game::LegalDxpMove({0, 4, 29, {33, 18, 32}}, p);
    const auto other = game::LegalDxpMove({0, 4, 29, {37, 33, 18}}, p);
    ASSERT_TRUE(one && other);
    EXPECT_FALSE(one->SameMove(*other));
    EXPECT_FALSE(game::LegalDxpMove({0, 4, 29, {}}, p));            // which route?
    EXPECT_FALSE(game::LegalDxpMove({0, 4, 29, {18, 32}}, p));      // one man short
    EXPECT_FALSE(game::LegalDxpMove({0, 4, 29, {18, 18, 32}}, p));  // twice the same
    EXPECT_FALSE(game::LegalDxpMove({0, 4, 10, {}}, p));            // a capture is due
    const rules::Position opening = rules::OpeningPosition();
    EXPECT_TRUE(game::LegalDxpMove({0, 32, 28, {}}, opening));
    EXPECT_FALSE(game::LegalDxpMove({0, 19, 23, {}}, opening));  // Black's man, White to move
    // Every legal move goes through the message and back.
    for (const rules::Move& m : rules::LegalMoves(p)) {
        // A capture is due in this position, so the moves tried are captures, and some share both
        // end squares. The list of men taken has to survive the message for the same move to be
        // found again.
        DxpMessage message;
        message.kind = 'M';
        message.move = game::DxpMoveOf(m, 3);
        const DxpMessage sent = Decoded(game::EncodeDxp(message));
        const auto read = game::LegalDxpMove(sent.move, p);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->SameMove(m));
    }
}

// ---------------------------------------------------------------------------
// A peer written by hand, on the loopback.

constexpr int Patience = 10'000;  // ms: no wait of the tests is longer

// The test's end of the line. Bytes gather in buffer until a NUL completes a message, and whole
// messages wait in pending, because one receive may bring several at once or only part of one.
class Peer {
  public:
    explicit Peer(platform::Connection c) : connection(std::move(c)) {}
    void Send(const std::string& text) {
        // The NUL ends the message on the stream. The explicit count of one is needed, as a plain
        // "\0" literal would append nothing.
        ASSERT_TRUE(connection.Send(text + std::string(1, '\0'))) << text;
    }
    // The next message, or nullopt when none comes in time or the line closed.
    std::optional<std::string> Next(int timeoutMs = Patience) {
        for (;;) {
            // Messages already cut are served before the line is read again; otherwise a second
            // message that came with the first would be waited for in vain.
            if (!pending.empty()) {
                std::string m = pending.front();
                pending.erase(pending.begin());
                return m;
            }
            // A timeout and a closed line look the same to the caller. The limit holds for each
            // receive, so a message arriving in pieces starts the wait afresh with each piece.
            if (connection.Receive(buffer, timeoutMs) != platform::Connection::Status::Data)
                return std::nullopt;
            for (std::string& m : game::TakeDxpMessages(buffer)) pending.push_back(m);
        }
    }
    // The next message that is no chat.
    std::optional<std::string> NextPlay() {
        for (;;) {
            auto m = Next();
            // Chat may come between the messages of play, so tests that expect an exact reply skip
            // it here.
            if (!m || m->front() != 'C') return m;
        }
    }
    platform::Connection connection;
    std::string buffer;
    std::vector<std::string> pending;
};

struct MatchRun {
    std::future<int> code;
    // The thread of the match writes these, so they are read only after Finish has returned.
    std::ostringstream out, err;
};

// Orvande as the follower on one end of a loopback connection, the peer on
// the other.
class DxpPeerTest : public ::testing::Test {
  protected:
    // Opens a listener on a port the system picks, connects to it, and starts the match in its own
    // thread on the accepted end. Connecting before accepting works in one thread because the
    // system completes the connection and queues it for the listener.
    Peer StartFollower(const game::DxpOptions& options) {
        std::string why;
        platform::Listener listener = platform::Listen({"127.0.0.1", "0"}, &why);
        EXPECT_TRUE(listener.IsOpen()) << why;
        platform::Connection mine =
            platform::Connect({"127.0.0.1", std::to_string(listener.Port())}, Patience, &why);
        EXPECT_TRUE(mine.IsOpen()) << why;
        orvande = listener.Accept(Patience, &why);
        EXPECT_TRUE(orvande.IsOpen()) << why;
        // The thread reads the options for as long as the match lasts, so it uses the fixture's
        // copy and not the caller's argument.
        this->options = options;
        run.code = std::async(std::launch::async, [this] {
            return game::PlayDxpMatch(this->options, orvande, run.out, run.err);
        });
        return Peer(std::move(mine));
    }
    // Collects the exit code of the match. Getting it also makes what the thread wrote to the
    // streams visible here.
    int Finish() {
        EXPECT_EQ(run.code.wait_for(std::chrono::milliseconds(Patience)),
                  std::future_status::ready);
        return run.code.get();
    }

    game::DxpOptions options;
    platform::Connection orvande;
    MatchRun run;
};

std::string Request(char followerColour, const std::string& version = "01",
                    const std::string& start = "A") {
    std::string name = "Hand peer";
    // The name field is 32 characters wide; without the padding the fields after it would be read
    // from the wrong columns.
    name.resize(32, ' ');
    // The digits 001000 are 1 minute and 0 moves. A start of A is the opening position; a set-up
    // one is B, the side to move and 50 squares.
    return "R" + version + name + followerColour + "001000" + start;
}

// The move a message names, played on the position; fails the test when it
// is no legal move.
void PlayReceived(const std::string& message, rules::Position& p) {
    const DxpMessage m = Decoded(message);
    // A failed ASSERT leaves this function only: p stays as it was and the calling test goes on.
    ASSERT_EQ(m.kind, 'M') << message;
    const auto move = game::LegalDxpMove(m.move, p);
    ASSERT_TRUE(move) << message;
    p = rules::Play(p, *move);
}

TEST_F(DxpPeerTest, TheFollowerAnswersEachKindOfMessageAndEndsGamesOnFaults) {
    game::DxpOptions o;
    o.initiator = false;
    o.level = 0;
    // No limit on the number of games: four are played on this one connection, until the peer
    // closes it.
    o.games = 0;
    Peer peer = StartFollower(o);

    peer.Send("CHello from the peer");
    peer.Send(Request('Z', "02"));
    // The chat and the refused version do not end the session. The spaces after the version fill
    // the name to 32 columns only while the version text has five characters, as 1.0.0 does.
    EXPECT_EQ(peer.NextPlay(), "AOrvande " ORVANDE_VERSION "                   1");
    peer.Send("Q0000");  // an unknown message outside a game: ignored
    peer.Send("K0");     // an answer to nothing: ignored

    // Game 1: the peer White moves, Orvande answers, the peer goes back a
    // move, plays again, then sends a malformed move and loses the game.
    peer.Send(Request('Z'));
    EXPECT_EQ(peer.NextPlay(), "AOrvande " ORVANDE_VERSION "                   0");
    rules::Position p = rules::OpeningPosition();
    peer.Send("M0001322800");
    // The test keeps its own copy of the game, so that each reply can be checked as a legal move
    // in the position reached.
    p = rules::Play(p, *game::LegalDxpMove({0, 32, 28, {}}, p));
    auto reply = peer.NextPlay();
    ASSERT_TRUE(reply);
    PlayReceived(*reply, p);
    // Back to move 1 with White to move, that is, to the opening position, which is why p is set
    // up anew once the answer K0 accepts it.
    peer.Send("B001W");
    EXPECT_EQ(peer.NextPlay(), "K0");
    peer.Send("B009W");  // no such position yet
    EXPECT_EQ(peer.NextPlay(), "K2");
    p = rules::OpeningPosition();
    peer.Send("M0001332900");
    p = rules::Play(p, *game::LegalDxpMove({0, 33, 29, {}}, p));
    reply = peer.NextPlay();
    ASSERT_TRUE(reply);
    PlayReceived(*reply, p);
    // Cut off after the seconds and one digit of the first square.
    peer.Send("M00013");
    EXPECT_EQ(peer.NextPlay(), "E30");
    // The peer answers the end of the game with one of its own, then asks for the next game on the
    // same connection.
    peer.Send("E00");

    // Game 2: the peer Black; an illegal move loses it too.
    peer.Send(Request('W'));
    EXPECT_EQ(peer.NextPlay()->back(), '0');
    p = rules::OpeningPosition();
    reply = peer.NextPlay();
    ASSERT_TRUE(reply);
    PlayReceived(*reply, p);
    peer.Send("M0000122300");  // 12-23 is no move
    EXPECT_EQ(peer.NextPlay(), "E30");
    peer.Send("E00");

    // Game 3: the peer gives up.
    peer.Send(Request('Z'));
    EXPECT_EQ(peer.NextPlay()->back(), '0');
    peer.Send("E10");
    EXPECT_EQ(peer.NextPlay(), "E00");

    // Game 4: the peer leaves in the middle of it.
    peer.Send(Request('Z'));
    EXPECT_EQ(peer.NextPlay()->back(), '0');
    peer.Send("M0001322800");
    EXPECT_TRUE(peer.NextPlay());
    peer.connection.Close();

    // Losing the connection in the middle of a game makes the exit code 1, although the three
    // games before it ended properly.
    EXPECT_EQ(Finish(), 1);
    const std::string out = run.out.str();
    const std::string me = "Orvande " ORVANDE_VERSION;
    // The move taken back is not counted: 32-28 and its reply were undone, so 33-29 and its reply
    // make the 1 move.
    EXPECT_NE(out.find("game 1: Hand peer - " + me + " 0-2, 1 move\n"), std::string::npos) << out;
    EXPECT_NE(out.find("game 2: " + me + " - Hand peer 2-0, 1 move\n"), std::string::npos) << out;
    EXPECT_NE(out.find("game 3: Hand peer - " + me + " 0-2, 0 moves\n"), std::string::npos) << out;
    // Three games won at 2 points each make 6. The fourth, broken off, counts among the games but
    // gives no points.
    EXPECT_NE(out.find("match: " + me + " 6, Hand peer 0 in 4 games\n"), std::string::npos) << out;
    const std::string err = run.err.str();
    for (const char* said : {"chat from the other engine: Hello from the peer",
                             "refused a game from Hand peer (code 1)", "an unknown message 'Q'",
                             "game 1: from Hand peer: a malformed M message",
                             "game 2: Hand peer played the illegal move 12-23; the game ends",
                             "the connection to Hand peer was lost in the middle of a game"})
        EXPECT_NE(err.find(said), std::string::npos) << said << " not in:\n" << err;
}

TEST_F(DxpPeerTest, TheRulesEndTheGameAndASilentPeerLosesOnTime) {
    game::DxpOptions o;
    o.initiator = false;
    o.level = 0;
    o.games = 2;
    // Far below Patience, so the loss on time is announced well before the test itself would stop
    // waiting.
    o.waitLimitMs = 300;
    Peer peer = StartFollower(o);

    // White's man on 28 takes Black's last man: Orvande, Black, has no move
    // and says it gives up.
    std::string squares(50, 'e');
    // The index is the square less one: 27 is square 28 and 22 is square 23.
    squares[27] = 'w';
    squares[22] = 'z';
    peer.Send(Request('Z', "01", "BW" + squares));
    EXPECT_EQ(peer.NextPlay()->back(), '0');
    // 28 takes 23 and lands on 19: 0000 seconds, 28, 19, 01 man taken, 23.
    peer.Send(
        "M0000281901"
        "23");
    EXPECT_EQ(peer.NextPlay(), "E10");
    peer.Send("E00");

    // A position without a move for the side to move is refused.
    peer.Send(Request('Z', "01", "BZ" + squares.substr(0, 22) + 'e' + squares.substr(23)));
    EXPECT_EQ(peer.NextPlay()->back(), '2');

    // Game 2: the peer, White, never moves.
    peer.Send(Request('Z'));
    EXPECT_EQ(peer.NextPlay()->back(), '0');
    // The peer has sent no move, so after the 300 ms Orvande ends the game by itself.
    EXPECT_EQ(peer.NextPlay(), "E30");
    peer.Send("E00");
    // No third game at --games 2.
    peer.Send(Request('Z'));
    EXPECT_EQ(peer.NextPlay()->back(), '3');

    EXPECT_EQ(Finish(), 0);
    const std::string out = run.out.str();
    // White's capture alone, with no reply from Black, already counts as 1 move.
    EXPECT_NE(out.find("game 1: Hand peer - Orvande " ORVANDE_VERSION " 2-0, 1 move\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("game 2: Hand peer - Orvande " ORVANDE_VERSION " 0-2, 0 moves\n"),
              std::string::npos)
        << out;
    EXPECT_NE(run.err.str().find("Hand peer lost on time"), std::string::npos) << run.err.str();
}

TEST(DxpInitiator, AsksForTheGamesAndStopsWhenOneIsRefused) {
    std::string why;
    platform::Listener listener = platform::Listen({"127.0.0.1", "0"}, &why);
    ASSERT_TRUE(listener.IsOpen()) << why;
    game::DxpOptions o;
    o.initiator = true;
    o.games = 3;
    o.minutes = 7;
    o.moves = 40;
    o.level = 0;
    platform::Connection orvande =
        platform::Connect({"127.0.0.1", std::to_string(listener.Port())}, Patience, &why);
    ASSERT_TRUE(orvande.IsOpen()) << why;
    std::ostringstream out, err;
    // The task refers to the locals above it. The future is declared after them and so is
    // destroyed before them, and its destructor waits for the task; the order must stay so for a
    // test that returns early.
    auto code =
        std::async(std::launch::async, [&] { return game::PlayDxpMatch(o, orvande, out, err); });
    Peer peer(listener.Accept(Patience, &why));
    const auto request = peer.NextPlay();
    ASSERT_TRUE(request);
    const DxpMessage r = Decoded(*request);
    EXPECT_EQ(r.request.version, 1);
    EXPECT_EQ(r.request.initiatorName, "Orvande " ORVANDE_VERSION);
    EXPECT_FALSE(r.request.followerWhite);  // Orvande White in the first game
    EXPECT_EQ(r.request.minutes, 7);
    EXPECT_EQ(r.request.moves, 40);
    EXPECT_FALSE(r.request.start);
    // Orvande moves first; the peer ends the game with a draw.
    peer.Send("AHand follower                   0");
    rules::Position p = rules::OpeningPosition();
    const auto first = peer.NextPlay();
    ASSERT_TRUE(first);
    PlayReceived(*first, p);
    // Reason 2 is a draw, which the result line below shows as 1-1.
    peer.Send("E20");
    EXPECT_EQ(peer.NextPlay(), "E00");
    // The second request gives the colours the other way round; refused.
    const auto second = peer.NextPlay();
    ASSERT_TRUE(second);
    EXPECT_TRUE(Decoded(*second).request.followerWhite);
    peer.Send("AHand follower                   2");
    ASSERT_EQ(code.wait_for(std::chrono::milliseconds(Patience)), std::future_status::ready);
    // Three games were asked for and only one was played, so the refusal makes the exit code 1.
    EXPECT_EQ(code.get(), 1);
    EXPECT_NE(out.str().find("game 1: Orvande " ORVANDE_VERSION " - Hand follower 1-1, 1 move\n"),
              std::string::npos)
        << out.str();
    EXPECT_NE(err.str().find("Hand follower refused game 2 (code 2)"), std::string::npos)
        << err.str();
}

// ---------------------------------------------------------------------------
// The program.

struct Ran {
    // Stays -1 when the command could not be started or did not exit by itself, which no expected
    // code equals.
    int code = -1;
    std::string out;
};

// Runs the command through the shell and collects its standard output up to the end, before
// waiting for its status. The pipe carries standard output only, so callers add 2>&1 to see the
// errors too.
Ran RunCommand(const std::string& command) {
    Ran r;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return r;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A port nobody listens on now.
int FreePort() {
    std::string why;
    // Port 0 lets the system choose a free one.
    const platform::Listener l = platform::Listen({"127.0.0.1", "0"}, &why);
    EXPECT_TRUE(l.IsOpen()) << why;
    return l.Port();
}

TEST(DxpProgram, TwoProcessesPlayAShortMatchOnTheLoopback) {
    const std::string dir = testing::TempDir();
    // The process in the name: two runs of the suite may overlap.
    const std::string pdn = dir + "dxp_match_" + std::to_string(::getpid()) + ".pdn";
    // The program appends its games to the file, so one left behind would make the count below
    // more than two.
    std::remove(pdn.c_str());
    const std::string port = std::to_string(FreePort());
    const std::string binary = ORVANDE_BINARY;
    // The follower in the background, bounded by timeout(1) should anything hang.
    auto follower = std::async(std::launch::async, [&] {
        // When timeout has to stop the program it exits with 124, so a hang shows up as a wrong
        // code.
        return RunCommand("timeout 60 " + binary + " dxp --listen 127.0.0.1:" + port +
                          " --level 0 2>&1");
    });
    // Gives the follower time to start listening; an initiator that came earlier would find the
    // connection refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Ran initiator = RunCommand("timeout 60 " + binary + " dxp --connect localhost:" + port +
                                     " --games 2 --level 0 --time 2 --pdn " + pdn + " 2>&1");
    // The follower is given no number of games, and ends when the initiator has finished its two.
    const Ran followed = follower.get();
    EXPECT_EQ(initiator.code, 0) << initiator.out;
    EXPECT_EQ(followed.code, 0) << followed.out;
    for (const Ran* r : {&initiator, &followed}) {
        // Both players are Orvande, so the same text fits whichever side has White and in either
        // process.
        EXPECT_NE(r->out.find("game 1: Orvande"), std::string::npos) << r->out;
        EXPECT_NE(r->out.find("game 2: Orvande"), std::string::npos) << r->out;
        EXPECT_NE(r->out.find(" in 2 games\n"), std::string::npos) << r->out;
    }
    // The games, appended with their results, play through by the rules.
    std::ifstream in(pdn);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<savedgames::PdnGame> games;
    std::string why;
    ASSERT_TRUE(savedgames::ReadPdn(text.str(), games, &why)) << why;
    ASSERT_EQ(games.size(), 2u);
    for (const savedgames::PdnGame& g : games) {
        EXPECT_EQ(*g.Tag("Event"), "DXP match");
        EXPECT_TRUE(g.Tag("White")->starts_with("Orvande"));
        EXPECT_FALSE(g.result.empty());
        // In PDN an asterisk stands for a game without a result.
        EXPECT_NE(g.result, "*");
        rules::Board board;
        std::uint8_t side = 0;
        EXPECT_TRUE(savedgames::ReplayGame(g, false, board, side, &why)) << why;
        EXPECT_GT(g.moves.size(), 10u);
    }
}

TEST(DxpProgram, RefusedConnectionsAndBadOptionsAreOneLine) {
    const std::string binary = ORVANDE_BINARY;
    const Ran refused =
        RunCommand(binary + " dxp --connect 127.0.0.1:" + std::to_string(FreePort()) + " 2>&1");
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.starts_with("orvande: dxp: cannot connect to 127.0.0.1:"))
        << refused.out;
    // One line break means the message alone, with no usage text after it.
    EXPECT_EQ(std::count(refused.out.begin(), refused.out.end(), '\n'), 1) << refused.out;
    for (const std::string bad :
         {"dxp", "dxp --connect a:1 --listen 2", "dxp --connect 2000", "dxp --connect host:",
          "dxp --listen ::1:20", "dxp --listen 70000", "dxp --connect a:1 --level 10",
          "dxp --connect a:1 --games 0", "dxp --connect a:1 --time x", "dxp --listen 1 extra"}) {
        const Ran r = RunCommand(binary + " " + bad + " 2>&1");
        // Bad options give 2, where a connection that fails gives 1. The cases include neither or
        // both of the two roles, a missing host or port, an IPv6 address without brackets, and
        // numbers out of range.
        EXPECT_EQ(r.code, 2) << bad << ": " << r.out;
        EXPECT_TRUE(r.out.starts_with("orvande: dxp: ")) << bad << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << bad << ": " << r.out;
    }
}

TEST(DxpNetwork, AddressesTakeHostsPortsAndBracketedIpv6) {
    // With true the host is required; with false, as for a port to listen on, a bare port is
    // enough and the host stays empty. The list below shows the bare port refused when the host is
    // required.
    const auto a = platform::ParseNetAddress("localhost:27531", true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->host, "localhost");
    EXPECT_EQ(a->port, "27531");
    const auto b = platform::ParseNetAddress("[::1]:80", true);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->host, "::1");
    const auto c = platform::ParseNetAddress("27531", false);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->host, "");
    for (const char* bad :
         {"27531", "host", "host:", ":80", "::1:80", "[::1]80", "h:0", "h:65536", "h:8a"})
        EXPECT_FALSE(platform::ParseNetAddress(bad, true)) << bad;

    // IPv6 on the loopback, where the machine has it.
    std::string why;
    // Port 0 is refused when an address is parsed, but passed directly to Listen it asks for a
    // free port.
    platform::Listener l = platform::Listen({"::1", "0"}, &why);
    if (!l.IsOpen()) GTEST_SKIP() << "no IPv6 loopback: " << why;
    platform::Connection c6 = platform::Connect({"::1", std::to_string(l.Port())}, Patience, &why);
    ASSERT_TRUE(c6.IsOpen()) << why;
    platform::Connection s6 = l.Accept(Patience, &why);
    ASSERT_TRUE(s6.IsOpen()) << why;
    ASSERT_TRUE(c6.Send("hello"));
    std::string got;
    EXPECT_EQ(s6.Receive(got, Patience), platform::Connection::Status::Data);
    EXPECT_EQ(got, "hello");
    c6.Close();
    EXPECT_EQ(s6.Receive(got, Patience), platform::Connection::Status::Closed);
    // The closed state lasts: a second receive reports it again and not a timeout.
    EXPECT_EQ(s6.Receive(got, 50), platform::Connection::Status::Closed);
}

}  // namespace
