#pragma once

#include <functional>
#include <string>

namespace engine {
class Ref;
}

// Where a store purchase is handed to the platform's store and its outcome
// reported back. Whoever buys names itself as the listener first, then asks
// for the product by its store identifier. The desktop has no store: every
// purchase succeeds at once, on the caller's call stack. A listener clears
// itself when it goes, so a purchase never reaches a destroyed object. One
// instance, made on first use. Main thread only.
class VxPurchaseBridge {
public:
    // A member function of the listener, given the bought product's id.
    using ListenerCallback = void (engine::Ref::*)(const std::string& productId);

    static VxPurchaseBridge* getInstance();

    VxPurchaseBridge(const VxPurchaseBridge&) = delete;
    VxPurchaseBridge& operator=(const VxPurchaseBridge&) = delete;

    // Replaces the listener; it stays until the next setListener or until it
    // clears itself.
    void setListener(engine::Ref* listener, ListenerCallback callback);
    // Forgets the listener when it is this one (its destructor calls it).
    void clearListener(const engine::Ref* listener);
    // Buys the product: the listener hears of it, then the completion (an
    // empty one is not called) runs. Without a listener only the completion
    // runs.
    void purchase(const std::string& productId, const std::function<void()>& completion);

    engine::Ref* listener() const { return m_listener; }

private:
    VxPurchaseBridge() = default;

    engine::Ref* m_listener = nullptr;
    ListenerCallback m_listenerCallback = nullptr;
    std::function<void()> m_completion;
};
