#include <SDL.h>

// On Linux SDL does not wrap the entry point; forward the arguments, already UTF-8.
int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
