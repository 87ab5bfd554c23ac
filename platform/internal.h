// What the files of the platform layer share among themselves: the adapter,
// the writable framebuffer, the font, the key queue, the backends' hooks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"

namespace platform::detail {

struct Adapter {
    const char* name;
    int driver;
    int mode;  // the mode detection reports
    int width, height;
    int colours;  // 2, 4 or 16
};

// The adapter chosen by SelectAdapter or ORVANDE_ADAPTER; VGA otherwise.
// Null when ORVANDE_ADAPTER names no adapter and SelectAdapter was not called.
const Adapter* ChosenAdapter();
const Adapter* FindAdapter(std::string_view name);

// The framebuffer, writable; every change bumps its generation so that the
// window knows when to present it again.
Framebuffer& Frame();
void FrameChanged();
std::uint64_t FrameGeneration();
bool GraphicsOpen();
// Sizes the framebuffer for the adapter, cleared, drawing state at defaults.
void OpenFrame(const Adapter& adapter);
void CloseFrame();
int ColourMask();  // colours - 1

// The input queue shared by the backends: keys, and the window's clicks
// among them in the order given. A key is taken only from the head; a click
// at the head holds the keys behind it until the pointer is read (or, for a
// program that reads only keys, until a second poll of the keys drops it).
void QueueKey(std::uint8_t code);
bool QueueClick(int x, int y, int buttons);  // false when the queue is full
bool KeyWaiting();                           // a key at the head
std::uint8_t TakeKey();
// The click at the head, taken; false when the head is not a click.
bool TakeClick(int& x, int& y, int& buttons);
void ClearKeys();

// The buttons of a pointer whose presses go into the input queue (the
// window's, the page's): a press is queued where it was made, so that one
// shorter than the program's polling is still seen, after the keys before
// it; a button held counts as held only once its press has been read, and
// not while a later press of it still waits.
class QueuedButtons {
  public:
    void Press(int bit, int x, int y);
    void Release(int bit);
    // Focus lost: nothing is held any more.
    void LetGo();
    // The input is flushed: buttons held now count again when pressed again.
    void Forget();
    // The click at the head of the queue, where it was pressed, with the
    // buttons held; returns its button's bit. With none at the head (0),
    // the buttons held.
    int Read(int& x, int& y, int& buttons);

  private:
    static int Index(int bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }
    int held = 0, delivered = 0;
    std::array<int, 3> pending{};
};

// The window backend.
bool WindowOpen(std::string* error);
void WindowClose();
bool WindowIsOpen();
void WindowPump();  // events, and a present when the frame changed
// Sleeps in the system until an input event comes (true) or the milliseconds
// have passed (false; below 0, no bound); handles the events, and presents a
// frame drawn before or while it sleeps.
bool WindowWait(int milliseconds);
// The bit of the button whose press the read took, 0 for none.
int WindowPointer(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
// The open window to full screen or back (SetFullScreen).
void WindowFullScreen(bool on);
void WindowShowCursor(bool shown);
// The input is flushed: buttons held now are not reported until pressed again.
void WindowForgetButtons();

// The browser backend: the canvas of the page, its keys and pointer. A build
// for the native desktop has none: BrowserOpen fails there.
bool BrowserOpen(std::string* error);
bool BrowserIsOpen();
// The program has ended: the page says so.
void BrowserClose();
// Events, and a present when the frame changed; with mayYield, the page gets
// its turn when the program has kept it for long.
void BrowserPump(bool mayYield = false);
// Gives control back to the page for at most this long, or until an input;
// forInput: the program waits for a key or a click (not a delay, nor the
// search's turn to the page).
void BrowserWait(int milliseconds, bool forInput = false);
// The bit of the button whose press the read took, 0 for none.
int BrowserPointer(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
// The input is flushed: buttons held now count again when pressed again.
void BrowserForgetButtons();
void BrowserShowCursor(bool shown);
// A line is being typed (ReadLine): the page may offer a text field for it.
void BrowserLineInput(bool reading);
// The page asks before it is left while a game is in progress.
void BrowserGameInProgress(bool inProgress);

// The pointer's position and buttons as a backend reports them; clamped to
// the range when read.
void SetPointerState(int x, int y, int buttons);
// No pointer range, hidden, at (0, 0), no button.
void ResetPointer();

// The headless backend: a step of the script while the program waits.
// Returns true when a key has been queued; throws ScriptEnded when the
// script is exhausted (after a grace of idle polls when polling).
bool HeadlessIdle(bool blocking);
// A key is queued, or the script's next item is keys: what a poll would find
// without letting any time pass.
bool HeadlessKeyDue();
void HeadlessDelay(int milliseconds);
// The program has read the pointer with these buttons down; true when the
// read is the first to see the script's present click.
bool HeadlessPointerRead(int buttons);
// The input is flushed: a click already handed out is let go.
void HeadlessForgetClick();
ClockTime HeadlessTime();

// From now to the next whole second of GetTime's clock (the system's, or
// ORVANDE_CLOCK's), in milliseconds, 1 to 1000.
int MillisecondsToNextSecond();

}  // namespace platform::detail
