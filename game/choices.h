// The choices a new game's set-up starts from (level, who starts, mode,
// numbering, orientation): those the last game came to, kept across runs in
// a small settings file in the game's folder.
#pragma once

#include <string>
#include <string_view>

#include "game/session.h"

namespace game {

constexpr std::string_view ChoicesFileName = "orvande.ini";

// The file's text, read leniently: lines "key = value" in any case, blanks
// around either; comments (# or ;), a [section] line, unknown keys and
// values that mean nothing are passed over, and what is not given keeps the
// seed's default.
SetupChoices ParseChoices(std::string_view text);
std::string ChoicesText(const SetupChoices& choices);
// The file, or the defaults when there is none (or none that reads).
SetupChoices ReadChoices(const std::string& path);

// What the match has come to, its level being the engine's.
SetupChoices ChoicesOf(Session& session);
// A new match and its engine set as if these had been chosen on the setup
// screen.
void ApplyChoices(Session& session, const SetupChoices& choices);
// A game is over, or the program ends: what it came to is what the next set-up
// starts from, written to the choices file (atomically) when it changed.
void KeepChoices(Session& session);

}  // namespace game
