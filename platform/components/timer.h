#pragma once
// A component that calls OnTimer from the message loop (Run or
// ProcessMessages) once per Interval milliseconds while Enabled is true and
// OnTimer is set. It never interrupts running code.

#include <memory>

#include "platform/components/component.h"
#include "platform/components/events.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return interval; }
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;

    static const TComponentClass& StaticClass();

    struct TClock; // timer.cpp

private:
    void update();

    bool enabled = true;
    unsigned interval = 1000;
    std::unique_ptr<TClock> clock;
};
