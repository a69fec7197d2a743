#pragma once

#include <cstdint>
#include <string>

// What the script host reads of a script component's model: the id that keys
// its compiled script and names it in error reports, the script text, and,
// for error lines, the component's name and the asset or scene that owns it.
// The model class of script components provides it.
class VxComponentScriptSource {
public:
    // Where the model sits: under an asset (or any kind of asset), directly
    // under a scene, or elsewhere.
    enum class OwnerKind { kNone, kAsset, kScene };

    virtual ~VxComponentScriptSource() = default;

    virtual uint32_t componentModelId() const = 0;
    // The body of the component's script (UTF-8).
    virtual std::string componentScript() const = 0;
    virtual std::string componentName() const = 0;
    virtual OwnerKind ownerKind() const = 0;
    // The owning asset's or scene's name; empty for kNone.
    virtual std::string ownerName() const = 0;
};
