// The main window: its start-up, the one-shot timer, its shutdown, and the
// pixels DrawBoard and DrawStatusText leave in the client area.

#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "engine/board.h"
#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/graphics/picture_qt.h"
#include "platform/resource/resource.h"
#include "platform/window/window_qt.h"
#include "tests/support/board_geometry.h"
#include "tests/support/main_window_fixture.h"
#include "ui/upuzz.h"

namespace {

// TColor is 0x00BBGGRR; the image's pixels are 0xRRGGBB.
QRgb Rgb(TColor colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

constexpr QRgb BLACK = 0x000000, RED = 0xFF0000, BLUE = 0x0000FF, WHITE = 0xFFFFFF;

class MainWindow : public ::testing::Test {
protected:
    // What the client area shows: the surface behind the form's canvas.
    QImage& Window() { return Form1->Canvas()->Handle()->Surface; }
    QRgb At(int x, int y) { return Window().pixel(x, y) & 0xFFFFFF; }

    // Keeps the loop turning until done() or a second has passed.
    template <typename F> bool ProcessUntil(F done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 1000)
            Application->ProcessMessages();
        return done();
    }

    TMainWindowFixture window;
};

// What a person sees at start-up: the captioned window, shown, with a
// client area of 750 x 468 that a person cannot resize, the empty board
// under the title banner, and the start-up cue.
TEST_F(MainWindow, StartsShowingTheEmptyBoardUnderTheTitle) {
    EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RSTART"});
    EXPECT_EQ(StatusText, "QUADREL 4");
    EXPECT_TRUE(Form1->Idle);
    EXPECT_EQ(Form1->Depth, 0);
    for (int col = 1; col <= 7; ++col)
        for (int row = 1; row <= 6; ++row)
            ASSERT_EQ(Board[col][row], clWhite);

    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->Caption(), "Ovrin Tarvek Presents Quadrel 4");
    const QWidget* frame = Form1->Handle()->Frame;
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(ClientAreaOf(*Form1)->size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "the frame can be resized";
    // Nothing of the off-screen picture the board is drawn on shows.
    const QRect picture(Form1->Image1->Left(), Form1->Image1->Top(), Form1->Image1->Width(),
                        Form1->Image1->Height());
    EXPECT_FALSE(picture.intersects(QRect(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT)));
}

// The window shows the program's icon MAINICON: of each of its sizes the
// image in the most colours, pixel for pixel.
TEST_F(MainWindow, ShowsTheProgramIconInEachOfItsSizes) {
    const auto data = FindResourceData("ICON", "MAINICON");
    const std::vector<QImage> images = ReadPictureImages(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())),
        "ico");
    ASSERT_EQ(images.size(), 4u);
    const QIcon icon = Form1->Handle()->Frame->windowIcon();
    EXPECT_EQ(icon.availableSizes().size(), 4);
    for (const QImage& image : images) {
        SCOPED_TRACE(image.width());
        const QImage shown = icon.pixmap(image.size()).toImage();
        ASSERT_EQ(shown.size(), image.size());
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST_F(MainWindow, StartUpTimerResetsOnceAndSwitchesItselfOff) {
    ASSERT_TRUE(Form1->Timer1->Enabled());
    Form1->Idle = false;
    Board[3][1] = clGreen;
    ASSERT_TRUE(ProcessUntil([] { return !Form1->Timer1->Enabled(); }));
    EXPECT_TRUE(Form1->Idle);
    EXPECT_EQ(Board[3][1], clWhite);

    Form1->Idle = false;
    Board[3][1] = clGreen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100)
        Application->ProcessMessages();
    EXPECT_FALSE(Form1->Idle);
    EXPECT_EQ(Board[3][1], clGreen);
}

TEST_F(MainWindow, ClosingPlaysTheClosingCueAndWaitsTwoSeconds) {
    SoundsAsked().clear();
    window.Close();
    EXPECT_EQ(SoundsAsked(), std::vector<std::string>{"RSTRUM"});
    EXPECT_EQ(SleepsAsked(), std::vector<DWORD>{2000});
}

