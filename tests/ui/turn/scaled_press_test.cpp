// On a scaled screen a logical pixel covers several device pixels, or a
// device pixel straddles two logical ones. A press plays the column whose
// logical pixel holds the pointer's device position: the position is
// floored, never rounded. The presses go in as the window system's, in
// device pixels, so the toolkit's own mapping and hit-testing of the
// window's widgets are in the path. Run once per scale (QT_SCALE_FACTOR,
// see CMakeLists.txt); without it the scale is 1.

#include <cmath>
#include <cstdlib>

#include "turn_fixture.h"

namespace {

class ScaledPress : public Turn {
protected:
    // A press and release of the left button at device pixel (x, y) of the
    // window (the frame's top-left is 0, 0), as the window system sends it.
    static void PressAtDevicePixel(int x, int y) {
        QWindow* window = Frame();
        const qreal scale = window->devicePixelRatio();
        const QPointF local(x / scale, y / scale);
        const QPointF global = window->mapToGlobal(local);
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, 0);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, 0);
    }

    // The column the person's disc went to, or 0 when nothing was played.
    static int PlayedColumn(const TBoard& before) {
        for (int col = 1; col <= COLUMN_COUNT; ++col)
            for (int row = 1; row <= ROW_COUNT; ++row)
                if (Board[col][row] == clGreen && before[col][row] != clGreen)
                    return col;
        return 0;
    }
};

// The device pixels whose left (or top) edge lies in logical window pixels
// [from, to): from the first at or after from * scale to the last before
// to * scale.
int FirstDevicePixel(int from, qreal scale) {
    return static_cast<int>(std::ceil(from * scale));
}
int LastDevicePixel(int to, qreal scale) {
    return static_cast<int>(std::ceil(to * scale)) - 1;
}

TEST_F(ScaledPress, EveryDevicePixelPlaysTheColumnOfItsLogicalPixel) {
    const qreal scale = Frame()->devicePixelRatio();
    if (const char* asked = std::getenv("QT_SCALE_FACTOR")) {
        ASSERT_EQ(scale, std::atof(asked)) << "the scale asked for is in effect";
    }
    const QPoint client = InFrame(0, 0);
    const int width = Form1->ClientWidth(), height = Form1->ClientHeight();
    const int middleY = FirstDevicePixel(client.y() + height / 2, scale);
    const int middleX = FirstDevicePixel(client.x() + 3 * CELL_W + CELL_W / 2, scale);

    struct TProbe {
        int X, Y;
        int Col; // 0: no move
    };
    std::vector<TProbe> probes;
    for (int col = 1; col <= COLUMN_COUNT; ++col) {
        // The seventh cell's last pixel column is left over from the cells'
        // width and still belongs to column 7.
        const int left = client.x() + (col - 1) * CELL_W;
        const int right = col == COLUMN_COUNT ? client.x() + width : left + CELL_W;
        probes.push_back({FirstDevicePixel(left, scale), middleY, col});
        probes.push_back({LastDevicePixel(right, scale), middleY, col});
    }
    // Just outside the client area on each side, and its top and bottom
    // rows of device pixels.
    probes.push_back({FirstDevicePixel(client.x(), scale) - 1, middleY, 0});
    probes.push_back({LastDevicePixel(client.x() + width, scale) + 1, middleY, 0});
    probes.push_back({middleX, FirstDevicePixel(client.y(), scale), 4});
    probes.push_back({middleX, LastDevicePixel(client.y() + height, scale), 4});
    probes.push_back({middleX, FirstDevicePixel(client.y(), scale) - 1, 0});
    probes.push_back({middleX, LastDevicePixel(client.y() + height, scale) + 1, 0});

    // Written as "x,y:column" per press, in device pixels of the window.
    std::string expected, played;
    for (const TProbe& probe : probes) {
        ClearBoard();
        const TBoard before = Board;
        PressAtDevicePixel(probe.X, probe.Y);
        const std::string at = std::to_string(probe.X) + "," + std::to_string(probe.Y) + ":";
        expected += at + std::to_string(probe.Col) + " ";
        played += at + std::to_string(PlayedColumn(before)) + " ";
        EXPECT_TRUE(IsSoundBoard());
    }
    EXPECT_EQ(played, expected) << "at scale " << scale;
}

} // namespace
