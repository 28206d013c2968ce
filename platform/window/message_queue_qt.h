#pragma once
// The application's message queue, for the application object: the route
// every input message takes, and the queue's own calls.

#include "platform/base/win_types.h"

// The application's route for input messages: its hook, the held input,
// then the window's procedure (the application's DispatchMessage).
// Input from the window system and posted messages all go this way.
using TMessageRoute = void (*)(MSG& Message);
// Makes the message queue; Route takes every message from then on.
void StartMessageQueue(TMessageRoute Route);
// Hands a message to the route at once.
void RouteMessage(MSG& Message);
// Puts a message, as it is, at the end of the application's queue.
void PostToQueue(const MSG& Message);
