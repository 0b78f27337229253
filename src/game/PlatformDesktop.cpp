#include "Platform.h"

// The desktop's file system and window need no help: a renamed file is on disk, and a
// presented frame is on the screen.

void PersistSettingsFolder() {}

void ShowPresentedFrame() {}
