// The messages of the DamExchange Protocol (version 1), without I/O: each is
// a string of ASCII fields of fixed width behind a one-letter header, sent
// with a NUL byte after it. Decoding checks every field's width and digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/position.h"

namespace game {

// Messages are 1 to 127 characters, NUL not counted.
constexpr std::size_t DxpMaxMessage = 127;
constexpr int DxpVersion = 1;
constexpr int DxpNameWidth = 32;

// The follower's answer to a game request.
enum class DxpAcceptance : char {
    Accepted = '0',
    WrongVersion = '1',  // the request's protocol version is not known
    NotThisGame = '2',   // this game is refused, another may be accepted
    NoGames = '3',       // no game at all
};

struct DxpGameRequest {  // 'R'
    int version = DxpVersion;
    std::string initiatorName;
    bool followerWhite = false;  // 'W', else 'Z'
    int minutes = 0;             // thinking time of each side for the game
    int moves = 0;               // moves of the game; 0: no limit
    // Nullopt: the opening, White to move ('A'); else the position ('B').
    std::optional<rules::Position> start;
};

struct DxpGameAccept {  // 'A'
    std::string followerName;
    char code = '0';
};

struct DxpMove {  // 'M'
    int seconds = 0;
    int from = 0, to = 0;
    std::vector<int> taken;  // any order
};

struct DxpGameEnd {  // 'E'
    // '0' no reason given, '1' the sender gives up, '2' a draw, '3' the
    // sender wins.
    char reason = '0';
    // '0' another game may follow, '1' the sender stops altogether.
    char stop = '0';
};

struct DxpChat {  // 'C'
    std::string text;
};

struct DxpBackRequest {  // 'B'
    int moveNumber = 1;  // 1 to 999
    bool whiteToMove = true;
};

struct DxpBackAccept {  // 'K'
    char code = '0';    // '0' accepted, '1' not supported, '2' refused
};

struct DxpMessage {
    char kind = 0;  // the header letter
    DxpGameRequest request;
    DxpGameAccept accept;
    DxpMove move;
    DxpGameEnd end;
    DxpChat chat;
    DxpBackRequest back;
    DxpBackAccept backAccept;
};

// The message's text, without its NUL. Names are cut or filled with blanks
// to their width, numbers given leading zeroes, a chat cut to fit.
std::string EncodeDxp(const DxpMessage& message);
// Nullopt with the reason when the text is no well-formed message: an
// unknown header, a field of the wrong width, letters or digits out of
// place, or text left over.
std::optional<DxpMessage> DecodeDxp(std::string_view text, std::string* error);

// A move for the message from the rules' move, and the legal move of a
// position a message names (nullopt when none fits; squares taken in any
// order, and none given fits a capture that the origin and final square
// name alone).
DxpMove DxpMoveOf(const rules::Move& move, int seconds);
std::optional<rules::Move> LegalDxpMove(const DxpMove& move, const rules::Position& position);

// Takes the complete messages (each ended by a NUL) off the front of
// `buffer`, leaving a partial one there. A run of more than DxpMaxMessage
// characters without a NUL is taken as one message too long, which then
// fails to decode.
std::vector<std::string> TakeDxpMessages(std::string& buffer);

}  // namespace game
