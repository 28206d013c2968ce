#pragma once
// What the sound server makes of the program's sound stream: what the
// desktop's mixer shows for it, and how far ahead it is fed.

// Sets what the sound server's client library reads only from the
// environment, which is not safe to change while another thread may read
// it: call this from main, after SetProgramIdentity and before
// Application->Initialize starts any thread.
// - PULSE_PROP: the program's icon, its id and the role of a game's sounds.
//   A PULSE_PROP the person has set follows ours, so its keys win.
// - PULSE_LATENCY_MSEC: how much sound the server holds for the stream.
//   One the person has set stays.
// The stream's names (the program's and the stream's own) are given to SDL
// by the player when it loads SDL.
void ConfigureSoundStream();
