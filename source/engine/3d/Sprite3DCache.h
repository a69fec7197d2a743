#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GLProgramState;
class MeshVertexData;
struct MaterialDatas;
struct MeshDatas;
struct NodeDatas;

// What 3D sprites of one model file share: its buffers, program states and
// the records read from the file.
struct Sprite3DData {
    Sprite3DData() = default;
    // Releases the buffers and states, deletes the records.
    ~Sprite3DData();
    Sprite3DData(const Sprite3DData&) = delete;
    Sprite3DData& operator=(const Sprite3DData&) = delete;

    std::vector<MeshVertexData*> meshVertexDatas; // retained
    std::vector<GLProgramState*> glProgramStates; // retained
    NodeDatas* nodedatas = nullptr;
    MaterialDatas* materialdatas = nullptr;
    MeshDatas* meshDatas = nullptr;
};

// Model data of 3D sprites by file path, so that a file is read once. Main thread only.
class Sprite3DCache {
public:
    static Sprite3DCache* getInstance();
    static void destroyInstance();

    // The data kept under the key, or null.
    Sprite3DData* getSpriteData(const std::string& key) const;
    // Keeps the data (the cache owns it from now on); false, and the data
    // deleted, when the key already has data.
    bool addSprite3DData(const std::string& key, Sprite3DData* spriteData);
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData();

private:
    Sprite3DCache() = default;
    ~Sprite3DCache();

    std::unordered_map<std::string, Sprite3DData*> _spriteDatas;
};

} // namespace engine
