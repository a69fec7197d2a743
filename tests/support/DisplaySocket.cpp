/*
 * Listens at the addresses where X and Wayland clients look for a display, and finds an X display
 * number that nothing serves. The factories build an address and hand it to listenAt, whose
 * descriptor, or -1, the DisplaySocket then owns. unservedXDisplay builds its addresses the same
 * way but tries to connect to them. Connections are never accepted here; a client's connect
 * succeeds through the listen backlog alone.
 */
#include "support/DisplaySocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace testsupport {

namespace {

const char* const kXSocketFolder = "/tmp/.X11-unix/X";

// A unix address: the path, or with `abstract` the name in the abstract
// namespace (a leading zero byte, no file); its length in `length`.
sockaddr_un unixAddress(const std::string& name, bool abstract, socklen_t& length)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // Longer names are cut to fit, with one byte kept for the closing zero of a path.
    const std::size_t size = std::min(name.size(), sizeof address.sun_path - offset - 1);
    std::memcpy(address.sun_path + offset, name.data(), size);
    // Every byte within the length belongs to an abstract name, so a closing zero counted there
    // would make a different name. The 19 characters of "/tmp/.X11-unix/X900" count as 1 + 19 when
    // abstract and as 19 + 1 when a path.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + size + (abstract ? 0 : 1));
    return address;
}

sockaddr_in tcpAddress(int number)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // X display n listens on TCP port 6000 + n, so display 900 leads to port 6900.
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket listening at the address; -1 when it cannot.
int listenAt(int family, const sockaddr* address, socklen_t length)
{
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return -1;
    }
    if (bind(socket, address, length) != 0 || listen(socket, 4) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// Whether something takes a connection at the address.
bool answers(int family, const sockaddr* address, socklen_t length)
{
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    const bool connected = connect(socket, address, length) == 0;
    close(socket);
    return connected;
}

} // namespace

DisplaySocket DisplaySocket::xAbstract(int number)
{
    socklen_t length = 0;
    const sockaddr_un address = unixAddress(kXSocketFolder + std::to_string(number), true, length);
    return DisplaySocket(listenAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length));
}

DisplaySocket DisplaySocket::xTcp(int number)
{
    const sockaddr_in address = tcpAddress(number);
    return DisplaySocket(listenAt(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

DisplaySocket DisplaySocket::file(const std::string& path)
{
    socklen_t length = 0;
    const sockaddr_un address = unixAddress(path, false, length);
    DisplaySocket socket(listenAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length));
    // The path is kept only after a successful bind; otherwise the destructor would delete a file
    // that belongs to someone else.
    if (socket.listening()) {
        socket.m_file = path;
    }
    return socket;
}

int DisplaySocket::unservedXDisplay()
{
    for (int number = 900; number < 1000; ++number) {
        const std::string name = kXSocketFolder + std::to_string(number);
        socklen_t abstractLength = 0;
        const sockaddr_un abstract = unixAddress(name, true, abstractLength);
        const sockaddr_in tcp = tcpAddress(number);
        // A socket file that merely exists rules the number out, even if nobody listens behind it.
        // The connections are tried only when there is no such file.
        if (access(name.c_str(), F_OK) != 0 &&
            !answers(AF_UNIX, reinterpret_cast<const sockaddr*>(&abstract), abstractLength) &&
            !answers(AF_INET, reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp)) {
            return number;
        }
    }
    return -1;
}

DisplaySocket::DisplaySocket(DisplaySocket&& other) noexcept : m_socket(other.m_socket), m_file(std::move(other.m_file))
{
    // The source must give up both, or its destructor would close the descriptor and delete the
    // file still in use by the new object.
    other.m_socket = -1;
    other.m_file.clear();
}

DisplaySocket::~DisplaySocket()
{
    if (m_socket >= 0) {
        close(m_socket);
    }
    // Closing a unix socket leaves its file behind, and a later bind to the same path would then
    // fail.
    if (!m_file.empty()) {
        unlink(m_file.c_str());
    }
}

} // namespace testsupport
