#include "platform/components/stdctrls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>

#include "application_p.h"
#include "control_p.h"
#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/window/accessibility_qt.h"

namespace {

// Texts are UTF-8 (a catalogue's translations are).
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TCustomForm* formOf(TControl& control) {
    for (TWinControl* window = control.Parent(); window != nullptr; window = window->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(window))
            return form;
    return nullptr;
}

// The first button on Window (or on a window inside it) that can be pressed
// and passes Wanted.
template <typename P> TButton* findButton(TWinControl& window, P wanted) {
    for (int i = 0; i < window.ControlCount(); ++i) {
        TControl* control = window.Controls(i);
        if (!control->Visible() || !control->Enabled())
            continue;
        if (auto* button = dynamic_cast<TButton*>(control); button != nullptr && wanted(*button))
            return button;
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            if (TButton* found = findButton(*inner, wanted))
                return found;
    }
    return nullptr;
}

// Enter and Escape that no control took for itself reach the window: they
// press the default and the cancel button. A focused button takes Enter
// itself (it is auto-default), so it is pressed instead.
class TDialogKeys : public QObject {
public:
    static constexpr const char* NAME = "TDialogKeys";

    TDialogKeys(TCustomForm& form, QObject* parent) : QObject(parent), form(form) {
        setObjectName(QLatin1String(NAME));
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        TButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = findButton(form, [](TButton& b) { return b.Default(); });
        else if (key->key() == Qt::Key_Escape)
            button = findButton(form, [](TButton& b) { return b.Cancel(); });
        if (button == nullptr)
            return false;
        CallHandler([button] { button->Click(); });
        return true;
    }

private:
    TCustomForm& form;
};

void watchDialogKeys(TCustomForm& form) {
    QWidget* frame = ClientAreaOf(form)->window();
    if (frame->findChild<QObject*>(QLatin1String(TDialogKeys::NAME), Qt::FindDirectChildrenOnly) ==
        nullptr)
        frame->installEventFilter(new TDialogKeys(form, frame));
}

// Puts the controls of Window that take the focus into the toolkit's focus
// chain: those with TabStop in TabOrder, reached with Tab; the others only
// with the mouse. The first one gets the focus the window will have when it
// is first activated.
void arrangeTabOrder(TWinControl& window) {
    // With a widget still to be made, the chain and the first focus wait:
    // the last one made arranges them.
    for (int i = 0; i < window.ControlCount(); ++i)
        if (WidgetWaiting(*window.Controls(i)))
            return;
    std::vector<TWinControl*> chain, reading;
    for (int i = 0; i < window.ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(window.Controls(i));
        QWidget* widget = control != nullptr ? ControlWidget(*control) : nullptr;
        if (widget != nullptr)
            reading.push_back(control);
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus)
            continue;
        widget->setFocusPolicy(control->TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        if (control->TabStop())
            chain.push_back(control);
    }
    std::ranges::stable_sort(chain, {}, &TWinControl::TabOrder);
    // A screen reader reads the controls, static texts too, in tab order.
    std::ranges::stable_sort(reading, {}, &TWinControl::TabOrder);
    std::vector<QWidget*> readingWidgets;
    readingWidgets.reserve(reading.size());
    for (TWinControl* control : reading)
        readingWidgets.push_back(ControlWidget(*control));
    SetReadingOrder(*ClientAreaOf(window), readingWidgets);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(ControlWidget(*chain[i - 1]), ControlWidget(*chain[i]));
    if (!chain.empty()) {
        QWidget* first = ControlWidget(*chain.front());
        if (first->window()->focusWidget() == nullptr)
            first->setFocus(Qt::OtherFocusReason);
    }
}

// Settings read from a description that the toolkit widget learns once the
// reading is done.
void applyLoaded(TControl& control) {
    QWidget* widget = ControlWidget(control);
    widget->setToolTip(control.ShowHint() ? fromUtf8(control.Hint()) : QString());
}

void applyFontColor(TControl& control) {
    QWidget* widget = ControlWidget(control);
    QPalette palette = widget->palette();
    const QColor color = ToQColor(control.Font()->Color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The text box keeps Enter: typed into it, or ignored when read-only, but
// never passed on to press the window's default button.
class TMemoWidget : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        QPlainTextEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

QPushButton* pushButton(TControl& control) {
    return static_cast<QPushButton*>(ControlWidget(control));
}
QLabel* label(TControl& control) {
    return static_cast<QLabel*>(ControlWidget(control));
}
const QPlainTextEdit* textEdit(const TControl& control) {
    return static_cast<QPlainTextEdit*>(ControlWidget(const_cast<TControl&>(control)));
}

} // namespace

// ---- TButton ------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    auto* widget = new QPushButton;
    widget->setAutoDefault(true);
    QObject::connect(widget, &QPushButton::clicked, [this] { CallHandler([this] { Click(); }); });
    AttachWidget(*this, widget);
}

void TButton::SetDefault(bool Value) {
    isDefault = Value;
    pushButton(*this)->setDefault(Value);
}

void TButton::Click() {
    if (OnClick)
        OnClick(this);
}

void TButton::SetParent(TWinControl* AParent) {
    TWinControl::SetParent(AParent);
    if (TCustomForm* form = formOf(*this))
        watchDialogKeys(*form);
}

void TButton::Loaded() {
    TWinControl::Loaded();
    applyLoaded(*this);
    if (Parent() != nullptr)
        arrangeTabOrder(*Parent());
}

void TButton::CaptionChanged() {
    pushButton(*this)->setText(fromUtf8(Caption()));
}

const TComponentClass& TButton::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TButton>("TButton", TWinControl::StaticClass())
            .Property("Default", [](TButton& b, const TPropertyValue& v,
                                    TReader& r) { b.SetDefault(r.Boolean(v)); })
            .Property("Cancel", [](TButton& b, const TPropertyValue& v,
                                   TReader& r) { b.SetCancel(r.Boolean(v)); })
            .Event("OnClick", &TButton::OnClick);
    return cls;
}

