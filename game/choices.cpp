/*
 * Carries the set-up choices between a small text file, a SetupChoices value and a session's match
 * and engine. ParseChoices accepts the words ChoicesText writes, so a file written for levels 0 to
 * 9 reads back as the same choices. ApplyChoices puts a value into the session; KeepChoices takes
 * it out again through ChoicesOf and writes the file only when it differs from session.Choices.
 */
#include "game/choices.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/engine.h"
#include "engine/settings.h"
#include "savedgames/savedgames.h"

namespace game {

namespace {

constexpr std::size_t MaxChoicesFile = 4096;

std::string_view Trimmed(std::string_view text) {
    // The cast is needed: std::isspace is undefined for a negative char, which a byte above 127 is
    // where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A value of two words, the first the setting's, or none.
void ReadWord(const std::string& value, std::string_view yes, std::string_view no, bool& setting) {
    // A word that is neither leaves the setting alone, so the default or an earlier line's value
    // stands.
    if (value == yes) setting = true;
    if (value == no) setting = false;
}

}  // namespace

// A key given twice takes its last meaningful value, since each line writes over the same c.
SetupChoices ParseChoices(std::string_view text) {
    SetupChoices c;
    while (!text.empty()) {
        // The last line may have no line end: npos then becomes the text's size. A CR LF pair ends
        // two lines, the second empty and skipped.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        const std::string value = Lower(Trimmed(line.substr(equals + 1)));
        if (key == "level") {
            // One digit exactly: "10" or "-1" leaves the level as it was.
            if (value.size() == 1 && value[0] >= '0' && value[0] <= '9') c.level = value[0] - '0';
        } else if (key == "starts") {
            ReadWord(value, "computer", "person", c.computerStarts);
        } else if (key == "mode") {
            ReadWord(value, "game", "problem", c.gameMode);
        } else if (key == "numbers") {
            ReadWord(value, "inverted", "plain", c.numbersInverted);
        } else if (key == "computer") {
            ReadWord(value, "bottom", "top", c.computerAtBottom);
        }
    }
    return c;
}

std::string ChoicesText(const SetupChoices& c) {
    return std::string("# Orvande: what the setup screen of a new game starts from.\n") +
           "level = " + std::to_string(c.level) + "\n" +
           "starts = " + (c.computerStarts ? "computer" : "person") + "\n" +
           "mode = " + (c.gameMode ? "game" : "problem") + "\n" +
           "numbers = " + (c.numbersInverted ? "inverted" : "plain") + "\n" +
           "computer = " + (c.computerAtBottom ? "bottom" : "top") + "\n";
}

SetupChoices ReadChoices(const std::string& path) {
    std::string text;
    if (!savedgames::ReadFileUpTo(path, MaxChoicesFile, text)) return {};
    // Caps what is parsed, whatever length the read left in text.
    return ParseChoices(text.substr(0, MaxChoicesFile));
}

SetupChoices ChoicesOf(Session& session) {
    const GameSettings& s = session.match.Settings;
    SetupChoices c;
    // Held to 0 to 9, the single digit ParseChoices can read back.
    c.level = std::clamp(engine::LevelOf(session.engine.Settings()), 0, engine::LastModernLevel);
    c.computerStarts = s.ComputerStarts != 0;
    c.gameMode = s.GameMode != 0;
    c.numbersInverted = s.NumbersInverted != 0;
    c.computerAtBottom = s.ComputerAtBottom != 0;
    return c;
}

// Leaves session.Choices untouched: KeepChoices still compares with the choices last kept there.
void ApplyChoices(Session& session, const SetupChoices& c) {
    GameSettings& s = session.match.Settings;
    s.ComputerStarts = c.computerStarts ? 1 : 0;
    s.GameMode = c.gameMode ? 1 : 0;
    s.NumbersInverted = c.numbersInverted ? 1 : 0;
    s.ComputerAtBottom = c.computerAtBottom ? 1 : 0;
    // As the level's key does on the setup screen, whose every key then sets
    // the depth's parameters from them.
    engine::ChooseLevel(session.engine.Settings(), std::clamp(c.level, 0, engine::LastModernLevel));
}

void KeepChoices(Session& session) {
    const SetupChoices now = ChoicesOf(session);
    if (now == session.Choices) return;
    // Set before the write, so the session holds the new choices even with no file name or a
    // failed write.
    session.Choices = now;
    // A settings file that cannot be written changes nothing of the game.
    if (!session.options.ChoicesFile.empty())
        savedgames::WriteFileAtomically(session.options.ChoicesFile, ChoicesText(now));
}

}  // namespace game
