/*
 * Runs an Xvfb of its own on a free display number and tells from outside whether anything has
 * been drawn there. The server is forked, then polled with short-lived watches until one connects,
 * and it is terminated with its owner. Its root window starts black, so one non-zero pixel means a
 * program has painted. A watch keeps its own connection and reads the whole root window afresh on
 * each query.
 */
#include "RootWindowWatch.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first display number from `from` on whose socket and lock file nobody holds.
int freeDisplay(int from) {
    for (int number = from; number < from + 200; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
            return number;
    }
    return -1;
}

}  // namespace

OwnXServer::OwnXServer() {
    // The process id spreads benches that run at once: pid 12345 starts the search at 300 + 45 =
    // 345.
    const int number = freeDisplay(300 + ::getpid() % 300);
    if (number < 0) return;
    name = ":" + std::to_string(number);
    pid = ::fork();
    if (pid == 0) {
        ::execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x800x24", "-br", "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Allows the server about 5 seconds, 200 tries 25 ms apart, to accept a connection.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (RootWindowWatch(name).connected()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

OwnXServer::~OwnXServer() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

RootWindowWatch::RootWindowWatch(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns an object even on failure, and that too must be released.
        xcb_disconnect(c);
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    connection = c;
    root = screen->root;
    width = screen->width_in_pixels;
    height = screen->height_in_pixels;
}

RootWindowWatch::~RootWindowWatch() {
    if (connection) xcb_disconnect(connection);
}

bool RootWindowWatch::anyPixelLit() {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0x00FFFFFF),
        nullptr);
    if (!image) return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool lit = false;
    // 32 bits a pixel at depth 24; the plane mask leaves the padding byte zero.
    for (int i = 0; i + 8 <= length && !lit; i += 8) {
        // Compares two pixels at a time; memcpy avoids any alignment demand on the image data.
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        lit = word != 0;
    }
    std::free(image);
    return lit;
}