// ---- TStaticText ----------------------------------------------------------------

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
    auto* widget = new QLabel;
    widget->setTextFormat(Qt::PlainText);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setFocusPolicy(Qt::NoFocus);
    AttachWidget(*this, widget);
}

void TStaticText::SetAutoSize(bool Value) {
    autoSize = Value;
    adjustSize();
}

void TStaticText::adjustSize() {
    if (!autoSize || ComponentState().Contains(csLoading))
        return;
    const QLabel* widget = label(*this);
    const QFontMetrics metrics(widget->font());
    SetBounds(Left(), Top(), metrics.horizontalAdvance(widget->text()), metrics.height());
}

void TStaticText::Loaded() {
    TWinControl::Loaded();
    applyLoaded(*this);
    adjustSize();
}

void TStaticText::CaptionChanged() {
    label(*this)->setText(fromUtf8(Caption()));
    adjustSize();
}

void TStaticText::FontChanged() {
    applyFontColor(*this);
    adjustSize();
}

const TComponentClass& TStaticText::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TStaticText>("TStaticText", TWinControl::StaticClass())
            .Property("AutoSize", [](TStaticText& t, const TPropertyValue& v, TReader& r) {
                t.SetAutoSize(r.Boolean(v));
            });
    return cls;
}

// ---- TMemo ------------------------------------------------------------------------

// The text box, its document and the text laid out in it cost more than
// the rest of a dialog together, so the box is made only when first needed
// (at the latest when its form shows); until then the settings wait here.
TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    AttachWidgetMaker(*this, [this] { makeWidget(); });
}

void TMemo::makeWidget() {
    auto* widget = new TMemoWidget;
    // Tab moves on to the next control, as in a dialog, even when the box
    // can be typed into.
    widget->setTabChangesFocus(true);
    AttachWidget(*this, widget);
    SetReadOnly(readOnly);
    SetScrollBars(scrollBars);
    SetWordWrap(wordWrap);
    widget->setPlainText(fromUtf8(waitingText));
    waitingText = std::string();
    if (!ComponentState().Contains(csLoading))
        settleWidget();
}

// What reading the description settles, applied to the box.
void TMemo::settleWidget() {
    applyLoaded(*this);
    applyFontColor(*this);
    if (Parent() != nullptr)
        arrangeTabOrder(*Parent());
}

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    const QTextDocument* document = textEdit(*this)->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& Value) {
    std::string text;
    for (std::size_t i = 0; i < Value.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += Value[i];
    }
    if (QPlainTextEdit* widget = static_cast<QPlainTextEdit*>(MadeWidget(*this)))
        widget->setPlainText(fromUtf8(text));
    else
        waitingText = std::move(text);
}

std::string TMemo::Text() const {
    return textEdit(*this)->toPlainText().toStdString();
}

void TMemo::SetText(std::string_view Value) {
    std::string text;
    for (std::size_t i = 0; i < Value.size(); ++i)
        if (!(Value[i] == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n'))
            text += Value[i];
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    SetLines({text});
}

void TMemo::SetReadOnly(bool Value) {
    readOnly = Value;
    auto* widget = static_cast<QPlainTextEdit*>(MadeWidget(*this));
    if (widget == nullptr)
        return;
    widget->setReadOnly(Value);
    // Read-only still lets the person move through the text and select it
    // with the keyboard, as a classic read-only box does.
    if (Value)
        widget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    scrollBars = Value;
    auto* widget = static_cast<QPlainTextEdit*>(MadeWidget(*this));
    if (widget == nullptr)
        return;
    const bool horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool vertical = Value == ssVertical || Value == ssBoth;
    widget->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    widget->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool Value) {
    wordWrap = Value;
    if (auto* widget = static_cast<QPlainTextEdit*>(MadeWidget(*this)))
        widget->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::Loaded() {
    TWinControl::Loaded();
    // A box not made yet learns all of it when made.
    if (MadeWidget(*this) != nullptr)
        settleWidget();
}

const TComponentClass& TMemo::StaticClass() {
    static const TComponentClass cls =
        TComponentClass::Of<TMemo>("TMemo", TWinControl::StaticClass())
            .Property("Lines",
                      [](TMemo& m, const TPropertyValue& v, TReader& r) {
                          const auto data = r.Resource(v, "TEXT");
                          m.SetText(std::string_view(reinterpret_cast<const char*>(data.data()),
                                                     data.size()));
                      })
            .Property("ReadOnly", [](TMemo& m, const TPropertyValue& v,
                                     TReader& r) { m.SetReadOnly(r.Boolean(v)); })
            .Property("ScrollBars",
                      [](TMemo& m, const TPropertyValue& v, TReader& r) {
                          m.SetScrollBars(r.Enum<TScrollStyle>(v, {{"ssNone", ssNone},
                                                                   {"ssHorizontal", ssHorizontal},
                                                                   {"ssVertical", ssVertical},
                                                                   {"ssBoth", ssBoth}}));
                      })
            .Property("WordWrap", [](TMemo& m, const TPropertyValue& v, TReader& r) {
                m.SetWordWrap(r.Boolean(v));
            });
    return cls;
}
