#pragma once

// One frame: drains and dispatches every pending event, then draws and presents the scene;
// true when the loop should end.
bool LoopFrame();

// Frames every 50 ms until a quit request.
int Loop();
