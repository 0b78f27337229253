/*
 * Defines the shared window and renderer pointers, null until they are assigned.
 */
#include "Window.h"

SDL_Window* globalWindow = nullptr;
SDL_Renderer* globalRenderer = nullptr;
