/*
 * Keeps each control's bounds, visibility, enabled state, font and parent in plain fields and
 * mirrors them onto a Qt widget held in the control's widget link. A widget may be made lazily:
 * AttachWidgetMaker stores a maker that ControlWidget runs on first need, while MadeWidget and
 * syncWidget only touch a widget already made. SetParent moves a control between its parents'
 * controls lists and reparents its widget into the new parent's client area. The StaticClass
 * entries map the property names a description may use onto these setters.
 */
#include "platform/components/control.h"

#include <algorithm>

#include "control_p.h"
#include "platform/components/component_class.h"
#include "platform/graphics/font_map_qt.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), link(new TWidgetLink) {}

// Leaving the parent first takes this control out of the parent's list and hides and unparents its
// widget. Widget is a guarded pointer: if the widget was already destroyed elsewhere, data() is
// null and the delete does nothing.
TControl::~TControl() {
    SetParent(nullptr);
    delete link->Widget.data();
}

TControl::TWidgetLink* WidgetLinkOf(TControl& control) {
    return control.link.get();
}

// Does nothing until a widget exists and never runs the maker, so setters called earlier only
// change the fields. AttachWidget then copies them over through this function.
static void syncWidget(TControl& control) {
    QWidget* widget = MadeWidget(control);
    if (widget == nullptr)
        return;
    widget->setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
    widget->setEnabled(control.Enabled());
    // A widget without a parent would become a window of its own.
    if (widget->parentWidget() != nullptr)
        widget->setVisible(control.Visible());
}

// The widget goes into the parent's client area only if a parent is already set; otherwise
// SetParent places it later. The font and the current bounds, enabled and visible state are copied
// onto it at once.
void AttachWidget(TControl& Control, QWidget* Widget) {
    WidgetLinkOf(Control)->Widget = Widget;
    if (Control.Parent() != nullptr)
        Widget->setParent(ClientAreaOf(*Control.Parent()));
    Widget->setFont(ToQFont(*Control.Font()));
    syncWidget(Control);
}

// Replaces any earlier maker. ControlWidget runs it at most once and returns whatever widget is
// attached by then.
void AttachWidgetMaker(TControl& Control, std::function<void()> Make) {
    WidgetLinkOf(Control)->Make = std::move(Make);
}

// Goes through ControlWidget, so a waiting maker runs here; with no widget even after that, the
// text is dropped.
void SetAccessibleDescription(TControl& Control, const std::string& Text) {
    if (QWidget* widget = ControlWidget(Control))
        widget->setAccessibleDescription(QString::fromStdString(Text));
}

QWidget* ControlWidget(TControl& Control) {
    TControl::TWidgetLink* link = WidgetLinkOf(Control);
    // The maker is moved out and cleared before it runs, so a maker that reaches ControlWidget
    // again does not run itself twice. If it attaches no widget, null is returned and the maker is
    // gone for good.
    if (link->Widget.isNull() && link->Make) {
        const std::function<void()> make = std::move(link->Make);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
        // WidgetWaiting relies on it being empty.
        link->Make = nullptr;
        make();
    }
    return link->Widget.data();
}

QWidget* MadeWidget(TControl& Control) {
    return WidgetLinkOf(Control)->Widget.data();
}

bool WidgetWaiting(TControl& Control) {
    return static_cast<bool>(WidgetLinkOf(Control)->Make);
}

// Depth first through nested windows: every waiting maker below Window runs, parents before their
// children. Controls whose widget already exists are passed over by ControlWidget.
void MakeWaitingWidgets(TWinControl& Window) {
    for (int i = 0; i < Window.ControlCount(); ++i) {
        TControl& control = *Window.Controls(i);
        ControlWidget(control);
        if (auto* window = dynamic_cast<TWinControl*>(&control))
            MakeWaitingWidgets(*window);
    }
}

// All four fields change before the one widget update and the one BoundsChanged call, so the
// widget never sees a half-changed rectangle.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    left = ALeft;
    top = ATop;
    width = AWidth;
    height = AHeight;
    syncWidget(*this);
    BoundsChanged();
}

void TControl::SetVisible(bool Value) {
    visible = Value;
    syncWidget(*this);
}

void TControl::SetEnabled(bool Value) {
    enabled = Value;
    syncWidget(*this);
}

