#pragma once
// The standard controls a dialog is built from: push buttons, static texts
// and multi-line text boxes. Each stands on its parent window's client area.
//
// Keyboard, as in a classic dialog: Tab moves the focus among the focusable
// controls of a window in TabOrder; Enter presses the focused button, or
// else the window's Default button; Escape presses its Cancel button. A
// text box keeps Enter to itself.

#include <string>
#include <vector>

#include "platform/components/control.h"
#include "platform/components/events.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

    // Enter presses this button unless another button has the focus.
    bool Default() const { return isDefault; }
    void SetDefault(bool Value);
    // Escape presses this button.
    bool Cancel() const { return isCancel; }
    void SetCancel(bool Value) { isCancel = Value; }

    // Runs OnClick, as a press with the mouse or the keyboard does.
    void Click();
    TNotifyEvent OnClick;

    void SetParent(TWinControl* AParent) override;
    void Loaded() override;

    static const TComponentClass& StaticClass();

protected:
    void CaptionChanged() override;

private:
    bool isDefault = false;
    bool isCancel = false;
};

// A line of text without a border that takes no focus. With AutoSize (the
// default) it takes the size of its text once its description has been
// read, and again whenever its caption or font changes.
class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* AOwner);

    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool Value);

    void Loaded() override;

    static const TComponentClass& StaticClass();

protected:
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void adjustSize();
    bool autoSize = true;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line text box. Its lines are the text's lines as given (a word
// wrapped on the screen does not make a new line). Text is UTF-8.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& Value);
    // The lines joined with line breaks.
    std::string Text() const;
    // Takes a text with LF or CR LF line breaks; a break at the very end
    // does not start another line.
    void SetText(std::string_view Value);

    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool Value);
    TScrollStyle ScrollBars() const { return scrollBars; }
    void SetScrollBars(TScrollStyle Value);
    // Long lines wrap at the box's width.
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool Value);

    void Loaded() override;

    static const TComponentClass& StaticClass();

private:
    void makeWidget();
    void settleWidget();

    bool readOnly = false;
    TScrollStyle scrollBars = ssNone;
    bool wordWrap = true;
    // The text until the box is made.
    std::string waitingText;
};
