#include "platform/window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "accessibility_p.h"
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

// What the window's owner said of its client area, kept with the client
// area's widget and gone with it.
class TClientState : public QObject {
public:
    explicit TClientState(QWidget* client) : QObject(client) {}
    bool HasGrid = false;
    TAccessibleGrid Grid;
    int FocusRow = -1;
    int FocusColumn = -1;
    std::vector<QPointer<QWidget>> ReadingOrder;
};

TClientState* clientStateOf(const QWidget* client) {
    for (QObject* child : client->children())
        if (auto* state = dynamic_cast<TClientState*>(child))
            return state;
    return nullptr;
}

TClientState& makeClientState(QWidget* client) {
    TClientState* state = clientStateOf(client);
    return state != nullptr ? *state : *new TClientState(client);
}

const TClientState* gridStateOf(const QWidget* client) {
    const TClientState* state = clientStateOf(client);
    return state != nullptr && state->HasGrid ? state : nullptr;
}

class TGridAccessible;

// One cell: its words, its place, and whether the keyboard's cursor is on it.
class TCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCellAccessible(TGridAccessible& table, int row, int column)
        : tableInterface(table), row(row), column(column) {}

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
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    TGridAccessible& tableInterface;
    const int row, column;
};

// A client area: a table of its grid's cells where the window's owner set a
// grid, a plain client area otherwise. Its controls (and the lines told)
// follow the cells among its children.
class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TGridAccessible(QWidget* client) : QAccessibleWidget(client, QAccessible::Client) {}
    ~TGridAccessible() override {
        for (QAccessible::Id id : cellIds)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    const TClientState* grid() const { return gridStateOf(widget()); }
    int cellCount() const { return grid() != nullptr ? rowCount() * columnCount() : 0; }
    QRect cellRect(int row, int column) const {
        const TAccessibleGrid& g = grid()->Grid;
        const QPoint origin = widget()->mapToGlobal(QPoint(0, 0));
        return {origin.x() + column * g.CellWidth, origin.y() + row * g.CellHeight, g.CellWidth,
                g.CellHeight};
    }
    bool shown() const { return widget()->isVisible(); }
    bool isFocus(int row, int column) const {
        const TClientState* g = grid();
        return g != nullptr && g->FocusRow == row && g->FocusColumn == column;
    }

    QAccessible::Role role() const override {
        return grid() != nullptr ? QAccessible::Table : QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && grid() != nullptr)
            return ::text(grid()->Grid.Name);
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface && grid() != nullptr)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    int childCount() const override { return cellCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int cells = cellCount(), columns = columnCount();
        if (index < 0)
            return nullptr;
        if (index < cells && columns > 0)
            return cellAt(index / columns, index % columns);
        return controls().value(index - cells);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (auto* cell = dynamic_cast<const TCellAccessible*>(child))
            return cell->table() == this ? cell->rowIndex() * columnCount() + cell->columnIndex()
                                         : -1;
        const qsizetype index = controls().indexOf(const_cast<QAccessibleInterface*>(child));
        return index < 0 ? -1 : cellCount() + static_cast<int>(index);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (grid() != nullptr) {
            for (int row = 0; row < rowCount(); ++row)
                for (int column = 0; column < columnCount(); ++column)
                    if (cellRect(row, column).contains(x, y))
                        return cellAt(row, column);
        }
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        const TClientState* g = grid();
        if (g != nullptr && g->FocusRow >= 0)
            return cellAt(g->FocusRow, g->FocusColumn);
        return QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (grid() == nullptr || row < 0 || row >= rowCount() || column < 0 ||
            column >= columnCount())
            return nullptr;
        const std::size_t index =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount()) +
            static_cast<std::size_t>(column);
        if (cellIds.size() <= index)
            cellIds.resize(index + 1, 0);
        if (cellIds[index] == 0) {
            // The toolkit's registry owns it from here; the table deletes it
            // by its id (which the analyser cannot follow).
            auto cell =
                std::make_unique<TCellAccessible>(const_cast<TGridAccessible&>(*this), row, column);
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            cellIds[index] = QAccessible::registerAccessibleInterface(cell.release());
        }
        return QAccessible::accessibleInterface(cellIds[index]);
    }
    int selectedCellCount() const override { return focused() != nullptr ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (QAccessibleInterface* cell = focused())
            return {cell};
        return {};
    }
    QString columnDescription(int column) const override {
        return QStringLiteral("column %1").arg(column + 1);
    }
    QString rowDescription(int row) const override { return QStringLiteral("row %1").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid() != nullptr ? grid()->Grid.Columns : 0; }
    int rowCount() const override { return grid() != nullptr ? grid()->Grid.Rows : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The controls, those with a place in the reading order first.
    QList<QAccessibleInterface*> controls() const {
        QList<QAccessibleInterface*> made;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            made.append(QAccessibleWidget::child(i));
        const TClientState* state = clientStateOf(widget());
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
    QAccessibleInterface* focused() const {
        const TClientState* g = grid();
        return g != nullptr && g->FocusRow >= 0 ? cellAt(g->FocusRow, g->FocusColumn) : nullptr;
    }

    mutable std::vector<QAccessible::Id> cellIds;
};

bool TCellAccessible::isValid() const {
    return tableInterface.isValid() && tableInterface.grid() != nullptr &&
           row < tableInterface.rowCount() && column < tableInterface.columnCount();
}

QWindow* TCellAccessible::window() const {
    return tableInterface.window();
}

QAccessibleInterface* TCellAccessible::parent() const {
    return &tableInterface;
}

QAccessibleInterface* TCellAccessible::table() const {
    return &tableInterface;
}

QString TCellAccessible::text(QAccessible::Text t) const {
    const TClientState* g = tableInterface.grid();
    if (t != QAccessible::Name || g == nullptr || !g->Grid.CellText)
        return {};
    return ::text(g->Grid.CellText(row, column));
}

QRect TCellAccessible::rect() const {
    return tableInterface.grid() != nullptr ? tableInterface.cellRect(row, column) : QRect();
}

bool TCellAccessible::isSelected() const {
    return tableInterface.isFocus(row, column);
}

QAccessible::State TCellAccessible::state() const {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    state.focused = state.selected = tableInterface.isFocus(row, column);
    state.invisible = !tableInterface.shown();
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
    if (dynamic_cast<TClientWidget*>(widget) != nullptr)
        return new TGridAccessible(widget);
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
    TClientState& state = makeClientState(window->Client);
    state.HasGrid = true;
    state.Grid = std::move(Grid);
}

void SetReadingOrder(QWidget& Client, const std::vector<QWidget*>& Controls) {
    TClientState& state = makeClientState(&Client);
    state.ReadingOrder.assign(Controls.begin(), Controls.end());
}

void FocusAccessibleCell(HWND Window, int Row, int Column) {
    HWND__* window = FindWindowHandle(Window);
    TClientState* state = window != nullptr ? clientStateOf(window->Client) : nullptr;
    if (state == nullptr || !state->HasGrid)
        return;
    state->FocusRow = Row;
    state->FocusColumn = Column;
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(window->Client);
    QAccessibleTableInterface* table = client != nullptr ? client->tableInterface() : nullptr;
    if (QAccessibleInterface* cell = table != nullptr ? table->cellAt(Row, Column) : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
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
