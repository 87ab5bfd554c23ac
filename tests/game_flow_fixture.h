// The tests of the game flow: a headless screen of the VGA layout with the
// square images made, a frozen clock and scripted keys.
#pragma once

#include "tests/headless_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/layout.h"
#include "game/main_loop.h"
#include "display/display.h"
#include "engine/settings.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/moves.h"

// The tests of the game flow use the screen as it is.
using GameFlowTest = HeadlessScreenTest;
