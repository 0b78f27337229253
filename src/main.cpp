#include <SDL.h>

#include <cstdlib>

// On Linux SDL does not wrap the entry point; forward the arguments, already UTF-8.
// The status goes through exit rather than return: in the browser, a main that has slept
// (Asyncify) returns into nothing, and only exit reports the status to the page.
int main(int argc, char* argv[]) {
    std::exit(SDL_main(argc, argv));
}
