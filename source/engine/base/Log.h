#pragma once

namespace engine {

// The engine's log: printf-like, one line per call, at most 254 characters of
// text. The program installs where the lines go (setLogSink) when it starts;
// until then they go to standard error, each with its line break.
//
// Texts that come from game data are always passed as arguments, never as the
// format.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives one formatted line, without its line break. Callable from any
// thread the engine logs from.
using LogSink = void (*)(const char* text);
// Installs the sink (null: standard error again).
void setLogSink(LogSink sink);

} // namespace engine
