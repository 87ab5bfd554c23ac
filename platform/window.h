// Where the framebuffer lands in the window, and window pixels back to
// framebuffer pixels: pure, so that scaling and letterboxing can be tested.
#pragma once

namespace platform {

struct Letterbox {
    int x = 0, y = 0, w = 1, h = 1;  // in the window's drawable pixels
};

// The largest whole scale that fits, centred; a window smaller than the
// framebuffer shrinks it, still keeping the aspect.
Letterbox FitFrame(int drawableW, int drawableH, int frameW, int frameH);

// A point of the window (in window units, which a high-density screen may
// count coarser than drawable pixels) to framebuffer pixels; points on the
// borders fall outside 0..frame - 1.
void WindowToFrame(int wx, int wy, int windowW, int windowH, int drawableW, int drawableH,
                   int frameW, int frameH, int& fx, int& fy);

}  // namespace platform
