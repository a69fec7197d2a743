/*
 * Keeps model data by key in one instance made on first use. The cache owns its entries: removing
 * a key, clearing or destroying the instance deletes them, and an entry's destructor releases the
 * counted objects and deletes the plain records. Vertex data retained by a sprite outlives its
 * entry.
 */
#include "engine/3d/Sprite3DCache.h"

#include "engine/3d/MaterialDatas.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/NodeDatas.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

namespace {
Sprite3DCache* s_instance = nullptr;
}

Sprite3DData::~Sprite3DData()
{
    for (MeshVertexData* data : meshVertexDatas) {
        data->release();
    }
    for (GLProgramState* state : glProgramStates) {
        state->release();
    }
    delete nodedatas;
    delete materialdatas;
    delete meshDatas;
}

Sprite3DCache* Sprite3DCache::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new Sprite3DCache();
    }
    return s_instance;
}

void Sprite3DCache::destroyInstance()
{
    delete s_instance;
    // Lets the next getInstance start with a new, empty cache.
    s_instance = nullptr;
}

Sprite3DCache::~Sprite3DCache()
{
    removeAllSprite3DData();
}

Sprite3DData* Sprite3DCache::getSpriteData(const std::string& key) const
{
    auto found = _spriteDatas.find(key);
    return found != _spriteDatas.end() ? found->second : nullptr;
}

bool Sprite3DCache::addSprite3DData(const std::string& key, Sprite3DData* spriteData)
{
    if (spriteData == nullptr) {
        return false;
    }
    // The first entry stays, so pointers handed out for it remain valid. The refused data is
    // deleted, and the caller must not use it afterwards.
    if (_spriteDatas.count(key) != 0) {
        delete spriteData;
        return false;
    }
    _spriteDatas[key] = spriteData;
    return true;
}

void Sprite3DCache::removeSprite3DData(const std::string& key)
{
    auto found = _spriteDatas.find(key);
    if (found != _spriteDatas.end()) {
        delete found->second;
        _spriteDatas.erase(found);
    }
}

void Sprite3DCache::removeAllSprite3DData()
{
    for (auto& entry : _spriteDatas) {
        delete entry.second;
    }
    _spriteDatas.clear();
}

} // namespace engine
