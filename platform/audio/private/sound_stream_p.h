#pragma once
// What the desktop's sound mixer shows for the program's sound stream.

#include "platform/base/program_identity.h"

// Names the sound stream after the program: the program's name and the
// stream's (SDL's hints), and the program's icon, its id and the role of a
// game's sounds (the sound server's client properties, PULSE_PROP). All of
// it goes through the environment, where both libraries read it when the
// audio subsystem starts, so call it before that, and before any other
// thread of ours runs: the environment is not safe to change while another
// thread may read it. What the person has set in the environment stays:
// their hints are kept, and their PULSE_PROP follows ours, so its keys win.
void NameSoundStream(const TProgramIdentity& Identity);