TEST_F(MainWindow, EachBoardCellShowsItsDiscInItsPlace) {
    StatusText.clear();
    ClearBoard();
    Board[1][1] = clGreen;
    Board[7][6] = clYellow;
    Board[4][3] = clGreen;
    Board[2][5] = clYellow;
    Form1->DrawBoard();
    for (int col = 1; col <= 7; ++col) {
        for (int row = 1; row <= 6; ++row) {
            // Board row 1 is at window y 390..467, row 6 at 0..77.
            const int left = CellLeft(col), top = CellTop(row);
            const int right = left + CELL_W - 1, bottom = top + CELL_H - 1;
            SCOPED_TRACE("column " + std::to_string(col) + ", row " + std::to_string(row));
            const QRgb disc = Rgb(Board[col][row]);
            EXPECT_EQ(At(left + CELL_W / 2, top + CELL_H / 2), disc);
            EXPECT_EQ(At(left + CELL_W / 2, top + 5), disc);
            EXPECT_EQ(At(left + CELL_W / 2, bottom - 5), disc);
            // Black in the outer three pixels of each corner, then the red
            // rectangle's border, then red.
            for (auto [x, y] : {std::pair{left, top}, {right, bottom}, {left + 1, bottom - 2}})
                EXPECT_EQ(At(x, y), BLACK) << x << "," << y;
            EXPECT_EQ(At(left + 3, top + 3), BLACK);
            EXPECT_EQ(At(left + 4, top + 4), RED);
            EXPECT_EQ(At(right - 4, bottom - 4), RED);
            // The blue ring between the ellipse's border and the disc's.
            EXPECT_EQ(At(left, top + CELL_H / 2), BLACK);
            EXPECT_EQ(At(left + 2, top + CELL_H / 2), BLUE);
            EXPECT_EQ(At(left + CELL_W / 2, top + 1), BLUE);
            EXPECT_EQ(At(right - 1, top + CELL_H / 2), BLUE);
        }
    }
    for (int y = 0; y < CLIENT_HEIGHT; ++y)
        ASSERT_EQ(At(CLIENT_WIDTH - 1, y), WHITE) << "y " << y;
}

TEST_F(MainWindow, DrawingTheBoardTwiceGivesTheSamePixelsAsOnce) {
    Board[5][1] = clGreen;
    Form1->DrawBoard();
    const QImage once = Window().copy();
    Form1->DrawBoard();
    EXPECT_EQ(Window(), once);
}

TEST_F(MainWindow, StatusTextAloneWritesTheBannerOverTheBoard) {
    StatusText.clear();
    Form1->DrawBoard();
    const QImage board = Window().copy();

    StatusText = "QUADREL 4";
    DrawStatusText();
    QRect changed;
    bool yellow = false, black = false;
    for (int y = 0; y < CLIENT_HEIGHT; ++y) {
        for (int x = 0; x < CLIENT_WIDTH; ++x) {
            const QRgb now = At(x, y);
            if (now == (board.pixel(x, y) & 0xFFFFFF))
                continue;
            changed |= QRect(x, y, 1, 1);
            yellow |= now == Rgb(clYellow);
            black |= now == BLACK;
        }
    }
    EXPECT_TRUE(yellow && black);
    EXPECT_GE(changed.left(), BANNER_LEFT);
    EXPECT_GE(changed.top(), BANNER_TOP);
    EXPECT_LT(changed.bottom(), BANNER_TOP + 6 + 120);

    StatusText.clear();
    Form1->DrawBoard();
    EXPECT_EQ(Window(), board) << "the next DrawBoard replaces the whole view";
}

TEST_F(MainWindow, YellowBannerIsTheBlackOneMovedBySixAndSix) {
    Window().fill(Qt::white);
    StatusText.clear();
    DrawStatusText();
    EXPECT_EQ(Window().pixel(0, 0), Window().pixel(749, 467));

    StatusText = "QUADREL 4";
    DrawStatusText();
    QRect dark, yellow;
    for (int y = 0; y < CLIENT_HEIGHT; ++y) {
        for (int x = 0; x < CLIENT_WIDTH; ++x) {
            const QRgb p = At(x, y);
            if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60)
                dark |= QRect(x, y, 1, 1);
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60)
                yellow |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(dark.isEmpty());
    ASSERT_FALSE(yellow.isEmpty());
    // The shadow shows to the left of and above the text, so those edges
    // are the black text's own.
    EXPECT_EQ(yellow.topLeft() - dark.topLeft(), QPoint(6, 6));
    EXPECT_GE(dark.left(), BANNER_LEFT);
    EXPECT_GE(dark.top(), BANNER_TOP);
}

TEST_F(MainWindow, PaintRequestsRedrawTheBoardInItsCurrentState) {
    Application->ProcessMessages(); // the window is exposed
    Board[2][1] = clYellow;
    EXPECT_NE(At(ColumnX(2), RowY(1)), Rgb(clYellow));
    ClientAreaOf(*Form1)->repaint();
    EXPECT_EQ(At(ColumnX(2), RowY(1)), Rgb(clYellow));
}

} // namespace
