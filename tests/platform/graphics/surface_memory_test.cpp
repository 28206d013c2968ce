#include "platform/graphics/surface_memory_qt.h"

#include "platform/base/start_gate.h"
#include "platform/graphics/canvas_qt.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The warmed pages serve surfaces one after another while the start is held,
// never more than were warmed; once the start gate opens the rest goes back.
TEST(SurfaceMemory, WarmedPagesServeTheFirstSurfacesUntilTheGateOpens) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    HoldStartGate(std::chrono::seconds(60));
    WarmUpSurfaceMemory(16 * page);
    void* first = nullptr;
    ASSERT_TRUE(waitFor([&] { return (first = TakeWarmSurfaceMemory(page + 1)) != nullptr; }));
    // Whole pages: the next piece starts on the page after the two taken.
    void* second = TakeWarmSurfaceMemory(page);
    EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + 2 * page);
    EXPECT_EQ(TakeWarmSurfaceMemory(14 * page), nullptr) << "more than is left";

    // A surface made now lies on the warmed pages and draws like any other.
    QImage surface = NewSurface(QSize(16, 16));
    EXPECT_EQ(surface.constBits(), reinterpret_cast<const uchar*>(second) + page);
    surface.fill(Qt::red);
    EXPECT_EQ(surface.pixel(15, 15), QColor(Qt::red).rgb());

    OpenStartGate();
    EXPECT_TRUE(waitFor([&] { return TakeWarmSurfaceMemory(page) == nullptr; }));
    QImage later = NewSurface(QSize(16, 16));
    later.fill(Qt::blue);
    EXPECT_EQ(later.pixel(0, 0), QColor(Qt::blue).rgb());
}

} // namespace
