#pragma once
// The program's sound cues, started by name.

// The seven cues; each one's value is its number in the cue table.
enum TCue : int {
    START_UP_CUE,      // the start-up tune; the About dialog's agree button too
    ABOUT_CUE,         // the About dialog opened (a click)
    PERSON_WINS_CUE,   // the person's four
    POP_CUE,           // a press or key that plays
    CLOSING_CUE,       // the window closing
    DRAW_CUE,          // a drop on a full column
    COMPUTER_WINS_CUE, // the computer's four
    CUE_COUNT
};

// Starts cue `n` and returns at once, cutting off the cue still playing.
// Any number outside the table (below 0, CUE_COUNT or above) plays nothing
// and leaves a playing cue alone.
void PlayCue(int n);
