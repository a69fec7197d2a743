/*
 * Reads and writes typed entries of engine dictionaries, with checked casts that make a value of
 * the wrong kind look like a missing key. The non-empty reader builds on the plain text reader,
 * and the formatted writer ends in the plain one.
 */
#include "core/VxDictionaryForm.h"

#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

#include <cstdarg>

const engine::__String* dictionaryText(const engine::__Dictionary* dictionary, const std::string& key)
{
    if (dictionary == nullptr) {
        return nullptr;
    }
    // The cast of a null pointer is null, so an absent key needs no test of its own.
    return dynamic_cast<const engine::__String*>(dictionary->objectForKey(key));
}

bool dictionaryNonEmptyText(const engine::__Dictionary* dictionary, const std::string& key, std::string& text)
{
    const engine::__String* value = dictionaryText(dictionary, key);
    // On an empty text the caller's string stays untouched, just as for an absent key.
    if (value == nullptr || value->length() == 0) {
        return false;
    }
    text = value->getString();
    return true;
}

engine::__Dictionary* dictionaryForKey(const engine::__Dictionary* dictionary, const std::string& key)
{
    return dictionary == nullptr ? nullptr : dynamic_cast<engine::__Dictionary*>(dictionary->objectForKey(key));
}

engine::__Array* arrayForKey(const engine::__Dictionary* dictionary, const std::string& key)
{
    return dictionary == nullptr ? nullptr : dynamic_cast<engine::__Array*>(dictionary->objectForKey(key));
}

void putDictionaryText(engine::__Dictionary* dictionary, const std::string& key, const std::string& text)
{
    // Unlike the readers, the writers require a non-null dictionary.
    dictionary->setObject(engine::__String::create(text), key);
}

void putDictionaryFormat(engine::__Dictionary* dictionary, const std::string& key, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = engine::formatTextV(format, arguments);
    va_end(arguments);
    putDictionaryText(dictionary, key, text);
}
