// Arbitrary command lines through DeploymentOptions::parse: the arguments are the input split
// at its zero bytes (the first byte chooses whether instrumented options are allowed). The
// parser answers 0 or 2 and never crashes, and a command line it accepts leaves a record the
// game can run with. "--log" is left out: it reopens the standard streams on a file.

#include "DeploymentRuntime.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Aborts rather than using assert, so a broken rule stops the run even in a build with NDEBUG, and
// libFuzzer keeps the input as a crash.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "command-line invariant broken: %s\n", what);
        std::abort();
    }
}

void Quiet(void*, int, SDL_LogPriority, const char*) {}

// Puts a fixed program name first, as in argv[0], then one word per zero byte: the bytes a, 0, 0,
// b give "tessark", "a", "" and "b", so empty arguments occur too.
std::vector<std::string> SplitArguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"tessark"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    // Only a word not closed by a zero byte is still pending here; after a final zero it is
    // already in the list, and pushing again would add an empty argument.
    if (size > 0 && data[size - 1] != 0) {
        words.push_back(word);
    }
    return words;
}

// Starts at 1 to pass over the program name. Only a whole word matches, wherever it stands, even
// where it might be another option's value.
bool Contains(const std::vector<std::string>& words, const char* word) {
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == word) {
            return true;
        }
    }
    return false;
}

void CheckAccepted(const DeploymentOptions& options, const std::vector<std::string>& words,
                   bool instrument) {
    Require(options.speed >= 0.1 && options.speed <= 100.0, "speed from 0.1 to 100");
    Require(options.speed == 1.0 || options.testmode, "another speed only in test mode");
    Require(!(options.testmode && options.smoke), "never test mode and smoke test together");
    Require(instrument || (!options.windowed && !options.smoke),
            "instrumented options only when allowed");
    Require(options.testmode == Contains(words, "--testmode"), "test mode only when asked for");
    // Holds one way only: the option may be present with a speed of 1.
    Require(options.speed == 1.0 || Contains(words, "--demo-speed"),
            "another speed only when asked for");
    Require(options.scale >= 0 && options.scale <= 4, "scale from 1 to 4, or 0 for the display's");
    Require(options.scale == 0 || Contains(words, "--scale"), "a scale only when asked for");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_LogSetOutputFunction(Quiet, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool instrument = size > 0 && (data[0] & 1) != 0;
    std::vector<std::string> words =
        size > 0 ? SplitArguments(data + 1, size - 1) : std::vector<std::string>{"tessark"};
    // Returning -1 tells libFuzzer to keep this input out of the corpus.
    if (Contains(words, "--log")) {
        return -1;
    }
    std::vector<char*> argv;
    // By reference, because argv points into the strings of words itself; words must not change
    // until parse is done.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // Ends argv with a null pointer as main's does; the count passed on leaves it out.
    argv.push_back(nullptr);

    // The record is global and outlives a run, so options from the previous input would otherwise
    // show up in this one's checks.
    deploymentOptions = DeploymentOptions{};
    const int result =
        deploymentOptions.parse(static_cast<int>(words.size()), argv.data(), instrument);
    Require(result == 0 || result == 2, "parse answers 0 or 2");
    if (result == 0) {
        CheckAccepted(deploymentOptions, words, instrument);
    }
    return 0;
}
