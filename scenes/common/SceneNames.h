#pragma once

#include <string>
#include <typeinfo>

namespace eng {
class Scene;
}

namespace kit {

// The class name of a scene's layer (its first child), as traces and the
// autoplay player know scenes; a stand-in answers with the scene it stands
// for. Empty for a missing or empty scene.
std::string sceneLayerName(const eng::Scene* scene);

// A C++ type's name as written in the source, e.g. "CollectToolScreen".
std::string readableTypeName(const std::type_info& type);

}  // namespace kit
