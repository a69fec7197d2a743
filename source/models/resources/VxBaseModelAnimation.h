#pragma once

#include "core/VxModel.h"
#include "models/VxChildList.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;
class VxAttributeFloat;
class VxModelObject;

// The attributes of a 2D animation made of frame objects, in their order:
// "Speed" (1), "Duration", "Loop" (true) and "Additive Blending". The frames
// are the children of the object kind, in the order they were added.
class VxBaseModelAnimation : public VxModel {
public:
    explicit VxBaseModelAnimation(const std::string& name);
    // Binds the members to the copy's attributes; the frame list fills as the
    // copy's children are added.
    VxBaseModelAnimation(const VxBaseModelAnimation& source);

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    const std::vector<std::shared_ptr<VxModelObject>>& frames() const { return m_frames.items(); }
    // The index-th frame, or empty when there is no such frame.
    std::shared_ptr<VxModelObject> frameAt(std::size_t index) const;

    float speed() const;
    float duration() const;
    bool loop() const;
    bool additiveBlending() const;
    // Through the attributes' setters: clamped, notified only on a change.
    void setDuration(float seconds);
    void setLoop(bool loop);
    // Empties the frame list first, then removes each former frame from the
    // children (each removal with its notices).
    void removeAllFrames();

protected:
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_duration = nullptr;
    VxAttributeBool* m_loop = nullptr;
    VxAttributeBool* m_additiveBlending = nullptr;

private:
    VxChildList<VxModelObject, kKindCast> m_frames;
};
