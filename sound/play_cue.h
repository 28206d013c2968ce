#pragma once
// The program's sound cues, started by number.

// Starts cue `n` and returns at once, cutting off the cue still playing:
// 0 start-up, 1 About opened, 2 the person wins, 3 a press, 4 closing,
// 5 a draw, 6 the computer wins. Any other number plays nothing and leaves
// a playing cue alone.
void PlayCue(int n);
