/*
 * Exposes the title bar's icon and buttons, which the frame draws itself, to accessibility tools.
 * NewFrameAccessible makes a TFrameAccessible for a frame. It lists the parts the frame currently
 * shows ahead of the widget's own children and shifts the widgets' indexes behind them. Each part
 * is a TFramePartAccessible, registered with the toolkit on first use and cached by id per
 * TFrameButton, then deleted by that id when the frame's interface goes. A part holds a guarded
 * pointer to its frame and acts through the frame's Press, as a click or frame key does.
 */
#include "accessibility_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "frame_p.h"

namespace {

// The title bar's icon and buttons, which the frame draws itself: each a
// button with the name a person would give it, pressed as a click would.
class TFramePartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TFramePartAccessible(TFrameWidget* frame, TFrameButton part) : frame(frame), part(part) {}

    bool isValid() const override { return frame != nullptr; }
    // A part has no object of its own; tools reach it only through the frame's child and childAt.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return frame != nullptr ? frame->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return frame != nullptr ? QAccessible::queryAccessibleInterface(frame.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || frame == nullptr)
            return {};
        switch (part) {
        case TFrameButton::Icon:
            return QStringLiteral("System menu");
        case TFrameButton::Minimize:
            return QStringLiteral("Minimize");
        case TFrameButton::Maximize:
            // The name follows the state, as Press does: while maximized the button posts
            // SC_RESTORE, so it reads as Restore.
            return frame->isMaximized() ? QStringLiteral("Restore") : QStringLiteral("Maximize");
        case TFrameButton::Close:
            return QStringLiteral("Close");
        case TFrameButton::None:
            break;
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (frame == nullptr)
            return {};
        const QRect r = frame->ButtonRect(part);
        // ButtonRect is in the frame's coordinates, and accessibility rectangles are on screen, so
        // the corner is mapped and the size kept.
        return {frame->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        return part == TFrameButton::Icon ? QAccessible::ButtonMenu : QAccessible::PushButton;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        // A part of a frame that has gone or is hidden reads as invisible rather than failing.
        state.invisible = frame == nullptr || !frame->isVisible();
        state.hasPopup = part == TFrameButton::Icon;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && frame != nullptr)
            frame->Press(part);
    }
    // Only the FRAME_KEYS rows that press this part and do not first go to the focused control,
    // since a control may take those before the frame sees them.
    QStringList keyBindingsForAction(const QString&) const override {
        QStringList names;
        for (const TFrameKey& key : FRAME_KEYS)
            if (key.Presses == part && !key.ControlFirst)
                names.append(QString::fromLatin1(key.Name));
        return names;
    }

    TFrameButton Part() const { return part; }

private:
    // Turns null when the frame is destroyed, which is why every method checks it before use.
    QPointer<TFrameWidget> frame;
    const TFrameButton part;
};

// A frame is a window named by its caption; the parts of its title bar come
// before its client area among its children.
class TFrameAccessible : public QAccessibleWidget {
public:
    explicit TFrameAccessible(TFrameWidget* frame)
        : QAccessibleWidget(frame, QAccessible::Window), frame(frame) {}
    ~TFrameAccessible() override {
        for (QAccessible::Id id : partIds)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    // A dialog's frame is read as a dialog: its title, then its texts.
    QAccessible::Role role() const override {
        return frame->property(DIALOG_PROPERTY).toBool() ? QAccessible::Dialog
                                                         : QAccessible::Window;
    }
    int childCount() const override {
        // Shown parts plus widget children: with icon, minimize, maximize and close shown and one
        // client widget, the count is 5.
        return static_cast<int>(shownParts().size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<TFrameButton> parts = shownParts();
        if (index < 0)
            return nullptr;
        if (index < static_cast<int>(parts.size()))
            return partInterface(parts[static_cast<std::size_t>(index)]);
        return QAccessibleWidget::child(index - static_cast<int>(parts.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<TFrameButton> parts = shownParts();
        // A part answers by its place among the parts shown now, and only if it is the interface
        // registered for that part; a part the style hides gives -1.
        if (auto* part = dynamic_cast<const TFramePartAccessible*>(child)) {
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (parts[i] == part->Part() && partInterface(parts[i]) == child)
                    return static_cast<int>(i);
            return -1;
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        // Widget children come after the parts: with four parts shown, the base class's index 0
        // becomes 4.
        return index < 0 ? -1 : static_cast<int>(parts.size()) + index;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Parts are checked first, because they are painted on the frame itself and the base class
        // would find no widget there.
        for (TFrameButton part : shownParts())
            if (QAccessibleInterface* found = partInterface(part); found->rect().contains(x, y))
                return found;
        return QAccessibleWidget::childAt(x, y);
    }

private:
    // Worked out on each call, in FRAME_BUTTONS order, because the style and the frame's width
    // decide which buttons have a rectangle.
    std::vector<TFrameButton> shownParts() const {
        std::vector<TFrameButton> parts;
        for (TFrameButton part : FRAME_BUTTONS)
            if (!frame->ButtonRect(part).isEmpty())
                parts.push_back(part);
        return parts;
    }
    QAccessibleInterface* partInterface(TFrameButton part) const {
        // Indexed by the enum's value; 0 means not yet registered, and the destructor skips those.
        QAccessible::Id& id = partIds[static_cast<std::size_t>(part)];
        if (id == 0) {
            // The toolkit's registry owns it from here; the frame deletes it
            // by its id (which the analyser cannot follow).
            auto made = std::make_unique<TFramePartAccessible>(frame, part);
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            id = QAccessible::registerAccessibleInterface(made.release());
        }
        // Fetched from the registry each time, which owns the interface once it is registered.
        return QAccessible::accessibleInterface(id);
    }

    TFrameWidget* frame;
    // By TFrameButton (None has none).
    mutable std::array<QAccessible::Id, std::size(FRAME_BUTTONS) + 1> partIds{};
};

} // namespace

QAccessibleInterface* NewFrameAccessible(TFrameWidget& Frame) {
    return new TFrameAccessible(&Frame);
}
