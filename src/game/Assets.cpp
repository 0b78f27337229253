#include "Assets.h"

#include "GameState.h"
#include "Log.h"
#include "Resources.h"
#include "Window.h"

#include <SDL_image.h>

#include <cstdio>

Mix_Chunk* mSoundNum[SOUND_SLOTS] = {};
bool mAudioAvailable = false;
float mSoundVolume = 0.0f;
float mMusicVolume = 0.0f;

SDL_Texture* tBomb = nullptr;
SDL_Texture* tFlag = nullptr;
SDL_Texture* tCross = nullptr;
TTF_Font* fh = nullptr;
TTF_Font* fhSmall = nullptr;

namespace {

// The smallest size whose digits and letters stay apart at one screen pixel per view pixel.
constexpr int SMALL_FONT_SIZE = 10;

struct Asset {
    const unsigned char* bytes;
    const std::size_t* length;
};

struct SoundAsset {
    int slot;
    Asset asset;
};

// Load order; a failed load is looked for in the same order.
const SoundAsset kEffects[] = {
    {SOUND_CLICK, {sound_click, &sound_click_len}},
    {SOUND_FLAG, {sound_flag, &sound_flag_len}},
    {SOUND_BOMB, {sound_bomb, &sound_bomb_len}},
};

// Set once the music has been asked for in this run, decoded or not: a track that cannot be
// decoded is reported once, not at every key.
bool musicTried = false;

SDL_RWops* OpenAsset(const Asset& asset) {
    return SDL_RWFromConstMem(asset.bytes, static_cast<int>(*asset.length));
}

// Volumes are whole steps of 128, truncated from the float shares: 38 and 25.
int MixerVolume(float share) {
    return static_cast<int>(128 * share);
}

// The loader owns the stream and closes it, also when loading fails.
Mix_Chunk* LoadSound(const Asset& asset) {
    return Mix_LoadWAV_RW(OpenAsset(asset), 1);
}

void ReportUnloadedSound() {
    std::fprintf(stderr, "Unable to load sound: %s\n", SDL_GetError());
    mAudioAvailable = false;
}

void LoadEffects() {
    for (const SoundAsset& sound : kEffects) {
        mSoundNum[sound.slot] = LoadSound(sound.asset);
    }
    for (const SoundAsset& sound : kEffects) {
        if (!mSoundNum[sound.slot]) {
            ReportUnloadedSound();
            return;
        }
    }
    for (const SoundAsset& sound : kEffects) {
        Mix_VolumeChunk(mSoundNum[sound.slot], MixerVolume(mSoundVolume));
    }
}

// False only when the image cannot be decoded; a texture that cannot be made stays null.
bool LoadImage(const Asset& asset, SDL_Texture*& texture) {
    SDL_RWops* stream = OpenAsset(asset);
    if (!stream) {
        return false;
    }
    SDL_Surface* surface = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!surface) {
        return false;
    }
    texture = SDL_CreateTextureFromSurface(globalRenderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        LogMessage(LOG_ERROR, "Invalid texture");
    }
    return true;
}

TTF_Font* OpenEmbeddedFont(int size) {
    SDL_RWops* stream = OpenAsset({font_ttf, &font_ttf_len});
    if (stream) {
        SDL_RWseek(stream, 0, RW_SEEK_SET);
    }
    // The font owns the stream from here on, also when opening fails.
    TTF_Font* font = TTF_OpenFontRW(stream, 1, size);
    if (!font) {
        LogMessage(LOG_ERROR, "Unable to open font: %s", SDL_GetError());
    }
    return font;
}

} // namespace

void StartAudioSubsystem() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        std::fputs("DeviceAudioSdl ERROR: cannot initialize SDL audio subsystem.\n", stderr);
        mUseSound = false;
    }
}

void OpenMixerAndLoadSounds() {
    mMusicVolume = 0.2f;
    mSoundVolume = 0.3f;
    const int audio_rate = 44100;
    const Uint16 audio_format = AUDIO_S16SYS;
    const int audio_channels = 2;
    const int audio_buffers = 2048;
    // Tried even when the audio subsystem failed: the mixer starts it again itself.
    if (Mix_OpenAudio(audio_rate, audio_format, audio_channels, audio_buffers) != 0) {
        std::fprintf(stderr, "Unable to open audio: %s\n", SDL_GetError());
        mAudioAvailable = false;
        return;
    }
    mAudioAvailable = true;
    // Channel 0 belongs to the music; effects get the first free one of the rest.
    Mix_ReserveChannels(1);
    musicTried = false;
    LoadEffects();
}

Mix_Chunk* MusicChunk() {
    const bool mixerOpen = Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
    if (mSoundNum[SOUND_THEME] == nullptr && !musicTried && mixerOpen) {
        musicTried = true;
        Mix_Chunk* theme = LoadSound({sound_theme, &sound_theme_len});
        if (!theme) {
            ReportUnloadedSound();
            return nullptr;
        }
        Mix_VolumeChunk(theme, MixerVolume(mMusicVolume));
        mSoundNum[SOUND_THEME] = theme;
    }
    return mSoundNum[SOUND_THEME];
}

bool LoadImages() {
    return LoadImage({bomb_image, &bomb_image_len}, tBomb) &&
           LoadImage({flag_image, &flag_image_len}, tFlag) &&
           LoadImage({cross_image, &cross_image_len}, tCross);
}

bool OpenFont() {
    if (TTF_Init() < 0) {
        LogMessage(LOG_ERROR, "TTF_Init error: %s", SDL_GetError());
        return false;
    }
    fh = OpenEmbeddedFont(18);
    if (!fh) {
        return false;
    }
    // The face is regular; the engine synthesises the bold look.
    TTF_SetFontStyle(fh, TTF_STYLE_BOLD);
    fhSmall = OpenEmbeddedFont(SMALL_FONT_SIZE);
    return fhSmall != nullptr;
}
