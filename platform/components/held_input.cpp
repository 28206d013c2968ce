#include "held_input_p.h"

#include <map>
#include <vector>

#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"

namespace {

// The input held for each window whose handler runs, in arrival order.
std::map<HWND, std::vector<MSG>>& heldInput() {
    static std::map<HWND, std::vector<MSG>> held;
    return held;
}

// The input a handler's window holds: presses and keys, in one queue.
bool isHeldInput(UINT message) {
    return IsMouseDownMessage(message) || IsKeyDownMessage(message);
}

} // namespace

THeldInput::THeldInput(HWND Wnd) : wnd(Wnd), outermost(heldInput().try_emplace(Wnd).second) {}

THeldInput::~THeldInput() {
    if (!outermost)
        return;
    const auto held = heldInput().extract(wnd);
    for (const MSG& message : held.mapped())
        PostToQueue(message);
}

bool THeldInput::Hold(const MSG& Message) {
    if (!isHeldInput(Message.message))
        return false;
    const auto window = heldInput().find(Message.hwnd);
    if (window == heldInput().end())
        return false;
    window->second.push_back(Message);
    return true;
}
