// The dialogs: the name box of F8, the messages in the same box, the
// "Choisissez" list of F7 and F3, and the lines of a statement broken to fit.
#include "game/dialogs.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "display/texts.h"
#include "game/panels.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "savedgames/savedgames.h"

namespace game {

namespace {

constexpr int CopyPut = 0;

// The box of the name dialog and of the messages, over the board.
struct Area {
    int x1, y1, x2, y2;
};
// Wide enough for its text on every screen (the 320-wide one needs more
// than 15w/2).
Area DialogBox(std::string_view text) {
    const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
    const int textEnd = 4 * w + platform::TextWidth(text) + 3;
    return {(7 * w) / 2, 5 * h, std::max((15 * w) / 2, textEnd), 6 * h};
}

}  // namespace

std::vector<std::string> BrokenLines(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> broken;
    for (const std::string& line : lines) {
        std::string current;
        std::size_t start = 0;
        bool any = false;
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(start, end - start);
            start = end + 1;
            if (word.empty()) continue;
            const std::string joined = current.empty() ? word : current + " " + word;
            if (!current.empty() && platform::TextWidth(joined) > width) {
                broken.push_back(current);
                current = word;
            } else {
                current = joined;
            }
            any = true;
        }
        if (any) broken.push_back(current);
        else broken.emplace_back();
    }
    return broken;
}

namespace {

void DrawDialog(const Area& box, std::string_view text) {
    // Cleared to black whatever fill the list or the statement left behind.
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::SetColor(4);
    platform::Bar(box.x1, box.y1, box.x2, box.y2);
    display::DrawFrame(box.x1, box.y1, box.x2, box.y2);
    platform::OutTextXY(4 * display::Layout.CellWidth, 5 * display::Layout.CellHeight + 2, text);
}

// Waits for a key, taken whole, or a tap.
void WaitForAnyKey() { platform::ReadKeyOrClick(); }

}  // namespace

std::string_view WriteFailureMessage(std::string_view reason) {
    return display::Say(reason == savedgames::NotRegularReason ? display::TextId::NotRegularFile
                                                               : display::TextId::WriteFailed);
}

void ShowMessage(std::string_view text) {
    const Area box = DialogBox(text);
    platform::Image under;
    platform::GetImage(box.x1, box.y1, box.x2, box.y2, under);
    DrawDialog(box, text);
    WaitForAnyKey();
    platform::SetColor(15);
    platform::PutImage(box.x1, box.y1, under, CopyPut);
}

bool AskYesNo(std::string_view question) {
    const Area box = DialogBox(question);
    platform::Image under;
    platform::GetImage(box.x1, box.y1, box.x2, box.y2, under);
    DrawDialog(box, question);
    const platform::KeyOrClick answer = platform::ReadKeyOrClick();
    platform::SetColor(15);
    platform::PutImage(box.x1, box.y1, under, CopyPut);
    return !answer.clicked && !answer.extended &&
           (std::toupper(answer.code) == display::Say(display::TextId::YesKey).front() ||
            answer.code == platform::keys::Enter);
}

std::string ReplacePrompt(std::string_view name) {
    return display::Fill(display::TextId::ReplacePrompt, {name});
}

namespace {

// Where the typed name is echoed: inside the box under the prompt when it
// has room for a line of text, else at the console's column 25, row 15.
struct EchoPlace {
    int column, row;
    bool insideBox;
};
EchoPlace NameEchoPlace(const Area& box) {
    const int column = (4 * display::Layout.CellWidth + 7) / 8 + 1;
    const int row = (5 * display::Layout.CellHeight + 12 + 7) / 8 + 1;
    const int x = 8 * (column - 1), y = 8 * (row - 1);
    if (y + 8 < box.y2 && x + 8 * (savedgames::NameLength + 1) < box.x2) return {column, row, true};
    return {25, 15, false};
}

}  // namespace

std::string AskFileName() {
    const Area box = DialogBox(display::Say(display::TextId::NamePrompt));
    platform::Image under;
    platform::GetImage(box.x1, box.y1, box.x2, box.y2, under);
    DrawDialog(box, display::Say(display::TextId::NamePrompt));

    const EchoPlace echo = NameEchoPlace(box);
    const Area echoArea{8 * (echo.column - 1), 8 * (echo.row - 1),
                        8 * (echo.column + savedgames::NameLength) - 1, 8 * echo.row - 1};
    platform::Image underEcho;
    if (!echo.insideBox)
        platform::GetImage(echoArea.x1, echoArea.y1, echoArea.x2, echoArea.y2, underEcho);
    platform::GotoXY(echo.column, echo.row);
    const std::string line = platform::ReadLine(savedgames::NameLength);
    const std::string name(savedgames::KeptName(line));

    platform::SetColor(15);
    if (!echo.insideBox) platform::PutImage(echoArea.x1, echoArea.y1, underEcho, CopyPut);
    platform::PutImage(box.x1, box.y1, under, CopyPut);
    return name;
}

