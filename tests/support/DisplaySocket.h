#pragma once

#include <string>

namespace testsupport {

// A socket that listens where a display's name leads a client, with no
// server behind it (what a check that only looks for the server finds): the
// abstract socket of an X display of this machine, the TCP port of an X
// display of a host, or a Wayland display's socket file. It stops listening
// when destroyed.
class DisplaySocket {
public:
    // The abstract socket of the X display ":number".
    static DisplaySocket xAbstract(int number);
    // The TCP port of the X display "127.0.0.1:number".
    static DisplaySocket xTcp(int number);
    // A socket file at the path.
    static DisplaySocket file(const std::string& path);

    // The number of an X display of this machine that nothing serves: neither
    // its socket file, nor its abstract socket, nor its TCP port on
    // 127.0.0.1 takes a connection; -1 when none of 900 to 999 is free.
    static int unservedXDisplay();

    DisplaySocket(DisplaySocket&& other) noexcept;
    DisplaySocket& operator=(DisplaySocket&&) = delete;
    DisplaySocket(const DisplaySocket&) = delete;
    DisplaySocket& operator=(const DisplaySocket&) = delete;
    ~DisplaySocket();

    bool listening() const { return m_socket >= 0; }

private:
    explicit DisplaySocket(int socket) : m_socket(socket) {}

    int m_socket = -1;
    std::string m_file;
};

} // namespace testsupport
