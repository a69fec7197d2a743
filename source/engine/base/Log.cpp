/*
 * Formats each message into a fixed stack buffer and passes it to the installed sink, or to
 * standard error when there is none. The sink pointer is atomic, so it can be replaced while other
 * threads log.
 */
#include "engine/base/Log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::atomic<LogSink> s_sink{nullptr};

void writeToStandardError(const char* text)
{
    char line[256];
    std::size_t length = std::strlen(text);
    // Leaves room in the buffer for the line break.
    if (length > 254) {
        length = 254;
    }
    std::memcpy(line, text, length);
    line[length++] = '\n';
    const char* cursor = line;
    while (length > 0) {
        ssize_t n = ::write(STDERR_FILENO, cursor, length);
        // write may take only part of the line or be interrupted by a signal; any other error
        // drops the rest.
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        cursor += n;
        length -= static_cast<std::size_t>(n);
    }
}

} // namespace

void setLogSink(LogSink sink)
{
    s_sink.store(sink);
}

void log(const char* format, ...)
{
    // 254 characters of text and the terminator.
    char text[255];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0) {
        text[0] = '\0';
    }
    // Loaded once, so the sink tested is the one called even if it is replaced meanwhile.
    LogSink sink = s_sink.load();
    if (sink) {
        sink(text);
    } else {
        writeToStandardError(text);
    }
}

} // namespace engine
