#pragma once
/* dr_mp3 and stb_vorbis, from SDL_mixer's source, behind names of this
 * engine's own: BundledDecoders.c compiles them with every one of their
 * functions static, so that they never meet the copies a static SDL_mixer
 * links in. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads up to `bytes` of the file into `buf`: the count, 0 at its end or on an error. */
typedef size_t (*engine_read_fn)(void* user, void* buf, size_t bytes);
/* Moves to `offset` from the start (`fromStart`) or from where it is: 1 when done. */
typedef int (*engine_seek_fn)(void* user, int offset, int fromStart);

typedef struct engine_mp3 engine_mp3;
/* An MP3 stream read through `read`, its first frame decoded: null when it has none. */
engine_mp3* engine_mp3_open(engine_read_fn read, engine_seek_fn seek, void* user);
int engine_mp3_rate(const engine_mp3* d);
int engine_mp3_channels(const engine_mp3* d);
/* Up to `frames` frames of 16-bit samples, interleaved: the count, 0 at the end. */
size_t engine_mp3_read(engine_mp3* d, int16_t* out, size_t frames);
void engine_mp3_close(engine_mp3* d);

typedef struct engine_vorbis engine_vorbis;
/* An Ogg Vorbis stream in the `size` bytes at `data`, which stay there while
 * it decodes; null with `error` (stb_vorbis's code) when its headers are bad. */
engine_vorbis* engine_vorbis_open(const unsigned char* data, int size, int* error);
int engine_vorbis_rate(engine_vorbis* d);
int engine_vorbis_channels(engine_vorbis* d);
/* Up to `frames` frames of 16-bit samples, interleaved: the count, 0 at the end. */
int engine_vorbis_read(engine_vorbis* d, int16_t* out, int frames);
void engine_vorbis_close(engine_vorbis* d);

#ifdef __cplusplus
}
#endif
