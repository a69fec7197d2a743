/*
 * Keeps one listener as an object and member function pair, set and cleared together, and turns a
 * purchase into a direct call through that pair followed by the stored completion.
 */
#include "player/services/VxPurchaseBridge.h"

#include "engine/base/Ref.h"

VxPurchaseBridge* VxPurchaseBridge::getInstance()
{
    static VxPurchaseBridge* instance = new VxPurchaseBridge();
    return instance;
}

void VxPurchaseBridge::setListener(engine::Ref* listener, ListenerCallback callback)
{
    m_listener = listener;
    m_listenerCallback = callback;
}

void VxPurchaseBridge::clearListener(const engine::Ref* listener)
{
    // A later setListener may have put another object in place, so an old listener that is
    // destroyed afterwards leaves the newer registration alone.
    if (listener != nullptr && m_listener == listener) {
        m_listener = nullptr;
        m_listenerCallback = nullptr;
    }
}

void VxPurchaseBridge::purchase(const std::string& productId, const std::function<void()>& completion)
{
    m_completion = completion;
    if (m_listener != nullptr && m_listenerCallback != nullptr) {
        // The desktop has no store: the product is bought at once.
        (m_listener->*m_listenerCallback)(productId);
    }
    if (m_completion) {
        m_completion();
    }
}
