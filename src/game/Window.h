#pragma once

struct SDL_Window;
struct SDL_Renderer;

// The one window and its renderer: created by Init, released by End.
extern SDL_Window* globalWindow;
extern SDL_Renderer* globalRenderer;
