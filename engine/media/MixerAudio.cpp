#include "engine/media/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/media/AssetFile.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/EffectDecoder.h"
#include "engine/media/MissingAssets.h"

namespace engine {

// A cached effect: its chunk once decoded (null for a bad file), or its decoder while it decodes.
struct MixerAudio::Effect {
    std::string file;
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> samples;  // the chunk's, when decoded here
    std::unique_ptr<EffectDecoder> decoder;
    bool wanted = false;  // asked for while decoding: plays once whole
};

namespace {
// A file that passed checkSoundFile and still could not be opened or decoded.
void reportBadSound(const std::string& file, const char* what, const std::string& why) {
    if (MissingAssets::instance().report("sound", file)) log("cannot %s sound %s: %s", what, file.c_str(), why.c_str());
}
void reportBadSound(const std::string& file, const char* what) { reportBadSound(file, what, Mix_GetError()); }

// The samples' limit in the format the device was opened with.
uint64_t effectLimit(const PcmFormat& f) {
    constexpr uint64_t kLimitFrames = kMaxEffectDecodedBytes / 4;  // at 44100 frames a second
    return kLimitFrames * uint64_t(f.rate) / 44100 * uint64_t(f.channels) * (SDL_AUDIO_BITSIZE(f.format) / 8);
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
    for (auto& [name, e] : effects_)
        if (e->chunk) Mix_FreeChunk(e->chunk);  // before its samples
    effects_.clear();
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

MixerAudio::Effect& MixerAudio::effect(const std::string& file) {
    const std::string path = assetPath(file);
    auto it = effects_.find(path);
    if (it != effects_.end()) return *it->second;
    // Failures are kept too: a bad file is tried once.
    Effect& e = *effects_.emplace(path, std::make_unique<Effect>()).first->second;
    e.file = file;
    if (!checkSoundFile(file, SoundUse::Effect)) return e;
    SoundInfo info;
    const int fd = openRegularFile(path);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !readSoundHeader(fd, uint64_t(st.st_size), info).empty()) {
        if (fd >= 0) ::close(fd);
        reportBadSound(file, "open", "it changed since it was checked");
        return e;
    }
    if (!EffectDecoder::decodes(info)) {
        // WAV: the loader reads the one data chunk the check has measured.
        ::close(fd);
        SDL_RWops* rw = openAssetReader(path);
        e.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!e.chunk) reportBadSound(file, rw ? "decode" : "open");
        return e;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const PcmFormat out{rate, format, channels};
    std::string error;
    e.decoder = EffectDecoder::open(fd, info, out, effectLimit(out), error);
    if (!e.decoder) {
        reportBadSound(file, "decode", error);
        return e;
    }
    if (e.decoder->step(kFirstDecodeBytes) != EffectDecoder::State::Decoding) finishDecoding(file, e);
    return e;
}

void MixerAudio::finishDecoding(const std::string& file, Effect& e) {
    std::unique_ptr<EffectDecoder> d = std::move(e.decoder);
    switch (d->state()) {
    case EffectDecoder::State::Done:
        e.samples = std::move(d->samples());
        if (e.samples.empty()) {
            reportBadSound(file, "decode", "it holds no sound");
            break;
        }
        e.chunk = Mix_QuickLoad_RAW(e.samples.data(), Uint32(e.samples.size()));
        if (!e.chunk) reportBadSound(file, "decode");
        break;
    case EffectDecoder::State::OverLimit:
        if (MissingAssets::instance().report("sound", file))
            log("refused sound %s: over %llu MiB decoded", file.c_str(),
                (unsigned long long)(kMaxEffectDecodedBytes >> 20));
        break;
    case EffectDecoder::State::Failed: reportBadSound(file, "decode", d->error()); break;
    case EffectDecoder::State::Decoding: e.decoder = std::move(d); return;
    }
    if (!e.chunk) std::vector<uint8_t>().swap(e.samples);
}

void MixerAudio::frameStep() {
    // One effect a frame goes on decoding, a bounded piece of it.
    for (auto& [path, e] : effects_) {
        if (!e->decoder) continue;
        if (e->decoder->step(kFrameDecodeBytes) == EffectDecoder::State::Decoding) return;
        finishDecoding(e->file, *e);
        if (e->chunk && e->wanted) Mix_PlayChannel(-1, e->chunk, 0);
        e->wanted = false;
        return;
    }
}

size_t MixerAudio::decodingEffects() const {
    size_t n = 0;
    for (const auto& [path, e] : effects_) n += e->decoder != nullptr;
    return n;
}

void MixerAudio::playEffect(const std::string& file) {
    Effect& e = effect(file);
    if (e.decoder) e.wanted = true;
    // All channels busy: the effect is dropped rather than cutting another one off.
    if (e.chunk) Mix_PlayChannel(-1, e.chunk, 0);
}

void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (auto& [path, e] : effects_) e->wanted = false;
}

}  // namespace engine
