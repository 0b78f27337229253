#pragma once

int Init();
// Also runs after a failed Init, so every step tolerates what was never created.
int End();
