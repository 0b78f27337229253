/*
 * Declares the call that rebuilds the window title from the current state.
 */
#pragma once

void UpdateWindowTitle();
