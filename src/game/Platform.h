#pragma once

// What the desktop and the browser do differently. CMake builds one unit per platform
// (PlatformDesktop.cpp or PlatformWeb.cpp); the rest of the game calls only these.

// After the settings file has been written: in the browser the file lives in memory until it
// is copied to the browser's storage, so a reload would otherwise lose it.
void PersistSettingsFolder();

// After a frame has been presented in the middle of handling an event: in the browser nothing
// reaches the screen until the program hands control back, so this waits for one repaint.
void ShowPresentedFrame();
