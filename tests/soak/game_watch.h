#pragma once
// What the abuse tests check after every turn, and the means to throw
// events at the program at repeatable points of a running turn.

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/board.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/canvas_qt.h"
#include "tests/support/board_geometry.h"
#include "ui/upuzz.h"

// A fault of the board a turn has left, or "" when it is a position of the
// game: only real discs, none above an empty cell, and as many of the
// computer's as of the person's (every turn that places a disc also places
// the reply).
inline std::string BoardFault() {
    int green = 0, yellow = 0;
    for (int col = 1; col <= COLUMN_COUNT; ++col) {
        bool gap = false;
        for (int row = 1; row <= ROW_COUNT; ++row) {
            const TColor cell = Board[col][row];
            char where[24];
            std::snprintf(where, sizeof where, "(%d,%d)", col, row);
            if (cell == clWhite) {
                gap = true;
                continue;
            }
            if (cell != clGreen && cell != clYellow)
                return std::string("cell ") + where + " holds " + std::to_string(cell);
            if (gap)
                return std::string("the disc at ") + where + " floats above an empty cell";
            ++(cell == clGreen ? green : yellow);
        }
    }
    if (green != yellow)
        return std::to_string(green) + " discs of the person's but " + std::to_string(yellow) +
               " of the computer's";
    return "";
}

inline bool BoardIsEmpty() {
    for (int col = 1; col <= COLUMN_COUNT; ++col)
        for (int row = 1; row <= ROW_COUNT; ++row)
            if (Board[col][row] != clWhite)
                return false;
    return true;
}

// A cell of the window that shows a different disc than the board holds, or
// "". Cells under a banner that is up are left out.
inline std::string WindowFault() {
    const QImage& shown = Form1->Canvas()->Handle()->Surface;
    for (int col = 1; col <= COLUMN_COUNT; ++col) {
        for (int row = 1; row <= ROW_COUNT; ++row) {
            // Near the top of the disc, clear of the banner's rows where it can.
            const int x = ColumnX(col), y = CellTop(row) + 10;
            if (!StatusText.empty() && x >= 100 && y >= 170 && y < 320)
                continue;
            const TColor cell = Board[col][row];
            const QRgb want = (cell & 0xFF) << 16 | (cell & 0xFF00) | (cell >> 16 & 0xFF);
            if ((shown.pixel(x, y) & 0xFFFFFF) != want)
                return "the window shows another disc at (" + std::to_string(col) + "," +
                       std::to_string(row) + ")";
        }
    }
    return "";
}

// Runs an action after a number of passes through the event loop. It posts
// itself again on every pass, and the loop takes an event posted during a
// pass only on the next one, so during the search (one pass per trial disc)
// the action lands after a given trial, the same on every run.
class TAfterPasses : public QObject {
public:
    TAfterPasses(int passes, std::function<void()> action)
        : left(passes), action(std::move(action)) {
        post();
    }
    bool Done() const { return left == 0; }

    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (--left > 0)
            post();
        else
            action();
        return true;
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    int left;
    std::function<void()> action;
};
