#pragma once
// A fresh main window for every test, the way the program starts it. Presses
// enter through the toolkit's window-system entry of the window's frame, so
// they are hit-tested, grabbed and turned into double clicks as a person's
// would be. The sound and Sleep seams record instead of playing and waiting;
// the pause also keeps what the window and the board were at that moment.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/evaluation.h"
#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"
#include "tests/support/board_columns.h"
#include "tests/support/board_geometry.h"
#include "tests/support/main_window_fixture.h"
#include "ui/upuzz.h"

// TColor is 0x00BBGGRR; the window's pixels are 0xRRGGBB.
inline QRgb Rgb(TColor colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

inline int Discs(const TBoard& board, TColor colour) {
    int count = 0;
    for (int col = 1; col <= COLUMN_COUNT; ++col)
        for (int row = 1; row <= ROW_COUNT; ++row)
            count += board[col][row] == colour;
    return count;
}

// Rows top to bottom, for failure messages.
inline std::string BoardText(const TBoard& board) {
    std::string text;
    for (int row = ROW_COUNT; row >= 1; --row) {
        text += '\n';
        for (int col = 1; col <= COLUMN_COUNT; ++col) {
            const TColor cell = board[col][row];
            text += cell == clWhite ? '.' : cell == clGreen ? 'G' : cell == clYellow ? 'Y' : '?';
        }
    }
    return text;
}

// What every turn must leave: only empty cells and real discs, no disc above
// an empty cell, and no search still open.
inline ::testing::AssertionResult IsSoundBoard() {
    for (int col = 1; col <= COLUMN_COUNT; ++col) {
        bool empty = false;
        for (int row = 1; row <= ROW_COUNT; ++row) {
            const TColor cell = Board[col][row];
            if (cell != clWhite && cell != clGreen && cell != clYellow)
                return ::testing::AssertionFailure()
                       << "a cell of colour " << cell << BoardText(Board);
            if (cell != clWhite && empty)
                return ::testing::AssertionFailure() << "a disc above a gap" << BoardText(Board);
            empty = cell == clWhite;
        }
    }
    if (Form1->Depth != 0)
        return ::testing::AssertionFailure() << "Depth " << Form1->Depth;
    return ::testing::AssertionSuccess();
}

// One Sleep of the turn cycle, and how things stood when it began.
struct TPause {
    DWORD Milliseconds;
    TBoard Board;
    std::string Banner;
    bool Idle;
    std::int32_t Value;
    QImage Window;
};

// Application->OnMessage's view of the presses and keys, chained in front
// of the system-menu component's hook: the message of each, the x of a
// press or the virtual key of a key, and the board and whether a modal box
// (the error report) was open at that moment.
struct TInputLog {
    TInputLog() {
        previous = Application->OnMessage;
        Application->OnMessage = [this](MSG& message, bool& handled) {
            if (previous)
                previous(message, handled);
            const bool press = IsMouseDownMessage(message.message);
            if (press || IsKeyDownMessage(message.message))
                Seen.push_back(
                    {message.message,
                     press ? GET_X_LPARAM(message.lParam) : static_cast<int>(message.wParam), Board,
                     QApplication::activeModalWidget() != nullptr});
        };
    }
    ~TInputLog() { Application->OnMessage = previous; }
    struct TSeen {
        UINT Message;
        int Value; // a press's x, a key's virtual key
        TBoard Board;
        bool UnderModalBox;
    };
    std::vector<TSeen> Seen;
    TMessageEvent previous;
};

// The error report is a modal box; each is closed as soon as it opens, and
// its title and text are kept.
struct TReports {
    TReports() {
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Shown.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
                box->done(QMessageBox::Ok);
            }
        });
        watch.start(1);
    }
    std::vector<std::pair<std::string, std::string>> Shown;
    QTimer watch;
};

class Turn : public ::testing::Test {
protected:
    void SetUp() override {
        window.emplace([this](DWORD ms) {
            Pauses.push_back(
                {ms, Board, StatusText, Form1->Idle, EvaluatePosition(), Window().copy()});
        });
        // The start-up timer's one tick comes first, as in the program; it
        // would otherwise clear the board in the middle of the first turn.
        ASSERT_TRUE(ProcessUntil([] { return !Form1->Timer1->Enabled(); }));
        SoundsAsked().clear();
    }
    void TearDown() override { window.reset(); }

    // What the client area shows: the surface behind the form's canvas.
    static QImage& Window() { return Form1->Canvas()->Handle()->Surface; }
    static QRgb At(const QImage& window, int x, int y) { return window.pixel(x, y) & 0xFFFFFF; }

    static QWindow* Frame() { return Form1->Handle()->Frame->windowHandle(); }
    static QPoint InFrame(int x, int y) {
        return ClientAreaOf(*Form1)->mapTo(Form1->Handle()->Frame, QPoint(x, y));
    }
    // A click at client point (x, y); the whole turn runs inside the press.
    static void Press(int x, int y = 200, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Frame(), button, {}, InFrame(x, y));
    }

    // Keeps the loop turning until done() or a second has passed.
    template <typename F> static bool ProcessUntil(F done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 1000)
            Application->ProcessMessages();
        return done();
    }

    // The window as DrawBoard shows board without a banner; the board and
    // StatusText are left as they were.
    static QImage Drawn(const TBoard& board) {
        const TBoard kept = Board;
        const std::string banner = StatusText;
        Board = board;
        StatusText.clear();
        Form1->DrawBoard();
        QImage drawn = Window().copy();
        Board = kept;
        StatusText = banner;
        Form1->DrawBoard();
        return drawn;
    }

    // Where shown differs from board drawn without a banner: empty when no
    // banner is over it. A banner is yellow text on a black shadow, written
    // from (110, 180) on.
    struct TBannerMarks {
        QRect Changed;
        int Yellow = 0;
        int Black = 0;
    };
    static TBannerMarks BannerOver(const QImage& shown, const TBoard& board) {
        const QImage plain = Drawn(board);
        TBannerMarks marks;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb now = At(shown, x, y);
                if (now == At(plain, x, y))
                    continue;
                marks.Changed |= QRect(x, y, 1, 1);
                marks.Yellow += now == Rgb(clYellow);
                marks.Black += now == 0;
            }
        }
        return marks;
    }
    static void ExpectBannerOver(const QImage& shown, const TBoard& board) {
        const TBannerMarks marks = BannerOver(shown, board);
        EXPECT_GT(marks.Yellow, 500);
        EXPECT_GT(marks.Black, 100);
        EXPECT_GE(marks.Changed.left(), BANNER_LEFT);
        EXPECT_GE(marks.Changed.top(), BANNER_TOP);
        EXPECT_LT(marks.Changed.bottom(), BANNER_TOP + 6 + 130);
    }

    std::vector<TPause> Pauses; // before the window: its closing pause is kept too
    std::optional<TMainWindowFixture> window;
};
