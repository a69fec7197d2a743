#pragma once

#include <string>

namespace engine {
class Ref;
class __Array;
class __Dictionary;
class __String;
} // namespace engine

// Small readers and writers over the engine's dictionaries for the
// dictionary form of models, attributes and curves. Keys are the plain names.
// Every reader tolerates a missing dictionary, a missing key and a value of
// another kind than asked: it answers null or false and the caller leaves
// its field as it was.

// The text under the key, or null when the key is absent or holds no text.
const engine::__String* dictionaryText(const engine::__Dictionary* dictionary, const std::string& key);
// True, with the text, when the key holds a text that is not empty.
bool dictionaryNonEmptyText(const engine::__Dictionary* dictionary, const std::string& key, std::string& text);
// The dictionary or array under the key, or null.
engine::__Dictionary* dictionaryForKey(const engine::__Dictionary* dictionary, const std::string& key);
engine::__Array* arrayForKey(const engine::__Dictionary* dictionary, const std::string& key);

// Puts a new text under the key.
void putDictionaryText(engine::__Dictionary* dictionary, const std::string& key, const std::string& text);
// Puts a new text formatted like printf ("C" numbers) under the key.
void putDictionaryFormat(engine::__Dictionary* dictionary, const std::string& key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