int FileChooser::SelectedEntry() const { return ListTop + ListCursor - 1; }

void FileChooser::Add(std::string shown, std::string name, std::string full) {
    FileList.push_back(std::move(shown));
    FileNames.push_back(std::move(name));
    FullNames.push_back(std::move(full));
    FileCount = static_cast<int>(FileList.size()) - 1;
}

std::string_view FileChooser::Line(int i) const {
    if (FileCount == 0 && i == 1) return Empty;
    return i >= 1 && i <= FileCount ? std::string_view(FileList[static_cast<std::size_t>(i)])
                                    : std::string_view();
}

int ChooserBottom() {
    const int h = display::Layout.CellHeight;
    // The fifth line's bar ends 62 pixels under the box's top.
    return std::max(3 * h, (3 * h) / 2 + ListLines * 10 + 12);
}

namespace {

// Where 27w/2 leaves no room for a name of 8 characters after 12w (the
// 320-wide screen), the files' box is as wide as one needs.
bool FileBoxWidened() {
    const int w = display::Layout.CellWidth;
    return (27 * w) / 2 - 12 * w < 8 * 8;
}

int FileBoxRight() {
    const int w = display::Layout.CellWidth;
    if (!FileBoxWidened()) return (27 * w) / 2;
    return std::min<int>(12 * w + 8 * 8 + 10, display::Layout.ScreenMaxX - 2);
}

}  // namespace

int ChooserRight() {
    const int w = display::Layout.CellWidth;
    // The widened box leaves too little of the panel's lines beside it: the
    // title's strip and the clear after the choice take them to the frame.
    if (FileBoxWidened()) return display::Layout.ScreenMaxX - 2;
    // 14w, where the clear after the choice has always reached.
    const int right = std::max(
        14 * w, 12 * w - 5 + platform::TextWidth(display::Say(display::TextId::ChooserTitle)) - 1);
    return std::min<int>(right, display::Layout.ScreenMaxX - 2);
}

namespace {

// The whole name of the entry highlighted on the message line, when the box
// shows it shortened; the line cleared again when the next one is whole.
void ShowFullName(const FileChooser& chooser, bool& shown) {
    const int entry = chooser.SelectedEntry();
    const std::string_view full =
        entry >= 1 && entry <= chooser.FileCount
            ? std::string_view(chooser.FullNames[static_cast<std::size_t>(entry)])
            : std::string_view();
    if (full.empty() && !shown) return;
    ClearMessageLine(10 * display::Layout.CellWidth);
    shown = !full.empty();
    if (shown)
        platform::OutTextXY(
            0, MessageLine(),
            savedgames::CutToCharacters(full, (10 * display::Layout.CellWidth) / 8));
}

// The line of the list's page (1 to ListLines) at a point inside the box,
// 0 elsewhere.
int LineAt(int x, int y, int left, int right) {
    const int top = (3 * display::Layout.CellHeight) / 2;
    if (x < left - 5 || x > right || y < top + 10) return 0;
    const int line = (y - top) / 10;
    return line <= ListLines ? line : 0;
}

// A tap on a line of the page that holds an entry puts the cursor there.
bool TapOnEntry(FileChooser& chooser, int left, int right) {
    std::int16_t x = 0, y = 0;
    if (!platform::PointerClicked(x, y)) return false;
    const int line = LineAt(x, y, left, right);
    if (line == 0 || chooser.ListTop + line - 1 > chooser.FileCount) return false;
    chooser.ListCursor = line;
    return true;
}

// Up and Down move the cursor on the page, and the page past its ends.
void MoveListCursor(FileChooser& chooser, std::uint8_t key) {
    if (key == platform::keys::Up) {
        if (--chooser.ListCursor == 0) {
            chooser.ListCursor = 1;
            if (--chooser.ListTop == 0) chooser.ListTop = 1;
        }
    } else if (key == platform::keys::Down) {
        int cursor = std::max(1, std::min<int>(chooser.ListCursor + 1, chooser.FileCount));
        if (cursor == ListLines + 1) {
            cursor = ListLines;
            chooser.ListTop =
                std::max(1, std::min(chooser.ListTop + 1, chooser.FileCount - (ListLines - 1)));
        }
        chooser.ListCursor = cursor;
    }
}

// The list's page: its lines, the frame, the entry highlighted and, when
// its name was shortened, the whole name on the message line.
template <typename DrawFrame>
void DrawChooserPage(FileChooser& chooser, int left, int right, const DrawFrame& drawFrame,
                     bool& fullNameShown) {
    using platform::Bar;
    using platform::OutTextXY;
    using platform::SetColor;
    using platform::SetFillPattern;
    const int h = display::Layout.CellHeight;
    // The lines' bars only. A flood fill seeded on each of them would spread
    // over the whole box and wipe the texts drawn before; and where the last
    // bar covers the frame's bottom edge (or, on the smaller screens, lies
    // below the box) it would leak out of the box over the screen. So the
    // frame is drawn again instead and all five entries of the page stay
    // shown.
    for (int i = chooser.ListTop; i <= chooser.ListTop + ListLines - 1; ++i) {
        const int y = (3 * h) / 2 + (i - chooser.ListTop + 1) * 10;
        SetFillPattern(display::SolidPattern, 3);
        SetColor(0);
        Bar(left - 4, y, right - 1, y + 12);
    }
    drawFrame();
    SetColor(0);
    for (int i = chooser.ListTop; i <= chooser.ListTop + ListLines - 1; ++i)
        OutTextXY(left, (3 * h) / 2 + (i - chooser.ListTop + 1) * 10, chooser.Line(i));
    const int y = (3 * h) / 2 + chooser.ListCursor * 10;
    SetColor(2);
    SetFillPattern(display::SolidPattern, 2);
    Bar(left, y, right - 10, y + 6);
    platform::FloodFill(left + 1, y + 6, 2);
    SetColor(15);
    OutTextXY(left, y, chooser.Line(chooser.SelectedEntry()));
    ShowFullName(chooser, fullNameShown);
    display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
    SetColor(display::Drawing.FrameColour);
}

}  // namespace

