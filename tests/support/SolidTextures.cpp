/*
 * Makes one-colour textures as sprite models backed by real PNG files, and reads uniforms back
 * from a program state. Both texture makers go through the same writer; the frame variant then
 * loads the written file into the texture cache and registers it as a sprite frame. The shared
 * caches and the files outlive the call.
 */
#include "support/SolidTextures.h"

#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The folder must end in '/', since paths are joined to it as plain text: "/tmp/a/" gives
// "/tmp/a/data/images". The file's path is handed back through file for callers that load it.
std::shared_ptr<VxModelSpriteContainer> written(const std::string& folder, int side, std::uint8_t r, std::uint8_t g,
                                                std::uint8_t b, std::string* file)
{
    EXPECT_TRUE(engine::FileUtils::createDirectories(folder + "data/images"));
    auto container = addNewModel<VxModelSpriteContainer>("Solid");
    auto sprite = addNewModel<VxModelSprite>("Solid picture");
    container->addChild(sprite, true);
    *file = folder + sprite->imagePath();
    // The model decides the picture's path, so the sprite has to exist before the file can be
    // written.
    EXPECT_TRUE(writeFile(*file, encodePng(side, side, solidPixels(side, side, r, g, b, 255)))) << *file;
    return container;
}

} // namespace

std::shared_ptr<VxModelSpriteContainer> solidTexture(const std::string& folder, int side, std::uint8_t r,
                                                     std::uint8_t g, std::uint8_t b)
{
    std::string file;
    return written(folder, side, r, g, b, &file);
}

std::shared_ptr<VxModelSpriteContainer> solidFrame(const std::string& folder, int side, std::uint8_t r, std::uint8_t g,
                                                   std::uint8_t b)
{
    std::string file;
    std::shared_ptr<VxModelSpriteContainer> container = written(folder, side, r, g, b, &file);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    EXPECT_NE(texture, nullptr);
    const std::shared_ptr<VxModelSprite>& sprite = container->sprites().front();
    // The frame covers the whole texture and is stored under the sprite's own frame name, the key
    // by which it can be looked up.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, side, side)), sprite->spriteFrameName());
    return container;
}

std::vector<float> storedUniform(const engine::GLProgramState* state, const std::string& name)
{
    for (const engine::GLProgramState::Value& value : state->getValues()) {
        if (value.name == name) {
            // Integer uniforms are widened, so a sampler unit 2 reads as {2.0f}. The first value
            // with the name wins.
            return value.kind == engine::GLProgramState::Value::Kind::INTS
                       ? std::vector<float>(value.ints.begin(), value.ints.end())
                       : value.floats;
        }
    }
    return {};
}

} // namespace testsupport
