/*
 * Formats each log line in a stack buffer, then appends it to the calling thread's capture list
 * or, with none set, writes it to standard error; engine lines take the same path.
 */
#include "core/VxLog.h"

#include "engine/base/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Borrowed: the list must outlive its capture.
thread_local std::vector<std::string>* t_capturedLines = nullptr;

void writeAll(const char* cursor, std::size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(STDERR_FILENO, cursor, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // After a short write the loop continues with the rest: 60 of 100 bytes taken leaves 40.
        cursor += n;
        length -= static_cast<std::size_t>(n);
    }
}

void engineLine(const char* text)
{
    log("%s", text);
}

// The engine's lines join this log (and its captures) from the start.
[[maybe_unused]] const bool s_engineSinkInstalled = (engine::setLogSink(&engineLine), true);

} // namespace

std::vector<std::string>* captureLogLines(std::vector<std::string>* lines)
{
    std::vector<std::string>* previous = t_capturedLines;
    t_capturedLines = lines;
    return previous;
}

void writeLogLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // Bypasses any capture set on this thread.
        writeAll(line.data(), line.size());
    }
}

void log(const char* format, ...)
{
    // 255 bytes of formatted text (254 characters and the terminator), then
    // the line break in the same write.
    char line[256];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(line, 255, format, args);
    va_end(args);
    if (written < 0) {
        line[0] = '\0';
    }
    // Measured, because vsnprintf returns the untruncated length: for 300 characters it gives 300,
    // while the buffer holds 254.
    std::size_t length = std::strlen(line);
    // Overwrites the terminator, so the length must travel with the text from here.
    line[length++] = '\n';
    if (t_capturedLines) {
        t_capturedLines->emplace_back(line, length);
        return;
    }
    writeAll(line, length);
}
