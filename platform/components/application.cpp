#include "platform/components/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glib.h>

#include "application_p.h"
#include "platform/base/program_identity.h"
#include "platform/base/start_gate.h"
#include "platform/components/form.h"
#include "platform/graphics/font_map_qt.h"
#include "platform/graphics/picture_qt.h"
#include "platform/graphics/surface_memory_qt.h"
#include "platform/resource/resource.h"
#include "platform/resource/translation.h"
#include "platform/window/desktop_hints_qt.h"
#include "platform/window/display_qt.h"
#include "platform/window/held_input_qt.h"
#include "platform/window/message_queue_qt.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"

TApplication* const Application = new TApplication;

namespace {

// True when the toolkit's loop runs on GLib's main context (its usual loop
// on Linux, X and Wayland alike), whose sources can be asked whether they
// have work without a pass of the loop.
bool glibLoop = false;

// True when a pass of the toolkit's loop would find something to do. Every
// source says so in its prepare step: posted events (ours and the toolkit's
// own, such as a widget's update), every wake-up of the loop (which is how
// the display's reader thread hands over input and expose events), and due
// timers. Only a watched file descriptor needs a poll to tell; when any is
// watched beside the loop's own wake-up descriptor, the answer is yes, and
// the full pass polls it. Nothing is taken or dispatched here: a ready
// source stays marked ready for the pass that follows.
bool toolkitHasWork() {
    if (!glibLoop)
        return true;
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context))
        return true;
    gint priority = 0;
    bool waiting = g_main_context_prepare(context, &priority);
    if (!waiting) {
        gint timeout = 0;
        GPollFD descriptors[2];
        waiting = g_main_context_query(context, priority, &timeout, descriptors, 2) > 1;
    }
    g_main_context_release(context);
    return waiting;
}

// Memory warmed for the first surfaces while the toolkit starts: a main
// window's and one picture of about its size (the board's are 750 x 468 and
// 750 x 550, 32 bits a pixel).
constexpr std::size_t FIRST_SURFACES_BYTES = 3 << 20;

// The program's icon: MAINICON's true-colour images, 16 to 64 pixels, from
// their PNG copies (see resources/CMakeLists.txt). (Given a path, QIcon
// would look the file's type up in the MIME database and load every image
// plugin to ask it.)
QIcon programIcon() {
    QIcon icon;
    for (const char* name : {"MAINICON16", "MAINICON32", "MAINICON48", "MAINICON64"}) {
        const auto data = FindResourceData("PNG", name);
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                                         static_cast<qsizetype>(data.size()));
        for (const QImage& image : ReadPictureImages(bytes, "png"))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Tells the toolkit who the program is (SetProgramIdentity): the desktop
// entry, by which a Wayland desktop finds the windows' name and icon, and
// the name, which the accessibility bus shows. The application's name, and
// with it the X window class, stays the program file's name, which the
// desktop entry names as StartupWMClass.
// The toolkit's own words (key names beside a menu entry, its standard
// buttons) in the program's language, from the catalogues the toolkit
// installs for itself; English, as written, when there is none.
void installToolkitTranslations() {
    const std::string& language = ChosenLanguage();
    if (language.empty())
        return;
    static QTranslator toolkit;
    if (toolkit.load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);
}

void tellToolkitIdentity() {
    const TProgramIdentity& identity = ProgramIdentity();
    QGuiApplication::setDesktopFileName(QString::fromStdString(identity.DesktopEntryId));
    if (!identity.Name.empty())
        NameOnAccessibilityBus(QString::fromStdString(identity.Name));
}

} // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    if (initialized)
        return;
    initialized = true;
    if (QApplication::instance() == nullptr) {
        ChooseDisplay();
        const std::jthread fonts = WarmUpFontConfiguration();
        // The start-up cue waits for the first window's first paint (half a
        // second at most): SDL and its libraries load while it is shown.
        HoldStartGate(std::chrono::milliseconds(500));
        WarmUpSurfaceMemory(FIRST_SURFACES_BYTES);
        // The toolkit keeps argc and argv for the life of the application.
        static int argc = 1;
        static char* argv[] = {program_invocation_name, nullptr};
        new QApplication(argc, argv);
    }
    installToolkitTranslations();
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon());
    tellToolkitIdentity();
    StartMessageQueue(&DispatchMessage);
    glibLoop = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
}

void TApplication::adopt(TCustomForm& form) {
    if (mainForm == nullptr)
        mainForm = &form;
}

void TApplication::ComponentRemoved(TComponent* AComponent) {
    if (mainForm == AComponent)
        mainForm = nullptr;
}

void FormPainted(TCustomForm& Form) {
    // The start gate, held since Initialize, opens on the main form's first
    // paint (later ones find it open).
    if (&Form == Application->MainForm())
        OpenStartGate();
}

void TApplication::showIfVisible(TCustomForm& form) {
    if (form.Visible())
        form.Show();
}

void TApplication::Run() {
    Initialize();
    if (mainForm != nullptr && !mainForm->Visible())
        mainForm->Show();
    while (!terminated && mainForm != nullptr)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Off the screen at once, though OnDestroy handlers may still take time.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TCustomForm*>(Components(i)))
            form->Hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    DestroyComponents();
}

void TApplication::ProcessMessages() {
    FlushWindowDrawing();
    // A pass of the toolkit's loop with nothing to do costs a system call
    // and more; the search calls this thousands of times.
    if (toolkitHasWork())
        QCoreApplication::processEvents();
}

void TApplication::Terminate() {
    terminated = true;
}

std::string TApplication::Title() const {
    return TitleFromProgramPath(program_invocation_name);
}

void TApplication::HandleException(TObject*) {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        // TRANSLATORS: the error report's message for an error that says
        // nothing of itself; a full stop is added when it ends without one.
        ShowException(std::runtime_error(Tr("Unknown error")));
    }
}

void TApplication::ShowException(const std::exception& E) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()),
                    QString::fromStdString(ExceptionMessageText(E.what())), QMessageBox::Ok);
    box.exec();
}

std::string ExceptionMessageText(std::string_view Message) {
    std::string text(Message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string TitleFromProgramPath(std::string_view Path) {
    std::string_view name = Path.substr(Path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string title;
    for (char c : name)
        title += static_cast<char>(title.empty() ? std::toupper(static_cast<unsigned char>(c))
                                                 : std::tolower(static_cast<unsigned char>(c)));
    return title;
}

void DispatchMessage(MSG& Message) {
    // Once the application is terminated its loop is over as far as input
    // goes: what is still queued, or held back during the last handler, is
    // left unhandled, so no move is played after the window was closed.
    if (Application->Terminated())
        return;
    if (THeldInput::Hold(Message))
        return;
    CallHandler([&] {
        bool handled = false;
        // A copy: the hook may replace Application->OnMessage while it runs.
        if (TMessageEvent hook = Application->OnMessage)
            hook(Message, handled);
        if (handled)
            return;
        if (HWND__* window = FindWindowHandle(Message.hwnd))
            window->Procedure(Message);
    });
}
