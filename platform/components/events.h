#pragma once
// The handler types that form descriptions bind by name. A handler is a
// plain callable; the form reader makes one from a published method of the
// form class, and checks that the method has exactly the event's signature.

#include <functional>

#include "platform/base/set.h"
#include "platform/base/win_types.h"

class TObject;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
// Key is the virtual key (platform/base/virtual_keys.h); a handler that
// sets it to 0 has used the key.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// Application->OnMessage: sees a queued message before it is dispatched;
// setting Handled keeps it from its window.
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
