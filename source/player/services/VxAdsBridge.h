#pragma once

// The platform side of the ads manager. The desktop has no ad networks: every
// operation returns at once without effect. One instance, made on first use.
class VxAdsBridge {
public:
    static VxAdsBridge* getInstance();

    VxAdsBridge(const VxAdsBridge&) = delete;
    VxAdsBridge& operator=(const VxAdsBridge&) = delete;

    void revokeConsent() {}

private:
    VxAdsBridge() = default;
};
