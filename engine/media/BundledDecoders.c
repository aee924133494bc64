/* dr_mp3 and stb_vorbis as SDL_mixer's source carries them (the folder
 * GAME_SOUND_DECODER_SOURCES names), every function of theirs static. */
#include "engine/media/BundledDecoders.h"

#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

/* Only a few of their functions are called. */
#pragma GCC diagnostic ignored "-Wunused-function"

#define DR_MP3_IMPLEMENTATION
#define DR_MP3_NO_STDIO
#define DRMP3_API static
#define DRMP3_PRIVATE static
#include "dr_libs/dr_mp3.h"

/* stb_vorbis declares its functions extern and has no switch to make them
 * static; its own headers are included above, so this reaches only its. */
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define extern static
#include "stb_vorbis/stb_vorbis.h"
#undef extern

/* The decoder gets this struct's address as its callback data, so the struct must stay in place
   from open to close. */
struct engine_mp3 {
    drmp3 mp3;
    engine_read_fn read;
    engine_seek_fn seek;
    void* user;
};

static size_t mp3Read(void* d, void* buf, size_t bytes) {
    engine_mp3* m = (engine_mp3*)d;
    return m->read(m->user, buf, bytes);
}

/* Both origins reduce to one flag: 1 for an offset from the start, 0 for one from the current
   position. */
static drmp3_bool32 mp3Seek(void* d, int offset, drmp3_seek_origin origin) {
    engine_mp3* m = (engine_mp3*)d;
    return m->seek(m->user, offset, origin == drmp3_seek_origin_start) ? DRMP3_TRUE : DRMP3_FALSE;
}

engine_mp3* engine_mp3_open(engine_read_fn read, engine_seek_fn seek, void* user) {
    engine_mp3* d = (engine_mp3*)malloc(sizeof *d);
    if (!d) return NULL;
    /* The callbacks are filled in before drmp3_init, because it already reads through them to find
       the first frame. */
    d->read = read;
    d->seek = seek;
    d->user = user;
    if (!drmp3_init(&d->mp3, mp3Read, mp3Seek, d, NULL)) {
        free(d);
        return NULL;
    }
    return d;
}

int engine_mp3_rate(const engine_mp3* d) { return (int)d->mp3.sampleRate; }
int engine_mp3_channels(const engine_mp3* d) { return (int)d->mp3.channels; }

/* A frame is one sample for each channel, so `out` needs room for frames * channels values: 1024
   stereo frames take 2048. */
size_t engine_mp3_read(engine_mp3* d, int16_t* out, size_t frames) {
    return (size_t)drmp3_read_pcm_frames_s16(&d->mp3, frames, out);
}

void engine_mp3_close(engine_mp3* d) {
    if (!d) return;
    /* The decoder's state lives inside the struct, so it is shut down before the struct is freed. */
    drmp3_uninit(&d->mp3);
    free(d);
}

/* The stream's info is copied once at open, and the rate and channel getters answer from that
   copy. */
struct engine_vorbis {
    stb_vorbis* v;
    stb_vorbis_info info;
};

engine_vorbis* engine_vorbis_open(const unsigned char* data, int size, int* error) {
    engine_vorbis* d = (engine_vorbis*)malloc(sizeof *d);
    if (!d) return NULL;
    d->v = stb_vorbis_open_memory(data, size, error, NULL);
    if (!d->v) {
        free(d);
        return NULL;
    }
    d->info = stb_vorbis_get_info(d->v);
    return d;
}

int engine_vorbis_rate(engine_vorbis* d) { return (int)d->info.sample_rate; }
int engine_vorbis_channels(engine_vorbis* d) { return d->info.channels; }

int engine_vorbis_read(engine_vorbis* d, int16_t* out, int frames) {
    /* stb_vorbis wants the room in 16-bit values, not frames, yet returns frames: 512 stereo
       frames are passed as 1024, and a full read returns 512. */
    return stb_vorbis_get_samples_short_interleaved(d->v, d->info.channels, out, frames * d->info.channels);
}

void engine_vorbis_close(engine_vorbis* d) {
    if (!d) return;
    /* The stream was allocated separately by stb_vorbis, so it is closed on its own before the
       struct goes. */
    stb_vorbis_close(d->v);
    free(d);
}
