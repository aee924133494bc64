/*
 * Keeps the flag in a file-local int, reached only through this pair.
 */
#include "game/common/MusicState.h"

namespace {
int musicState = 1;
}

int getMusicState() { return musicState; }
void setMusicState(int value) { musicState = value; }
