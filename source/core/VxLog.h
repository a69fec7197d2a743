#pragma once

// The program's debug log: printf-like, at most 254 characters of text per
// line, written to standard error together with its line break in one write,
// so lines from two threads never interleave. Callable from any thread.
//
// Texts that come from game data or scripts are always passed as arguments,
// never as the format.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

#include <string>
#include <vector>

// While set on a thread, that thread's log lines (with their line breaks)
// are added to the list instead of being written; returns the list set
// before. Work done ahead on another thread keeps its lines for the thread
// that later takes its result, so the log keeps its order.
std::vector<std::string>* captureLogLines(std::vector<std::string>* lines);
// Writes lines kept by a capture, in order.
void writeLogLines(const std::vector<std::string>& lines);
