#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <string>

namespace engine {

// A reference-counted text, the value type of the engine's dictionaries and
// arrays. Texts are UTF-8. The number conversions read the way the data's
// writers print: "C" numbers with a "." decimal point whatever the process
// locale is, and a text that holds no number (or a number out of the type's
// range for the floats, NaN and infinities included) reads as 0. See
// engine/base/TextConversion.h for the exact forms.
class __String : public Ref {
public:
    explicit __String(std::string text = std::string()) : _string(std::move(text)) {}

    // A new autoreleased text.
    static __String* create(const std::string& text);
    // A new autoreleased text formatted like printf, with "C" numbers.
    static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for the empty text, "0" and "false"; true for any other text.
    bool boolValue() const;
    // "{x,y}"; (0, 0) when the text is not of that form.
    Vec2 pointValue() const;

    const char* getCString() const { return _string.c_str(); }
    const std::string& getString() const { return _string; }
    std::size_t length() const { return _string.size(); }
    bool isEqual(const __String* other) const { return other != nullptr && other->_string == _string; }

private:
    std::string _string;
};

} // namespace engine
