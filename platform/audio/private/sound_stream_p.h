#pragma once
// The sound stream's names, given to SDL as it is loaded.

#include "sdl_p.h"

// The program's name (SetProgramIdentity) and the stream's own, as SDL's
// hints: call before SDL's audio subsystem starts. Hints the person has set
// in the environment win over these.
void HintSoundStreamNames(const TSDL& Sdl);
