#pragma once

// The program's debug log: printf-like, at most 254 characters of text per
// line, written to standard error together with its line break in one write,
// so lines from two threads never interleave. Callable from any thread.
//
// Texts that come from game data or scripts are always passed as arguments,
// never as the format.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
