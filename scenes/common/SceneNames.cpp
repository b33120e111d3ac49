#include "scenes/common/SceneNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/nodes/Scene.h"
#include "scenes/common/StandInScene.h"

namespace kit {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it; on failure the raw
    // type name is returned.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string sceneLayerName(const eng::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return {};
    const eng::Node* layer = scene->getChildren().front();
    if (const auto* standIn = dynamic_cast<const StandIn*>(layer)) return standIn->sceneName();
    return readableTypeName(typeid(*layer));
}

}  // namespace kit
