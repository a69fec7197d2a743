#pragma once

#include "core/VxLineRate.h"

#include <cstddef>
#include <string>

class VxModel;

// The bounds of the components that scripts add at run time (a script's
// Entity.createComponent): at most kMaxPerContainer in one container and
// kMaxPerScene in all the containers of one scene together. A script that
// adds components every frame would otherwise fill the memory and make every
// frame, and the scene's end, slower without a word.
//   kMaxPerContainer  256: an entity of the tool's size holds a few dozen
//                     components; a script that adds one per frame reaches
//                     the bound within seconds;
//   kMaxPerScene      20,000, as many as the entities a scene holds: each
//                     added component is updated every frame and costs a
//                     few kilobytes, about 100 MB in all, and the scene's end
//                     deletes them in a few hundredths of a second.
// One budget is shared by a scene and its containers; a container keeps it
// while it holds added components (its entity may outlive the scene while a
// script keeps it).
class VxAddedComponents {
public:
    static constexpr std::size_t kMaxPerContainer = 256;
    static constexpr std::size_t kMaxPerScene = 20000;

    explicit VxAddedComponents(std::size_t maxPerContainer = kMaxPerContainer, std::size_t maxPerScene = kMaxPerScene);

    // Whether a container that holds `held` added components may take one
    // more, of that kind and name; when so it is counted. When not, one line
    // a second at most names the component and the container's model
    // ("[VxCompound] component "<kind>" "<name>" of <class> <id> "<name>"
    // refused: …").
    bool admit(std::size_t held, const VxModel* owner, const std::string& kind, const std::string& name);
    // Added components that are gone.
    void release(std::size_t count);
    // The added components of the scene's containers.
    std::size_t held() const { return held_; }

private:
    std::size_t maxPerContainer_;
    std::size_t maxPerScene_;
    std::size_t held_ = 0;
    // Refusals, told once a second at most.
    VxLineRate refusals_;
};
