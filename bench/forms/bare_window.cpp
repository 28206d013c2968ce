// The yardstick for the program's start-up: a bare toolkit window of the
// main window's size, built the same way, that paints itself red.

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {
class RedWindow : public QWidget {
public:
    RedWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window) { setFixedSize(756, 494); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    RedWindow window;
    const QRect screen = QApplication::primaryScreen()->geometry();
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
    window.show();
    return QApplication::exec();
}
