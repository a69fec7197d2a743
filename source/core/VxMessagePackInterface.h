#pragma once

class VxPackContext;

// The serialisation interface shared by models, attributes and animation
// curves: collect the key names packing would write, pack and unpack the
// values, pack and unpack the links to other objects.
class VxMessagePackInterface {
public:
    virtual void collectKeys() = 0;
    virtual void packAttributes(VxPackContext& context) = 0;
    virtual void unpackAttributes(const VxPackContext& context) = 0;
    virtual void packConnections(VxPackContext& context) = 0;
    virtual void unpackConnections(const VxPackContext& context) = 0;

protected:
    virtual ~VxMessagePackInterface() = default;
};
