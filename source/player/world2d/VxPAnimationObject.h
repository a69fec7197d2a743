#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class VxModelAnimation;
class VxModelObject;
class VxPObject;

// The node that plays a 2D animation: one node for each object model of the
// animation (images, labels and world objects), placed as the model says,
// an animation time that drives the children's updates and wraps when it
// passes the duration, and a list of entity proxies that are created in the
// running world only on request. Its owner updates it; the engine does not
// schedule it.
class VxPAnimationObject : public engine::Node {
public:
    using LoopCallback = std::function<void()>;

    // Builds the children. The owner (the world object or component owner
    // that shows the animation, or null) is not used. applySpawnerFlags
    // gives the world objects the spawner flag of their model.
    VxPAnimationObject(const std::shared_ptr<VxModelAnimation>& model, VxPObject* owner, bool applySpawnerFlags);
    ~VxPAnimationObject() override;

    void setGlobalZOrder(float globalZOrder) override;
    void setVisible(bool visible) override;
    // Takes the new parent's tag for itself and every child node.
    void setParent(engine::Node* parent) override;
    // The children's boxes together with the origin.
    engine::Rect getBoundingBox() const override;
    void resume() override;
    void pause() override;
    // Advances the time while visible, wraps it past the duration and
    // updates the child nodes while visible.
    void update(float dt) override;
    // The parent's local z order when there is a parent, else the own one.
    virtual int placedZOrder() const;

    // Time 0; images restart their frame animations, particle children
    // restart their systems.
    void restart();
    // Time 0; images stop their frame animations, particle children stop
    // emitting.
    void stop();
    using engine::Node::setOpacity;
    void setOpacity(float opacity);
    using engine::Node::setColor;
    // Colour components in 0..1; the alpha becomes the opacity.
    void setColor(float r, float g, float b, float a);
    void setAdditive(bool additive);
    void setFrameOfChildren(unsigned int index);
    void setGameField(engine::Node* gameField);

    // The length in frames of 1/30 s, truncated (within the range of an int);
    // 0 for a duration that is no finite number.
    int frameCount() const;
    // The number of object models of the animation.
    std::size_t childCount() const;
    // The node made for the index-th object model; null when there is none.
    engine::Node* nodeAt(std::size_t index) const;
    const engine::Rect& boundingRect() const { return m_boundingRect; }
    // The children's scaled content sizes, each centred on this node's own
    // position, united with the zero rectangle.
    void updateBoundingRect();
    // Creates the entity proxies in the running world, each time it is
    // called; nothing outside a running world or during its physics step.
    void spawnAssetInWorld();
    // The depth in the game field of the world object that holds this
    // animation (through any animation objects between them); for an
    // animation straight on the game field, the placed z-order of the
    // outermost animation (the game field's own); 0 otherwise.
    int gameFieldDepth() const;

    // Runs every time the time wraps.
    void setLoopCallback(LoopCallback callback) { m_loopCallback = std::move(callback); }

    float time() const { return m_time; }
    float opacity() const { return m_opacity; }
    const std::shared_ptr<VxModelAnimation>& getModel() const { return m_model; }

private:
    struct Child {
        std::shared_ptr<VxModelObject> model;
        engine::Node* node;
    };

    void buildChild(const std::shared_ptr<VxModelObject>& child, bool applySpawnerFlags);
    void placeChildren();
    engine::Node* nodeFor(const VxModelObject* model) const;

    float m_time = 0.0f;
    engine::Rect m_boundingRect;
    LoopCallback m_loopCallback;
    std::shared_ptr<VxModelAnimation> m_model;
    // The nodes made, in the animation's model order; each is retained here
    // as well as by its parent node.
    std::vector<Child> m_nodes;
    std::vector<std::shared_ptr<VxModelObject>> m_spawnList;
    float m_opacity = 1.0f;
};