// The control leaves the old parent's list before parent changes. With ParentFont on, the font is
// taken from the new parent before the widget is reparented, so the widget gets the inherited
// font.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent)
        return;
    if (parent != nullptr)
        std::erase(parent->controls, this);
    parent = AParent;
    QWidget* widget = MadeWidget(*this);
    if (parent != nullptr) {
        parent->controls.push_back(this);
        if (parentFont)
            font = *parent->Font();
        if (widget != nullptr) {
            widget->setParent(ClientAreaOf(*parent));
            widget->setFont(ToQFont(font));
        }
    } else if (widget != nullptr) {
        // Hidden first: syncWidget skips visibility for a parentless widget, so an unparented
        // widget that was shown would otherwise stay on screen as a window of its own.
        widget->hide();
        widget->setParent(nullptr);
    }
    syncWidget(*this);
    // Into a window on the screen: a widget waiting to be made is needed now.
    if (parent != nullptr && WidgetWaiting(*this))
        if (const QWidget* area = ClientAreaOf(*parent); area != nullptr && area->isVisible())
            ControlWidget(*this);
}

// A parent component that is not a TWinControl is ignored.
void TControl::SetParentComponent(TComponent* Value) {
    if (auto* window = dynamic_cast<TWinControl*>(Value))
        SetParent(window);
}

// Turning ParentFont off keeps the current font. Turning it on without a parent copies nothing
// until SetParent or Loaded does.
void TControl::SetParentFont(bool Value) {
    parentFont = Value;
    if (parentFont && parent != nullptr) {
        font = *parent->Font();
        applyFont();
    }
}

// FontChanged runs even when no widget has been made yet.
void TControl::applyFont() {
    if (QWidget* widget = MadeWidget(*this))
        widget->setFont(ToQFont(font));
    FontChanged();
}

// Only stored; no widget is updated here.
void TControl::SetColor(TColor Value) {
    color = Value;
}

void TControl::SetCaption(std::string Value) {
    caption = std::move(Value);
    CaptionChanged();
}

// Setting ShowHint directly stops it from being inherited.
void TControl::SetShowHint(bool Value) {
    showHint = Value;
    parentShowHint = false;
}

// The parent's value is copied only now and again in Loaded; later changes to the parent's
// ShowHint are not followed.
void TControl::SetParentShowHint(bool Value) {
    parentShowHint = Value;
    if (parentShowHint && parent != nullptr)
        showHint = parent->ShowHint();
}

void TControl::Loaded() {
    // The description may have set the parent's font after this control
    // took it over; settle it now that everything is read.
    if (parentFont && parent != nullptr)
        font = *parent->Font();
    // Called unconditionally, so FontChanged runs once after reading even when the font did not
    // change.
    applyFont();
    if (parentShowHint && parent != nullptr)
        showHint = parent->ShowHint();
    // The base call comes last because it clears csLoading.
    TComponent::Loaded();
}

namespace {

// The colour names a description may use besides numbers.
TColor colorValue(const TPropertyValue& value, TReader& reader) {
    // An integer is taken as the colour value itself. Any other value is resolved against the
    // names below by reader.Enum.
    if (value.Kind == TPropertyValue::TKind::Integer)
        return static_cast<TColor>(reader.Integer(value));
    return reader.Enum<TColor>(value, {{"clBlack", clBlack},
                                       {"clMaroon", clMaroon},
                                       {"clGreen", 0x008000},
                                       {"clOlive", clOlive},
                                       {"clNavy", clNavy},
                                       {"clPurple", clPurple},
                                       {"clTeal", clTeal},
                                       {"clGray", clGray},
                                       {"clSilver", clSilver},
                                       {"clRed", clRed},
                                       {"clLime", clLime},
                                       {"clYellow", 0x00FFFF},
                                       {"clBlue", clBlue},
                                       {"clFuchsia", clFuchsia},
                                       {"clAqua", clAqua},
                                       {"clWhite", 0xFFFFFF},
                                       {"clBtnFace", clBtnFace},
                                       {"clWindowText", clWindowText},
                                       {"clWindow", clWindow}});
}

// A font property written in a description: the control's own font from now on.
template <typename F> auto fontProperty(F change) {
    // A written font property turns ParentFont off, so whichever of ParentFont and a font property
    // comes later in the description decides whether the parent's font wins.
    return [change](TControl& c, const TPropertyValue& v, TReader& r) {
        change(*c.Font(), v, r);
        c.SetParentFont(false);
    };
}

} // namespace

