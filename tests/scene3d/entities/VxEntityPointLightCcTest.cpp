/*
 * Checks that light entities carry their model's attributes over to the engine light they hold.
 * One test builds a point and a spot entity with no scene, changes the models and reads the lights
 * back. The other hangs a spot under a plain node and checks what that parent's visibility and
 * rotation do to the light.
 */
#include "scene3d/entities/VxEntityPointLightCc.h"

#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/scene/Node.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntitySpotLightCc.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Vec3;

namespace {

// The cast is unchecked, so the name must be that of a float attribute the model really has.
void setFloat(const std::shared_ptr<VxModel>& model, const char* name, float value)
{
    static_cast<VxAttributeFloat*>(model->attribute(name))->setValue(value, false);
}

} // namespace

TEST(VxEntityPointLightCcTest, TheModelsColourIntensityRangeAndCutOffReachTheLight)
{
    auto point = makeModel<VxModelEntityPointLight>("Lamp");
    auto spot = makeModel<VxModelEntitySpotLight>("Torch");
    // Set before the entity exists, so the 30 found below shows the constructor reading it; the 20
    // set later tests a change made afterwards.
    setFloat(spot, "Cut Off Angle", 30.0f);
    auto* lamp = new VxEntityPointLightCc(point, nullptr);
    auto* torch = new VxEntitySpotLightCc(spot, nullptr);
    EXPECT_EQ(lamp->light()->kind(), 0);
    EXPECT_EQ(torch->light()->kind(), 2);
    EXPECT_FLOAT_EQ(torch->light()->cutOffAngle(), 30.0f);
    EXPECT_EQ(torch->light()->direction(), Vec3(0, 0, -1));

    for (const std::shared_ptr<VxBaseModelEntityLight>& model :
         {std::shared_ptr<VxBaseModelEntityLight>(point), std::shared_ptr<VxBaseModelEntityLight>(spot)}) {
        auto* colour = static_cast<VxAttributeColor*>(model->attribute("Color"));
        // The value is written in place, so notifyChanged has to follow by hand for the entity to
        // hear of it. Green 128 reaches the light as 128 / 255 = 0.50196.
        colour->value() = engine::Color4F(255, 128, 0, 255);
        colour->notifyChanged(kValueChanged);
        setFloat(model, "Intensity", 2.5f);
        setFloat(model, "Range", 12.0f);
    }
    setFloat(spot, "Cut Off Angle", 20.0f);
    for (VxEntityPointLightCc* entity : {lamp, static_cast<VxEntityPointLightCc*>(torch)}) {
        EXPECT_NEAR(entity->light()->color().x, 1.0f, 1e-6f);
        EXPECT_NEAR(entity->light()->color().y, 0.50196f, 1e-5f);
        EXPECT_NEAR(entity->light()->color().z, 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(entity->light()->intensity(), 2.5f);
        EXPECT_FLOAT_EQ(entity->light()->range(), 12.0f);
    }
    EXPECT_FLOAT_EQ(torch->light()->cutOffAngle(), 20.0f);
    // The entity's own handling runs too.
    point->setPosition(Vec3(1, 0, 0));
    // One model unit is 50 node units, so x = 1 lands at 50.
    EXPECT_EQ(lamp->getPosition3D(), Vec3(50, 0, 0));
    lamp->release();
    torch->release();
}

TEST(VxEntityPointLightCcTest, AHiddenAncestorDarkensTheLightAndATurnedOneTurnsASpot)
{
    engine::Node* parent = engine::Node::create();
    parent->retain();
    auto* torch = new VxEntitySpotLightCc(makeModel<VxModelEntitySpotLight>("Torch"), nullptr);
    parent->addChild(torch);
    // The parent holds the torch from here on, so the pointer stays good until the parent is
    // released.
    torch->release();

    torch->update(0.0f);
    EXPECT_TRUE(torch->light()->isVisible());
    parent->setVisible(false);
    torch->update(0.0f);
    EXPECT_FALSE(torch->light()->isVisible());
    parent->setVisible(true);
    torch->update(0.0f);
    EXPECT_TRUE(torch->light()->isVisible());

    parent->setRotationQuat(quaternionFromRotation(Vec3(0, 90, 0)));
    torch->light()->update(0.0f);
    const Vec3 direction = torch->light()->worldDirection();
    // A quarter turn about y takes (0, 0, -1) onto the x axis; fabs leaves open which way along
    // it.
    EXPECT_NEAR(std::fabs(direction.x), 1.0f, 1e-5f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
    parent->release();
}
