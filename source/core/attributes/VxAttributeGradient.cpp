/*
 * Keeps gradient stops in a hash map keyed by position and converts them to and from two stored
 * forms, MessagePack records and engine dictionaries. Both readers merge into the stops already
 * held instead of clearing them, so reading onto a filled attribute mixes old and new. The map is
 * unordered, so the order in which stops are written is unspecified and they must be matched by
 * position.
 */
#include "core/attributes/VxAttributeGradient.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxBaseAttributeColor.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

VxAttributeGradient::VxAttributeGradient(const std::string& name, VxModel* model) : VxAttribute(name, model, 0) {}

VxAttributeGradient::VxAttributeGradient(const std::string& name, VxModel* model, const VxAttributeGradient& source)
    : VxAttribute(name, model, source), m_stops(source.m_stops), m_marker(source.m_marker)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeGradient, "VxAttributeGradient")

void VxAttributeGradient::collectKeys()
{
    VxAttribute::collectKeys();
    addCollectedKeyName("pos");
    addCollectedKeyName("color");
    addCollectedKeyName("gradients");
}

void VxAttributeGradient::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    if (m_stops.empty()) {
        return;
    }
    std::vector<msgpack::object> stops;
    stops.reserve(m_stops.size());
    for (const auto& stop : m_stops) {
        const engine::Color4F& color = stop.second;
        // Each record is built in the outer context's zone, so its objects live as long as the
        // message that refers to them.
        VxPackContext record(&context.zone());
        record.put("pos", stop.first);
        record.put("color", floatArray({color.r, color.g, color.b, color.a}));
        stops.push_back(record.toObject());
    }
    context.put("gradients", stops);
}

void VxAttributeGradient::unpackAttributes(const VxPackContext& context)
{
    VxAttribute::unpackAttributes(context);
    const msgpack::object* gradients = context.find("gradients");
    if (!gradients) {
        return;
    }
    // An entry of another type ends the read here with the stops untouched, though the base part
    // has already been applied.
    if (gradients->type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    for (std::uint32_t i = 0; i < gradients->via.array.size; ++i) {
        const VxPackContext record = VxPackContext::fromObject(gradients->via.array.ptr[i]);
        float position = 0.0f;
        record.get("pos", position);
        // emplace leaves an existing stop alone, so a record without "color" keeps that stop's
        // colour. A new position starts as transparent black, unlike the opaque black stopColor()
        // returns for a missing stop.
        engine::Color4F& color = m_stops.emplace(position, engine::Color4F(0.0f, 0.0f, 0.0f, 0.0f)).first->second;
        if (const msgpack::object* stored = record.find("color")) {
            float numbers[4];
            readFloatArray(*stored, numbers, 4);
            color = engine::Color4F(numbers[0], numbers[1], numbers[2], numbers[3]);
        }
    }
}

void VxAttributeGradient::setStop(float position, const engine::Color4F& color, bool silent)
{
    m_stops[position] = color;
    if (!silent) {
        notifyChanged(kValueChanged);
    }
}

engine::Color4F VxAttributeGradient::stopColor(float position) const
{
    // The lookup needs the identical float: a stop stored at 0.1f is not found by a position
    // computed as 0.3f - 0.2f.
    auto found = m_stops.find(position);
    return found == m_stops.end() ? engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f) : found->second;
}

void VxAttributeGradient::initWithDictionary(const engine::__Dictionary* dictionary)
{
    engine::__Array* gradients = arrayForKey(dictionary, "gradients");
    if (gradients == nullptr) {
        return;
    }
    for (engine::Ref* object : gradients->objects()) {
        // The cast gives null for a null element as well as for one of another class, and both are
        // skipped.
        auto* stop = dynamic_cast<const engine::__Dictionary*>(object);
        if (stop == nullptr) {
            continue;
        }
        const engine::__String* position = dictionaryText(stop, "pos");
        // Elements without a "pos" text all fall on position 0, so the last of them decides that
        // stop's colour.
        m_stops[position != nullptr ? position->floatValue() : 0.0f] = colorFromDictionary(stop);
    }
}

engine::__Dictionary* VxAttributeGradient::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    if (m_stops.empty()) {
        return dictionary;
    }
    engine::__Array* gradients = engine::__Array::create();
    for (const auto& stop : m_stops) {
        engine::__Dictionary* element = engine::__Dictionary::create();
        putDictionaryFormat(element, "pos", "%f", static_cast<double>(stop.first));
        putColorInDictionary(element, stop.second);
        gradients->addObject(element);
    }
    dictionary->setObject(gradients, "gradients");
    return dictionary;
}
