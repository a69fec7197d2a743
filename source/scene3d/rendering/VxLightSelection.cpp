/*
 * Filters the lights into candidates with their distances, sorts them and returns the first few as
 * pointers into the caller's list, which must outlive the result and not be resized meanwhile.
 */
#include "scene3d/rendering/VxLightSelection.h"

#include <algorithm>

std::vector<const VxLightRecord*> selectLights(const std::vector<VxLightRecord>& lights,
                                               const engine::Vec3& spritePosition, std::uint32_t spriteLightMask)
{
    struct Candidate {
        const VxLightRecord* light;
        bool directional;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (const VxLightRecord& light : lights) {
        const bool directional = light.kind == VxLightRecord::DIRECTIONAL;
        // Written as a negation, the range test also drops a light whose range is not a number.
        if (!light.visible || (light.lightMask & spriteLightMask) == 0 || (!directional && !(light.range > 0))) {
            continue;
        }
        candidates.push_back({&light, directional, light.position.distance(spritePosition)});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.directional != b.directional) {
            return a.directional;
        }
        // Two directional lights count as equal whatever their distances, which leaves them in
        // list order under the stable sort.
        return !a.directional && a.distance < b.distance;
    });
    std::vector<const VxLightRecord*> chosen;
    for (std::size_t i = 0; i < candidates.size() && i < kMaxSpriteLights; ++i) {
        chosen.push_back(candidates[i].light);
    }
    return chosen;
}

engine::Vec3 lightColorFromModel(int red, int green, int blue)
{
    return engine::Vec3(red / 255.0f, green / 255.0f, blue / 255.0f);
}
