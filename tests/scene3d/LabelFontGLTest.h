#pragma once

// Label entity models over a bitmap font whose files the test writes under
// its folder (the search path while the test runs, with the player's shader
// files of the source tree), in a running engine scene.

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/platform/FileUtils.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/resources/VxModelFont.h"
#include "scene3d/rendering/VxMaterial.h"
#include "support/Scene2DGLTest.h"
#include "support/TestPaths.h"
#include "support/VxModelSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class LabelFontGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        VxModelController::getInstance()->clearAllModels();
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        setShaderRootFolder(testsupport::sourceDir());
        std::filesystem::create_directories(folder.path() + "data/fonts");
        font_ = addNewModel<VxModelFont>("Digits");
        writeBitmapFont(font_->filePath());
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        setShaderRootFolder("");
        VxModelController::getInstance()->clearAllModels();
        Scene2DGLTest::TearDown();
    }

    // A label entity model named so, whose label object of the font has the
    // action and autohide, the text "Text" and full opacity.
    std::shared_ptr<VxModelEntityLabel> labelModel(const std::string& name, const std::string& action, float autohide)
    {
        auto object = makeModel<VxModelObjectLabel>(name + " text");
        static_cast<VxAttributeString*>(object->attribute("Font"))->setValue(std::to_string(font_->id()), true);
        static_cast<VxAttributeString*>(object->attribute("Text"))->setValue("Text", true);
        static_cast<VxAttributeStringList*>(object->attribute("Action"))->setValue(action, true);
        static_cast<VxAttributeFloat*>(object->attribute("Autohide"))->setValue(autohide, true);
        static_cast<VxAttributeFloat*>(object->attribute("Opacity"))->setValue(1.0f, true);
        auto model = makeModel<VxModelEntityLabel>(name);
        model->addChild(object, true);
        return model;
    }

    std::shared_ptr<VxModelFont> font_;
    std::vector<std::string> searchPaths_;
};
