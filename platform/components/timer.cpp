/*
 * Runs OnTimer from a toolkit timer kept in TClock, each timeout calling the handler through
 * CallHandler. Every change of Enabled or Interval goes through update, which stops the timer and
 * restarts it only when enabled with a nonzero interval.
 */
#include "platform/components/timer.h"

#include <QTimer>

#include "application_p.h"
#include "platform/components/component_class.h"

struct TTimer::TClock {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), clock(new TClock) {
    QObject::connect(&clock->Timer, &QTimer::timeout, [this] {
        CallHandler([this] {
            if (OnTimer)
                OnTimer(this);
        });
    });
    update();
}

// Defined here, where TClock is complete, so the unique_ptr can delete it.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
    // An unchanged value returns early and does not restart the count.
    if (Value == enabled)
        return;
    enabled = Value;
    update();
}

void TTimer::SetInterval(unsigned Value) {
    if (Value == interval)
        return;
    interval = Value;
    update();
}

// Counting restarts whenever a setting changes, as the classic timer does.
void TTimer::update() {
    clock->Timer.stop();
    if (enabled && interval > 0)
        clock->Timer.start(static_cast<int>(interval));
}

const TComponentClass& TTimer::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TTimer>("TTimer", TComponent::StaticClass())
            .Property("Enabled", [](TTimer& t, const TPropertyValue& v,
                                    TReader& r) { t.SetEnabled(r.Boolean(v)); })
            .Property("Interval",
                      [](TTimer& t, const TPropertyValue& v, TReader& r) {
                          const int interval = r.Integer(v);
                          // Checked before the cast, which would turn -1 into a huge unsigned
                          // interval.
                          if (interval < 0)
                              r.Fail("the interval cannot be negative");
                          t.SetInterval(static_cast<unsigned>(interval));
                      })
            .Event("OnTimer", &TTimer::OnTimer);
    return cls;
}
