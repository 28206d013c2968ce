#pragma once
// Visual components. A TControl has a place on its parent window's client
// area, a size, visibility and a font; a TWinControl can hold other
// controls. Controls that show something are backed by a toolkit widget
// (control_p.h), which follows the control's bounds, visibility and
// enabled state.

#include <memory>
#include <string>
#include <vector>

#include "platform/components/component.h"
#include "platform/graphics/graphics.h"

class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return left; }
    int Top() const { return top; }
    int Width() const { return width; }
    int Height() const { return height; }
    void SetLeft(int Value) { SetBounds(Value, top, width, height); }
    void SetTop(int Value) { SetBounds(left, Value, width, height); }
    void SetWidth(int Value) { SetBounds(left, top, Value, height); }
    void SetHeight(int Value) { SetBounds(left, top, width, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    bool Visible() const { return visible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);

    TWinControl* Parent() const { return parent; }
    virtual void SetParent(TWinControl* AParent);

    // The control's font; with ParentFont (the default) it follows the
    // parent's font until the control's own is set.
    TFont* Font() { return &font; }
    bool ParentFont() const { return parentFont; }
    void SetParentFont(bool Value);

    TColor Color() const { return color; }
    virtual void SetColor(TColor Value);

    const std::string& Caption() const { return caption; }
    void SetCaption(std::string Value);

    const std::string& Hint() const { return hint; }
    void SetHint(std::string Value) { hint = std::move(Value); }
    bool ShowHint() const { return showHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint; }
    void SetParentShowHint(bool Value);

    void Loaded() override;
    // A control nested in a window's description goes on that window.
    void SetParentComponent(TComponent* Value) override;

    static const TComponentClass& StaticClass();

    struct TWidgetLink; // control_p.h

protected:
    // Hooks for controls that show their state: called after the change.
    virtual void BoundsChanged() {}
    virtual void CaptionChanged() {}
    virtual void FontChanged() {}
    // Record the state alone, for a class that keeps it in step with a
    // window the user moves, sizes, shows and hides.
    void StoreVisible(bool Value) { visible = Value; }
    void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
        left = ALeft;
        top = ATop;
        width = AWidth;
        height = AHeight;
    }

private:
    friend TWidgetLink* WidgetLinkOf(TControl&);
    void applyFont();

    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    TWinControl* parent = nullptr;
    TFont font;
    bool parentFont = true;
    TColor color = clBtnFace;
    std::string caption;
    std::string hint;
    bool showHint = false;
    bool parentShowHint = true;
    std::unique_ptr<TWidgetLink> link;
};

// A control without a window of its own, drawn on its parent.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    static const TComponentClass& StaticClass();
};

// A control that is a window: it can hold controls and take the focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls.size()); }
    TControl* Controls(int Index) const { return controls.at(static_cast<std::size_t>(Index)); }

    int TabOrder() const { return tabOrder; }
    void SetTabOrder(int Value) { tabOrder = Value; }
    bool TabStop() const { return tabStop; }
    void SetTabStop(bool Value) { tabStop = Value; }

    static const TComponentClass& StaticClass();

private:
    friend class TControl;
    std::vector<TControl*> controls;
    int tabOrder = -1;
    bool tabStop = false;
};

// What a screen reader says of a control after its name and role; nothing
// on the screen shows it.
void SetAccessibleDescription(TControl& Control, const std::string& Text);