// FindProperty matches these names exactly. The Font.* entries are single dotted names, and each
// passes through fontProperty.
const TComponentClass& TControl::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TControl>("TControl", TComponent::StaticClass())
            .Property("Left", [](TControl& c, const TPropertyValue& v,
                                 TReader& r) { c.SetLeft(r.Integer(v)); })
            .Property("Top", [](TControl& c, const TPropertyValue& v,
                                TReader& r) { c.SetTop(r.Integer(v)); })
            .Property("Width", [](TControl& c, const TPropertyValue& v,
                                  TReader& r) { c.SetWidth(r.Integer(v)); })
            .Property("Height", [](TControl& c, const TPropertyValue& v,
                                   TReader& r) { c.SetHeight(r.Integer(v)); })
            .Property("Visible", [](TControl& c, const TPropertyValue& v,
                                    TReader& r) { c.SetVisible(r.Boolean(v)); })
            .Property("Enabled", [](TControl& c, const TPropertyValue& v,
                                    TReader& r) { c.SetEnabled(r.Boolean(v)); })
            .Property("Color", [](TControl& c, const TPropertyValue& v,
                                  TReader& r) { c.SetColor(colorValue(v, r)); })
            .Property("Caption", [](TControl& c, const TPropertyValue& v,
                                    TReader& r) { c.SetCaption(r.String(v)); })
            .Property("Hint", [](TControl& c, const TPropertyValue& v,
                                 TReader& r) { c.SetHint(r.String(v)); })
            .Property("ShowHint", [](TControl& c, const TPropertyValue& v,
                                     TReader& r) { c.SetShowHint(r.Boolean(v)); })
            .Property("ParentShowHint", [](TControl& c, const TPropertyValue& v,
                                           TReader& r) { c.SetParentShowHint(r.Boolean(v)); })
            .Property("ParentFont", [](TControl& c, const TPropertyValue& v,
                                       TReader& r) { c.SetParentFont(r.Boolean(v)); })
            .Property("Font.Name", fontProperty([](TFont& f, const TPropertyValue& v, TReader& r) {
                          f.Name = r.String(v);
                      }))
            .Property("Font.Height", fontProperty([](TFont& f, const TPropertyValue& v,
                                                     TReader& r) { f.Height = r.Integer(v); }))
            .Property("Font.Color", fontProperty([](TFont& f, const TPropertyValue& v, TReader& r) {
                          f.Color = colorValue(v, r);
                      }))
            .Property("Font.Style", fontProperty([](TFont& f, const TPropertyValue& v, TReader& r) {
                          f.Style = r.Set<TFontStyle>(v, {{"fsBold", fsBold},
                                                          {"fsItalic", fsItalic},
                                                          {"fsUnderline", fsUnderline},
                                                          {"fsStrikeOut", fsStrikeOut}});
                      }));
    return cls;
}

// Adds no properties of its own; FindProperty reaches TControl's properties through the parent
// link.
const TComponentClass& TGraphicControl::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TGraphicControl>("TGraphicControl", TControl::StaticClass());
    return cls;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// SetParent(nullptr) erases the child from controls, so the loop ends; children are detached
// newest first, not freed.
TWinControl::~TWinControl() {
    // Controls owned elsewhere outlive their parent window.
    while (!controls.empty())
        controls.back()->SetParent(nullptr);
}

// The client area if one was set, else the widget itself. When neither exists this is null, and a
// child's widget gets no parent.
QWidget* ClientAreaOf(TWinControl& Control) {
    TControl::TWidgetLink& link = *WidgetLinkOf(Control);
    return link.ClientArea ? link.ClientArea.data() : link.Widget.data();
}

// Children attached before this call were placed in the old area and are not moved.
void SetClientArea(TWinControl& Control, QWidget* Area) {
    WidgetLinkOf(Control)->ClientArea = Area;
}

// Adds the tab properties to everything TControl publishes; setters are found by walking the
// parent link.
const TComponentClass& TWinControl::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TWinControl>("TWinControl", TControl::StaticClass())
            .Property("TabOrder", [](TWinControl& c, const TPropertyValue& v,
                                     TReader& r) { c.SetTabOrder(r.Integer(v)); })
            .Property("TabStop", [](TWinControl& c, const TPropertyValue& v, TReader& r) {
                c.SetTabStop(r.Boolean(v));
            });
    return cls;
}
