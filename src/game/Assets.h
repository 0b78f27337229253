#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

enum { SOUND_CLICK = 0, SOUND_BOMB = 1, SOUND_FLAG = 2, SOUND_THEME = 3 };
constexpr int SOUND_SLOTS = 10;

extern Mix_Chunk* mSoundNum[SOUND_SLOTS];
extern bool mAudioAvailable;
extern float mSoundVolume;
extern float mMusicVolume;

extern SDL_Texture* tBomb;
extern SDL_Texture* tFlag;
extern SDL_Texture* tCross;
extern TTF_Font* fh;
extern TTF_Font* fhSmall; // the records view's text

// Start-up steps; each reports its failures the way the shell expects.
void StartAudioSubsystem();    // may switch sound off
void OpenMixerAndLoadSounds(); // the three effects; may mark audio unavailable
bool LoadImages();             // false when an embedded image cannot be decoded
bool OpenFont();               // false when the font engine or the font fails

// The music's chunk, decoded the first time it is asked for rather than at start-up: the track
// is by far the largest sound and most runs never play it. Null while the mixer is closed or
// when the track cannot be decoded, which is reported once per run, as an effect that fails to
// load at start-up is.
Mix_Chunk* MusicChunk();
