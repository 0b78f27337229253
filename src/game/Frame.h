#pragma once

// One frame: drains and dispatches every pending event, then draws and presents the scene;
// true when the loop should end.
bool LoopFrame();

// True while nothing on the screen can change before the next event: the paused cover stands,
// or the window or page is hidden.
bool WaitsForEvents();

// Frames every 50 ms until a quit request; while WaitsForEvents, one frame per event.
int Loop();
