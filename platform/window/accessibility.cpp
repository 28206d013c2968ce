#include "platform/window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "accessibility_p.h"
#include "client_area_p.h"
#include "frame_p.h"
#include "platform/window/accessibility_qt.h"
#include "platform/window/window_qt.h"

namespace {

// Lines told are kept this long (as objects) for readers that ask late.
constexpr int KEPT_ANNOUNCEMENTS = 8;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// ---- the grid of a client area ------------------------------------------------

} // namespace

// What the window's owner said of its client area, kept with the client
// area's widget and gone with it.
class TClientAccessibility : public QObject {
public:
    explicit TClientAccessibility(QWidget* client) : QObject(client) {}
    bool HasGrid = false;
    TAccessibleGrid Grid;
    int FocusRow = -1;
    int FocusColumn = -1;
    QString FocusWords;
    std::vector<QPointer<QWidget>> ReadingOrder;
};

namespace {

TClientAccessibility& accessibilityOf(HWND__& window) {
    if (window.Accessibility == nullptr)
        window.Accessibility = new TClientAccessibility(window.Client);
    return *window.Accessibility;
}

// The cell objects are a reader's way around the board: each says what it
// holds, the focused one what the keyboard's cursor is on.
constexpr QAccessible::Role CELL_ROLE = QAccessible::Cell;

class TGridAccessible;

// One cell: its words, its place, and whether the keyboard's cursor is on it.
class TCellAccessible : public QAccessibleInterface {
public:
    TCellAccessible(TGridAccessible& grid, int row, int column)
        : gridInterface(grid), row(row), column(column) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return CELL_ROLE; }
    QAccessible::State state() const override;

    int Row() const { return row; }
    int Column() const { return column; }
    const TGridAccessible& Grid() const { return gridInterface; }

private:
    TGridAccessible& gridInterface;
    const int row, column;
};

// A client area: its grid's cells where the window's owner set a grid, a
// plain client area otherwise. Its controls (and the lines told) follow the
// cells among its children.
class TGridAccessible : public QAccessibleWidget {
public:
    explicit TGridAccessible(TClientWidget* client)
        : QAccessibleWidget(client, QAccessible::Client), client(*client) {}
    ~TGridAccessible() override {
        for (QAccessible::Id id : cellIds)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    const TClientAccessibility* grid() const {
        const TClientAccessibility* state = client.Window().Accessibility;
        return state != nullptr && state->HasGrid ? state : nullptr;
    }
    int rows() const { return grid() != nullptr ? grid()->Grid.Rows : 0; }
    int columns() const { return grid() != nullptr ? grid()->Grid.Columns : 0; }
    int cellCount() const { return rows() * columns(); }
    QRect cellRect(int row, int column) const {
        const TCellRect cell = grid()->Grid.CellRect(row, column);
        return {widget()->mapToGlobal(QPoint(cell.Left, cell.Top)), QSize(cell.Width, cell.Height)};
    }
    bool shown() const { return widget()->isVisible(); }
    bool isFocus(int row, int column) const {
        const TClientAccessibility* g = grid();
        return g != nullptr && g->FocusRow == row && g->FocusColumn == column;
    }
    QString cellText(int row, int column) const {
        const TClientAccessibility* g = grid();
        if (g == nullptr)
            return {};
        if (isFocus(row, column))
            return g->FocusWords;
        return g->Grid.CellText ? ::text(g->Grid.CellText(row, column)) : QString();
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && grid() != nullptr)
            return ::text(grid()->Grid.Name);
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return cellCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int cells = cellCount();
        if (index < 0)
            return nullptr;
        if (index < cells)
            return cellAt(index / columns(), index % columns());
        return controls().value(index - cells);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (auto* cell = dynamic_cast<const TCellAccessible*>(child))
            return &cell->Grid() == this ? cell->Row() * columns() + cell->Column() : -1;
        const qsizetype index = controls().indexOf(const_cast<QAccessibleInterface*>(child));
        return index < 0 ? -1 : cellCount() + static_cast<int>(index);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int row = 0; row < rows(); ++row)
            for (int column = 0; column < columns(); ++column)
                if (cellRect(row, column).contains(x, y))
                    return cellAt(row, column);
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        const TClientAccessibility* g = grid();
        if (g != nullptr && g->FocusRow >= 0)
            return cellAt(g->FocusRow, g->FocusColumn);
        return QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* cellAt(int row, int column) const {
        if (row < 0 || row >= rows() || column < 0 || column >= columns())
            return nullptr;
        const std::size_t index =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(columns()) +
            static_cast<std::size_t>(column);
        if (cellIds.size() <= index)
            cellIds.resize(index + 1, 0);
        if (cellIds[index] == 0) {
            // The toolkit's registry owns it from here; the grid deletes it
            // by its id (which the analyser cannot follow).
            auto cell =
                std::make_unique<TCellAccessible>(const_cast<TGridAccessible&>(*this), row, column);
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            cellIds[index] = QAccessible::registerAccessibleInterface(cell.release());
        }
        return QAccessible::accessibleInterface(cellIds[index]);
    }

private:
    // The controls, those with a place in the reading order first.
    QList<QAccessibleInterface*> controls() const {
        QList<QAccessibleInterface*> made;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            made.append(QAccessibleWidget::child(i));
        const TClientAccessibility* state = client.Window().Accessibility;
        if (state == nullptr || state->ReadingOrder.empty())
            return made;
        QList<QAccessibleInterface*> ordered;
        for (const QPointer<QWidget>& control : state->ReadingOrder)
            for (QAccessibleInterface* child : made)
                if (child != nullptr && control != nullptr && child->object() == control)
                    ordered.append(child);
        for (QAccessibleInterface* child : made)
            if (!ordered.contains(child))
                ordered.append(child);
        return ordered;
    }

