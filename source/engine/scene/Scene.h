#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Camera;

// The root of a running scene graph. It has a default camera and draws once
// per camera it holds (anywhere below it), in rising camera depth.
class Scene : public Node {
public:
    static Scene* create();

    Scene();
    ~Scene() override;

    bool init() override;
    // Every child but the default camera.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The scene's cameras in drawing order.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }

    // Draws the scene: for each visible camera, a cleared depth buffer, its
    // view-projection on the director's projection stack, a visit of the
    // whole scene and the renderer's queue, then the default viewport again.
    virtual void render(Renderer* renderer);

private:
    friend class Camera;
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);

    std::vector<Camera*> _cameras;
    bool _cameraOrderDirty = false;
    Camera* _defaultCamera = nullptr;
};

} // namespace engine
