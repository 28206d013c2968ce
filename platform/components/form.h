#pragma once
// Forms: top-level windows with a frame drawn by the layer itself (title bar
// with icon, caption and the buttons the border icons allow; a border), a
// client area of exactly ClientWidth x ClientHeight, and a canvas on that
// client area.
//
// Drawing on the form's Canvas outside a paint request reaches the screen
// without being asked for: before the thread next waits for events, at
// Update, at ProcessMessages and at Sleep. A paint request from the window
// system (first showing, exposure, restoring) runs OnPaint.
//
// Make forms with Application->CreateForm; a form destroyed with Free() runs
// OnDestroy first.

#include <memory>

#include "platform/base/win_types.h"
#include "platform/components/control.h"
#include "platform/components/events.h"
#include "platform/graphics/graphics.h"
#include "platform/window/frame_style.h"

class TCanvas;
class TNativeWindow;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Runs OnDestroy.
    void BeforeDestruction() override;

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);

    TFormBorderStyle BorderStyle() const;
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const;
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return position; }
    void SetPosition(TPosition Value) { position = Value; }

    // Visible and brought to the front; the first showing places the window.
    void SetVisible(bool Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetColor(TColor Value) override;
    void BringToFront();
    // The main form's close ends the application; any other form is hidden.
    void Close();
    // Carries out any paint request that is waiting, and puts drawing done on
    // the canvas on the screen, before returning.
    void Update();

    TCanvas* Canvas();

    // The window's handle; reading it makes the native window if there is
    // none yet.
    HWND Handle();
    bool HandleAllocated() const;

    // Default processing of a message that reached this window.
    virtual void WndProc(MSG& Message);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TMouseEvent OnMouseDown;
    // Keys typed in the window that none of its controls took.
    TKeyEvent OnKeyDown;

    // Runs OnCreate (Application->CreateForm calls it after reading).
    void DoCreate();

    static const TComponentClass& StaticClass();

protected:
    void CaptionChanged() override;

private:
    void applyFrame();
    void frameResized();
    void mouseDown(const MSG& Message);
    void keyDown(const MSG& Message);
    void systemCommand(WPARAM command);

    TPosition position = poDesigned;
    int clientWidth = 0, clientHeight = 0;
    bool adjusting = false; // the frame is being sized from the client size
    bool placed = false;    // the first showing has placed the window
    TFont canvasFontSource; // the form font the canvas last took over
    std::unique_ptr<TNativeWindow> window;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
    static const TComponentClass& StaticClass();
};
