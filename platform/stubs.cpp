// Placeholder until the platform layer lands: no screen, no input.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/pointer.h"

namespace platform {

namespace {
Framebuffer screen;
std::vector<TextEvent> log;
}  // namespace

bool SelectAdapter(std::string_view) { return true; }
void InitGraph(int& driver, int& mode, const char*) { driver = VGA; mode = 2; }
void DetectGraph(int& driver, int& mode) { driver = VGA; mode = 2; }
int GraphResult() { return GrNotDetected; }
std::string GraphErrorText() { return "no graphics in this build"; }
int GetMaxX() { return 639; }
int GetMaxY() { return 479; }
void SetGraphMode(int) {}
void CloseGraph() {}
void SetColor(int) {}
int GetColor() { return 0; }
void SetLineStyle(int, unsigned, int) {}
void SetFillPattern(const FillPattern&, int) {}
void PutPixel(int, int, int) {}
int GetPixel(int, int) { return 0; }
void Bar(int, int, int, int) {}
void Rectangle(int, int, int, int) {}
void Circle(int, int, int) {}
void Ellipse(int, int, int, int, int, int) {}
void FloodFill(int, int, int) {}
void OutTextXY(int, int, std::string_view) {}
unsigned ImageSize(int, int, int, int) { return 0; }
void GetImage(int, int, int, int, Image&) {}
void PutImage(int, int, const Image&, int) {}
const Framebuffer& Screen() { return screen; }
bool WritePng(const std::string&, std::string*) { return false; }
const std::vector<TextEvent>& TextLog() { return log; }
void ClearTextLog() {}

bool KeyPressed() { return false; }
std::uint8_t ReadKey() { throw ScriptEnded(); }
void FlushKeys() {}
void Delay(int) {}
void ClrScr() {}
void TextColor(int) {}
void GotoXY(int, int) {}
std::string ReadLine(int) { return {}; }
std::string SaveScreenshot() { return {}; }

void PointerShow() {}
void PointerHide() {}
void PointerRead(std::int16_t&, std::int16_t&, std::int16_t& buttons) { buttons = 0; }
void PointerMoveTo(std::int16_t, std::int16_t) {}
void PointerSetRange(std::int16_t, std::int16_t) {}

ClockTime GetTime() { return {12, 0, 0, 0}; }
void Randomize(std::uint32_t) {}
std::uint32_t Random(std::uint32_t) { return 0; }
double RandomReal() { return 0.0; }
std::vector<std::string> FindFiles(std::string_view) { return {}; }

void UseBackend(Backend) {}
Backend CurrentBackend() { return Backend::Headless; }
void PumpEvents() {}

namespace headless {
void PushKey(std::uint8_t) {}
void PushExtendedKey(std::uint8_t) {}
void PushText(std::string_view) {}
void PushClick(int, int, int, bool) {}
void PushWait(int) {}
void PushScreenshot(const std::string&) {}
bool LoadScript(std::string_view, std::string*) { return true; }
void SetClock(int, int, int) {}
void FreezeClock(bool) {}
void AdvanceClock(int) {}
void Reset() {}
}  // namespace headless

}  // namespace platform
