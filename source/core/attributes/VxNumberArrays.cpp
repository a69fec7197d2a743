#include "core/attributes/VxNumberArrays.h"

std::vector<msgpack::object> floatArray(std::initializer_list<float> values)
{
    std::vector<msgpack::object> objects;
    objects.reserve(values.size());
    for (float value : values) {
        objects.emplace_back(value);
    }
    return objects;
}

void readFloatArray(const msgpack::object& object, float* out, std::size_t count)
{
    if (object.type != msgpack::type::ARRAY || object.via.array.size != count) {
        throw msgpack::type_error();
    }
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = object.via.array.ptr[i].as<float>();
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = values[i];
    }
}
