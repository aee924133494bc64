#pragma once
// Whether background music is on (1) or off (0). Process-wide, not saved:
// every launch starts with 1.
int getMusicState();
void setMusicState(int value);
