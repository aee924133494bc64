#include "engine/media/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/media/AssetFile.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/MissingAssets.h"

namespace engine {

namespace {
// A file that passed checkSoundFile and still could not be opened or decoded.
void reportBadSound(const std::string& file, const char* what) {
    if (MissingAssets::instance().report("sound", file))
        log("cannot %s sound %s: %s", what, file.c_str(), Mix_GetError());
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no audio: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<MixerAudio>(new MixerAudio);
}

MixerAudio::~MixerAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    for (auto& [name, chunk] : effects_)
        if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
    stopMusic();
    if (!checkSoundFile(file, SoundUse::Music)) return;
    SDL_RWops* rw = openAssetReader(assetPath(file));
    if (!rw) {
        reportBadSound(file, "open");
        return;
    }
    // Detected from the data; the reader stays open as long as the music lives.
    Mix_Music* m = Mix_LoadMUS_RW(rw, 1);
    if (!m) {
        reportBadSound(file, "decode");
        return;
    }
    music_ = m;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log("cannot play music %s: %s", file.c_str(), Mix_GetError());
}

void MixerAudio::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
}

bool MixerAudio::isMusicPlaying() const { return music_ && Mix_PlayingMusic() != 0; }

void* MixerAudio::effect(const std::string& file) {
    std::string path = assetPath(file);
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    // Failures are kept too: a bad file is tried once.
    Mix_Chunk* chunk = nullptr;
    if (checkSoundFile(file, SoundUse::Effect)) {
        SDL_RWops* rw = openAssetReader(path);
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) reportBadSound(file, rw ? "decode" : "open");
    }
    effects_.emplace(path, chunk);
    return chunk;
}

void MixerAudio::playEffect(const std::string& file) {
    auto* chunk = static_cast<Mix_Chunk*>(effect(file));
    if (!chunk) return;
    // All channels busy: the effect is dropped rather than cutting another one off.
    Mix_PlayChannel(-1, chunk, 0);
}

void MixerAudio::stopAllEffects() { Mix_HaltChannel(-1); }

}  // namespace engine
