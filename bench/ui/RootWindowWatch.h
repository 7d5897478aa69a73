#pragma once

// An X server of the bench's own (Xvfb, black root) and a watch on its root window: whether any
// pixel of the screen is lit yet, read with GetImage from outside the programs that draw there.
#include <string>

struct xcb_connection_t;

class OwnXServer {
public:
    OwnXServer();  // starts Xvfb on a free display, 1280 x 800 x 24, and waits until it answers
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool running() const { return pid > 0; }
    const std::string& display() const { return name; }

private:
    int pid = -1;
    std::string name;
};

class RootWindowWatch {
public:
    explicit RootWindowWatch(const std::string& display);
    ~RootWindowWatch();
    RootWindowWatch(const RootWindowWatch&) = delete;
    RootWindowWatch& operator=(const RootWindowWatch&) = delete;

    bool connected() const { return connection != nullptr; }
    // One read of the whole screen: true once some pixel is not black.
    bool anyPixelLit();

private:
    xcb_connection_t* connection = nullptr;
    unsigned root = 0;
    int width = 0;
    int height = 0;
};
