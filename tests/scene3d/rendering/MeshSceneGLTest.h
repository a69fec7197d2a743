#pragma once

#include "core/VxLog.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/rendering/VxMaterial.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "support/MeshPackWriter.h"
#include "support/Scene2DGLTest.h"
#include "support/SolidTextures.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A 3D scene for mesh sprites: a perspective camera (flag 2) at the origin
// looking down −z, mesh files written under the test's folder (the search
// path while the test runs) and the player's shader files of the source tree.
class MeshSceneGLTest : public testsupport::Scene2DGLTest {
protected:
    // The log lines `run` writes, kept from standard error.
    static std::vector<std::string> capturing(const std::function<void()>& run)
    {
        std::vector<std::string> lines;
        std::vector<std::string>* before = captureLogLines(&lines);
        run();
        captureLogLines(before);
        return lines;
    }

    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/meshes"));
        setShaderRootFolder(testsupport::sourceDir());
        camera = engine::Camera::createPerspective(60, 1136.0f / 640.0f, 1, 1000);
        camera->setCameraFlag(engine::CameraFlag::USER1);
        scene->addChild(camera);
    }

    void TearDown() override
    {
        VxSprite3D::setLightSource(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
        setShaderRootFolder("");
        Scene2DGLTest::TearDown();
    }

    // A mesh model whose file holds the bytes.
    std::shared_ptr<VxModelMesh> meshModel(std::uint32_t id, const std::string& bytes,
                                           const std::string& extension = "pack_mesh")
    {
        auto mesh = std::make_shared<VxModelMesh>("Mesh" + std::to_string(id));
        mesh->setId(id);
        static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue(extension, true);
        EXPECT_FALSE(writeFile(mesh->filePath(), bytes).empty());
        return mesh;
    }

    // A sprite of the model at the place, drawn by the test's camera (null when it cannot be made).
    VxSprite3D* addSprite(const std::shared_ptr<VxModelMesh>& mesh, const engine::Vec3& position)
    {
        VxSprite3D* sprite = VxSprite3D::createFromAsset(mesh);
        if (sprite != nullptr) {
            sprite->setPosition3D(position);
            sprite->setCameraMask(2);
            scene->addChild(sprite);
        }
        return sprite;
    }

    testing::AssertionResult seenAs(const engine::Vec3& world, const engine::Color4B& colour, int tolerance = 3)
    {
        engine::Vec2 pixel;
        camera->project(engine::Size(1136, 640), &world, &pixel);
        return pixelNear(static_cast<int>(pixel.x), static_cast<int>(pixel.y), colour, tolerance);
    }

    // The value a program state holds for the uniform (ints as floats); empty when it holds none.
    static std::vector<float> uniformValue(const engine::GLProgramState* state, const std::string& name)
    {
        return testsupport::storedUniform(state, name);
    }

    // The model's attribute of that name as its class.
    template <typename A>
    static A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
    {
        return static_cast<A*>(model->attribute(name));
    }

    engine::Camera* camera = nullptr;
    std::vector<std::string> searchPaths;
};
