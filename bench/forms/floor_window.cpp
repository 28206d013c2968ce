// The floor under the program's start-up and memory: the bare window, plus
// what the game cannot do without whatever its code. Before the window
// shows, a 750 x 550 picture at 32 bits with the banner's text drawn on it
// (96 px bold Arial); each paint draws the caption in the toolkit's default
// face and copies the picture; after the first paint the sound library is
// loaded and its device opened on a thread, as the program's sound player
// does. The window's middle stays red, as the bare window's.

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace {

// Silence, as the device asks for it.
void SDLCALL silence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
}

// Loads SDL and opens the default device as the program's player does
// (44.1 kHz, 16-bit stereo, 512 frames), then keeps it playing.
void openAudio() {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;
    const auto setHint = reinterpret_cast<decltype(&SDL_SetHint)>(dlsym(library, "SDL_SetHint"));
    const auto init =
        reinterpret_cast<decltype(&SDL_InitSubSystem)>(dlsym(library, "SDL_InitSubSystem"));
    const auto open =
        reinterpret_cast<decltype(&SDL_OpenAudioDevice)>(dlsym(library, "SDL_OpenAudioDevice"));
    const auto pause =
        reinterpret_cast<decltype(&SDL_PauseAudioDevice)>(dlsym(library, "SDL_PauseAudioDevice"));
    if (setHint == nullptr || init == nullptr || open == nullptr || pause == nullptr)
        return;
    setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (init(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec wanted{}, got{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = &silence;
    const SDL_AudioDeviceID device = open(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device != 0)
        pause(device, 0);
}

class FloorWindow : public QWidget {
public:
    FloorWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window),
          picture(750, 550, QImage::Format_RGB32) {
        setFixedSize(756, 494);
        picture.fill(Qt::red);
        QFont banner("Arial");
        banner.setBold(true);
        banner.setPixelSize(96);
        QPainter painter(&picture);
        painter.setFont(banner);
        painter.setPen(Qt::yellow);
        painter.drawText(QPoint(60, 20 + QFontMetrics(banner).ascent()), "QUADREL 4");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::red);
        painter.drawImage(3, 23, picture);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(22, 15), "Ovrin Tarvek Presents Quadrel 4");
        painter.end();
        if (!audioStarted)
            std::thread(openAudio).detach();
        audioStarted = true;
    }

private:
    QImage picture;
    bool audioStarted = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FloorWindow window;
    const QRect screen = QApplication::primaryScreen()->geometry();
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
    window.show();
    return QApplication::exec();
}
