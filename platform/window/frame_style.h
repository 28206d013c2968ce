#pragma once
// What a window's frame is made of: its border style and the icons of its
// title bar, and everything that follows from the two. The frame, the system
// menu and a form's default processing all ask here.

#include "platform/base/set.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

struct TFrameStyle {
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};

    // The user may change the window's size.
    bool Sizeable() const { return BorderStyle == bsSizeable || BorderStyle == bsSizeToolWin; }
    // Dialog and tool frames: no minimize or maximize, nor a restore.
    bool DialogFrame() const {
        return BorderStyle == bsDialog || BorderStyle == bsToolWindow ||
               BorderStyle == bsSizeToolWin;
    }
    bool HasSystemMenu() const { return BorderIcons.Contains(biSystemMenu); }
    // The title bar shows the window's icon (a dialog frame has none).
    bool ShowsIcon() const { return HasSystemMenu() && BorderStyle != bsDialog; }
    // The title bar's buttons: close with the system menu, and the size
    // buttons its icons ask for where the frame has them.
    bool CloseButton() const { return BorderStyle != bsNone && HasSystemMenu(); }
    bool MinimizeButton() const {
        return CloseButton() && BorderIcons.Contains(biMinimize) && !DialogFrame();
    }
    bool MaximizeButton() const {
        return CloseButton() && BorderIcons.Contains(biMaximize) && !DialogFrame();
    }
    // What the window's commands may do, buttons or not.
    bool CanMinimize() const { return BorderIcons.Contains(biMinimize); }
    bool CanMaximize() const { return BorderIcons.Contains(biMaximize) && Sizeable(); }

    int BorderWidth() const {
        switch (BorderStyle) {
        case bsNone:
            return 0;
        case bsSizeable:
        case bsSizeToolWin:
            return 4;
        default:
            return 3;
        }
    }
    int TitleHeight() const { return BorderStyle == bsNone ? 0 : 20; }
};