    TClientWidget& client;
    mutable std::vector<QAccessible::Id> cellIds;
};

bool TCellAccessible::isValid() const {
    return gridInterface.isValid() && gridInterface.grid() != nullptr &&
           row < gridInterface.rows() && column < gridInterface.columns();
}

QWindow* TCellAccessible::window() const {
    return gridInterface.window();
}

QAccessibleInterface* TCellAccessible::parent() const {
    return &gridInterface;
}

QString TCellAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? gridInterface.cellText(row, column) : QString();
}

QRect TCellAccessible::rect() const {
    return gridInterface.grid() != nullptr ? gridInterface.cellRect(row, column) : QRect();
}

QAccessible::State TCellAccessible::state() const {
    QAccessible::State state;
    state.focusable = true;
    state.focused = gridInterface.isFocus(row, column);
    state.invisible = !gridInterface.shown();
    return state;
}

// ---- lines told ---------------------------------------------------------------

// One line told: a widget of no size (it shows nothing) whose showing a
// screen reader speaks as a notification.
class TAnnouncement : public QWidget {
public:
    TAnnouncement(QWidget* client, const QString& line) : QWidget(client) {
        setAccessibleName(line);
        setGeometry(0, 0, 0, 0);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
};

QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (TFrameWidget* frame = FrameOf(widget))
        return NewFrameAccessible(*frame);
    if (auto* client = dynamic_cast<TClientWidget*>(widget))
        return new TGridAccessible(client);
    if (dynamic_cast<TAnnouncement*>(widget) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

void InstallAccessibleWindows() {
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(&windowAccessible);
    installed = true;
}

void SetAccessibleGrid(HWND Window, TAccessibleGrid Grid) {
    HWND__* window = FindWindowHandle(Window);
    if (window == nullptr)
        return;
    TClientAccessibility& state = accessibilityOf(*window);
    state.HasGrid = true;
    state.Grid = std::move(Grid);
}

void SetReadingOrder(QWidget& Client, const std::vector<QWidget*>& Controls) {
    auto* client = dynamic_cast<TClientWidget*>(&Client);
    if (client == nullptr)
        return;
    TClientAccessibility& state = accessibilityOf(client->Window());
    state.ReadingOrder.assign(Controls.begin(), Controls.end());
}

void FocusAccessibleCell(HWND Window, int Row, int Column, std::string Words) {
    HWND__* window = FindWindowHandle(Window);
    TClientAccessibility* state = window != nullptr ? window->Accessibility : nullptr;
    if (state == nullptr || !state->HasGrid)
        return;
    const QString words = text(Words);
    if (state->FocusRow == Row && state->FocusColumn == Column && state->FocusWords == words)
        return;
    state->FocusRow = Row;
    state->FocusColumn = Column;
    state->FocusWords = words;
    if (!QAccessible::isActive())
        return;
    auto* grid =
        dynamic_cast<TGridAccessible*>(QAccessible::queryAccessibleInterface(window->Client));
    if (QAccessibleInterface* cell = grid != nullptr ? grid->cellAt(Row, Column) : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TellMenuOpened(QMenu& Menu) {
    if (!QAccessible::isActive())
        return;
    const QList<QAction*> entries = Menu.actions();
    for (int i = 0; i < entries.size(); ++i) {
        QAction* entry = entries[i];
        if (entry->isSeparator() || !entry->isEnabled() || !entry->isVisible())
            continue;
        Menu.setActiveAction(entry);
        QAccessibleEvent focus(&Menu, QAccessible::Focus);
        focus.setChild(i);
        QAccessible::updateAccessibility(&focus);
        return;
    }
}

void SetAccessibleDescription(HWND Window, const std::string& Text) {
    if (HWND__* window = FindWindowHandle(Window))
        window->Frame->setAccessibleDescription(text(Text));
}

void Announce(HWND Window, const std::string& Text) {
    HWND__* window = FindWindowHandle(Window);
    if (window == nullptr)
        return;
    std::vector<TAnnouncement*> told;
    for (QObject* child : window->Client->children())
        if (auto* line = dynamic_cast<TAnnouncement*>(child))
            told.push_back(line);
    for (std::size_t i = 0; i + KEPT_ANNOUNCEMENTS <= told.size(); ++i)
        delete told[i];
    (new TAnnouncement(window->Client, text(Text)))->show();
}