void ChooseFromList(FileChooser& chooser, std::uint8_t& keyCode) {
    using platform::Bar;
    using platform::OutTextXY;
    using platform::SetColor;
    using platform::SetFillPattern;
    const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
    const int bottom = ChooserBottom();
    // Where the list's box begins: the file list's place, or further left
    // for the wider list of a file's games.
    const int left = chooser.ListLeft > 0 ? chooser.ListLeft : 12 * w;
    const int right = chooser.ListLeft > 0 ? (27 * w) / 2 : FileBoxRight();
    // The frame shows on the box's fill (on the two-colour screens both
    // would be white). Where that colour is the screen's own black, a second
    // frame round it, in the fill's colour, shows the box's edge on the
    // screen: the inner one then stands a pixel inside.
    const int frame = display::VisibleOn(1, 3, display::Layout.GraphMode);
    const int edge = display::VisibleOn(frame, 0, display::Layout.GraphMode);
    const int inset = edge != frame ? 1 : 0;
    const auto drawFrame = [&] {
        if (inset != 0) {
            SetColor(edge);
            platform::Rectangle(left - 5, (3 * h) / 2, right, bottom);
        }
        SetColor(frame);
        platform::Rectangle(left - 5 + inset, (3 * h) / 2 + inset, right - inset, bottom - inset);
    };
    chooser.ChoiceCancelled = false;

    // The title has its lines to itself: the setup panel's texts stand there.
    // Where the box's top comes above the strip's foot (the 200-line
    // screen), the strip takes the panel's line at the box's top down to its
    // foot: no strip of its letters stays.
    const int stripBottom = h + 12 >= (3 * h) / 2 ? std::max(h + 12, (3 * h) / 2 + 7) : h + 12;
    platform::SetFillPattern(display::SolidPattern, 0);
    Bar(left - 5, h, ChooserRight(), stripBottom);
    OutTextXY(left - 5, h + 5, display::Say(display::TextId::ChooserTitle));
    // The inside is filled whole: a flood would stop at the setup texts' pixels
    // of the frame's colour and leave their holes.
    SetFillPattern(display::SolidPattern, 3);
    Bar(left - 4, (3 * h) / 2 + 1, right - 1, bottom - 1);
    drawFrame();

    chooser.ListTop = 1;
    chooser.ListCursor = 1;
    int shown = 0;
    bool chosenByTap = false;
    bool fullNameShown = false;
    for (;;) {
        if (chooser.ListTop + chooser.ListCursor != shown)
            DrawChooserPage(chooser, left, right, drawFrame, fullNameShown);
        shown = chooser.ListTop + chooser.ListCursor;

        // A tap on a line of the page chooses its entry, shown chosen first.
        if (chosenByTap) {
            keyCode = platform::keys::Enter;
        } else if (TapOnEntry(chooser, left, right)) {
            chosenByTap = true;
            continue;
        } else if (platform::KeyPressed()) {
            keyCode = platform::ReadKey();
        }
        const std::uint8_t key = keyCode;
        if (key == platform::keys::Escape || key == platform::keys::Enter) {
            if (fullNameShown) ClearMessageLine(10 * w);
        }
        if (key == platform::keys::Escape) {
            chooser.ChoiceCancelled = true;
            return;
        }
        if (key == platform::keys::Enter) {
            OutTextXY(left, (3 * h) / 2 + chooser.ListCursor * 10,
                      std::string(chooser.Line(chooser.SelectedEntry())) + std::string(8, ' '));
            return;
        }
        if (key != platform::keys::Extended) continue;

        keyCode = platform::ReadKey();
        MoveListCursor(chooser, keyCode);
    }
}

}  // namespace game
