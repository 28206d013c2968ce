#include "platform/window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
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
    // The focused cell's description; not said after a quiet move, nor, once
    // said with its move, when a reader comes back to the cell.
    QString FocusWords;
    bool FocusQuiet = false;
    bool FocusWordsOnce = false;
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
    // A cell's own words, wherever a reader meets it (flat review, the
    // pointer, the focus).
    QString cellText(int row, int column) const {
        const TClientAccessibility* g = grid();
        if (g == nullptr)
            return {};
        return g->Grid.CellText ? ::text(g->Grid.CellText(row, column)) : QString();
    }
    // What the keyboard's cursor on the cell adds, said with the focus.
    QString cellDescription(int row, int column) const {
        const TClientAccessibility* g = grid();
        if (g == nullptr || !isFocus(row, column) || g->FocusQuiet)
            return {};
        return g->FocusWords;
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
    if (t == QAccessible::Name)
        return gridInterface.cellText(row, column);
    if (t == QAccessible::Description)
        return gridInterface.cellDescription(row, column);
    return {};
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

// The focused cell, told to readers as the focus; whether one was told.
bool tellFocusedCell(HWND__& window) {
    const TClientAccessibility* state = window.Accessibility;
    if (state == nullptr || state->FocusRow < 0 || !QAccessible::isActive())
        return false;
    auto* grid =
        dynamic_cast<TGridAccessible*>(QAccessible::queryAccessibleInterface(window.Client));
    QAccessibleInterface* cell =
        grid != nullptr ? grid->cellAt(state->FocusRow, state->FocusColumn) : nullptr;
    if (cell == nullptr)
        return false;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    return true;
}

// A window's focus as a reader follows it: the greeting goes with the first
// loss of the focus, and each time the window gets the focus back its
// focused cell has it for the reader too (the toolkit tells only the client
// area, after the window), once the toolkit has told its own.
class TFocusWatch : public QObject {
public:
    static constexpr const char* NAME = "TFocusWatch";
    explicit TFocusWatch(HWND__& window) : QObject(window.Frame), window(window) {
        setObjectName(QLatin1String(NAME));
    }
    bool Greeting = false;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate)
            EndGreeting();
        else if (event->type() == QEvent::WindowActivate)
            TellCellSoon();
        return false;
    }
    // Heard once is enough: a reader reads the window again as a menu of
    // its opens and closes.
    void EndGreeting() {
        if (Greeting)
            window.Frame->setAccessibleDescription(QString());
        Greeting = false;
    }
    void TellCellSoon() {
        QTimer::singleShot(0, this, [this] {
            if (TClientAccessibility* state = window.Accessibility; state && state->FocusWordsOnce)
                state->FocusQuiet = true;
            tellFocusedCell(window);
        });
    }

private:
    HWND__& window;
};

void watchFocus(HWND__& window, bool greeting) {
    auto* watch = window.Frame->findChild<TFocusWatch*>(QLatin1String(TFocusWatch::NAME),
                                                        Qt::FindDirectChildrenOnly);
    if (watch == nullptr) {
        watch = new TFocusWatch(window);
        window.Frame->installEventFilter(watch);
    }
    watch->Greeting = watch->Greeting || greeting;
}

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

bool ScreenReaderListens() {
    return QAccessible::isActive();
}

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
    watchFocus(*window, false);
}

void SetReadingOrder(QWidget& Client, const std::vector<QWidget*>& Controls) {
    auto* client = dynamic_cast<TClientWidget*>(&Client);
    if (client == nullptr)
        return;
    TClientAccessibility& state = accessibilityOf(client->Window());
    state.ReadingOrder.assign(Controls.begin(), Controls.end());
}

namespace {

bool focusCell(HWND Window, int Row, int Column, const std::string& Words, bool Quietly,
               bool Once) {
    HWND__* window = FindWindowHandle(Window);
    TClientAccessibility* state = window != nullptr ? window->Accessibility : nullptr;
    if (state == nullptr || !state->HasGrid)
        return false;
    const QString words = text(Words);
    if (state->FocusRow == Row && state->FocusColumn == Column && state->FocusWords == words &&
        state->FocusQuiet == Quietly && state->FocusWordsOnce == Once)
        return false;
    const bool moved = state->FocusRow != Row || state->FocusColumn != Column;
    state->FocusRow = Row;
    state->FocusColumn = Column;
    state->FocusWords = words;
    state->FocusQuiet = Quietly;
    state->FocusWordsOnce = Once;
    // A reader reads a focused object once, as its focus lands there: new
    // words on the cell it is on reach it with the next move.
    return moved && tellFocusedCell(*window);
}

} // namespace

void FocusAccessibleCell(HWND Window, int Row, int Column, std::string Words, bool Quietly) {
    focusCell(Window, Row, Column, Words, Quietly, false);
}

bool FocusAccessibleCellSaying(HWND Window, int Row, int Column, std::string Line) {
    return focusCell(Window, Row, Column, Line, false, true);
}

void SetAccessibleGreeting(HWND Window, const std::string& Text) {
    HWND__* window = FindWindowHandle(Window);
    if (window == nullptr)
        return;
    window->Frame->setAccessibleDescription(text(Text));
    watchFocus(*window, true);
}

void SetAccessibleDialog(HWND Window) {
    if (HWND__* window = FindWindowHandle(Window))
        window->Frame->setProperty(DIALOG_PROPERTY, true);
}

void TellMenuOpened(QMenu& Menu) {
    if (!QAccessible::isActive())
        return;
    HoldWindowActivationNews(Menu);
    // Closed, the menu leaves the reader on the window's focused cell.
    QWidget* owner = Menu.parentWidget() != nullptr ? Menu.parentWidget()->window() : nullptr;
    if (auto* watch = owner != nullptr
                          ? owner->findChild<TFocusWatch*>(QLatin1String(TFocusWatch::NAME),
                                                           Qt::FindDirectChildrenOnly)
                          : nullptr) {
        watch->EndGreeting();
        QObject::connect(&Menu, &QMenu::aboutToHide, watch, [watch] { watch->TellCellSoon(); });
    }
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
