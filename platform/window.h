// Where the framebuffer lands in the window, and window pixels back to
// framebuffer pixels: pure, so that scaling and letterboxing can be tested.
#pragma once

namespace platform {

struct Letterbox {
    int x = 0, y = 0, w = 1, h = 1;  // in the window's drawable pixels
};

// The picture as large as it fits, its proportions kept, centred: at the
// largest whole scale when that fills at least WholeScaleShare of the
// largest that fits (every pixel drawn the same), else at the largest scale
// that fits, each pixel repeated one way or another (sharp all the same).
// The page scales by the same rule.
constexpr double WholeScaleShare = 0.8;
Letterbox FitFrame(int drawableW, int drawableH, int frameW, int frameH);

// The size a window opens at on a desktop whose usable area is this: its
// picture as FitFrame makes it there, the room of a title bar left.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize InitialWindowSize(int usableW, int usableH, int frameW, int frameH);

// A point of the window (in window units, which a high-density screen may
// count coarser than drawable pixels) to framebuffer pixels; points on the
// borders fall outside 0..frame - 1.
void WindowToFrame(int wx, int wy, int windowW, int windowH, int drawableW, int drawableH,
                   int frameW, int frameH, int& fx, int& fy);

}  // namespace platform
