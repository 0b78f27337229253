#pragma once

// The self-test tour: nine key presses through the real event queue; true when passed.
bool RunTestTour();
