#pragma once
// What a desktop gives a program, for a benchmark of its own: an X server,
// connections that read its pixels back and click, and a session bus.
// Header only; the benchmark links xcb (and xcb-xtest, to click).
//
//   XServer server("bench_x");     // Xvfb, 1024 x 768; DISPLAY names it
//   XConnection x;                 // a connection of the caller's own
//   x.Pixel(100, 200);             // 0xRRGGBB on the screen
//   x.Click(100, 200);             // the first button pressed and let go there
//   SessionBus bus("bench_x");     // DBUS_SESSION_BUS_ADDRESS names it

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

constexpr int SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768;

// Xvfb on the first free display, with a private runtime directory; DISPLAY
// and XDG_RUNTIME_DIR name them for this process and what it starts. Ends the
// process with a message when the server does not come up.
class XServer {
public:
    explicit XServer(const char* who) {
        char runtime[] = "/tmp/q4-bench-XXXXXX";
        runtimeDir = mkdtemp(runtime);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        int fds[2];
        if (pipe(fds) != 0)
            std::abort();
        xvfb = fork();
        if (xvfb == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string screen =
                std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0",
                   screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes in pieces; the pipe must stay open until the
        // newline, or the server fails writing it.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            std::fprintf(stderr, "%s: Xvfb did not start\n", who);
            std::exit(1);
        }
        Display = ":" + number;
        setenv("DISPLAY", Display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    ~XServer() {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        rmdir(runtimeDir.c_str());
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string Display;

private:
    std::string runtimeDir;
    pid_t xvfb = 0;
};

// A connection of its own to the X server named by DISPLAY.
class XConnection {
public:
    XConnection()
        : Connection(xcb_connect(nullptr, nullptr)),
          Root(xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root) {}
    ~XConnection() { xcb_disconnect(Connection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // The screen's pixel at (x, y) as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) {
        auto* reply = xcb_get_image_reply(Connection,
                                          xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Root,
                                                        static_cast<int16_t>(x),
                                                        static_cast<int16_t>(y), 1, 1, ~0u),
                                          nullptr);
        std::uint32_t pixel = 0;
        if (reply != nullptr) {
            std::memcpy(&pixel, xcb_get_image_data(reply), 4);
            free(reply);
        }
        return pixel & 0xFFFFFF;
    }

    // A click at screen point (x, y), where a pointing device's press
    // enters: through XTest.
    void Click(int x, int y) {
        xcb_test_fake_input(Connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_test_fake_input(Connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(Connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(Connection);
    }

    xcb_connection_t* const Connection;
    const xcb_window_t Root;
};

// A session bus, as every desktop session has one. Without it, each library
// that looks for the bus (the toolkit's accessibility, SDL) forks a bus
// launcher from the program it runs in, which is a cost of the benchmark's
// bare surroundings rather than of the program.
class SessionBus {
public:
    explicit SessionBus(const char* who) {
        int fds[2];
        if (pipe(fds) != 0)
            std::abort();
        daemon = fork();
        if (daemon == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork",
                   ("--print-address=" + std::to_string(fds[1])).c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string address;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(fds[0]);
        if (address.empty()) {
            std::fprintf(stderr, "%s: dbus-daemon did not start\n", who);
            std::exit(1);
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    ~SessionBus() {
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

private:
    pid_t daemon = 0;
};
