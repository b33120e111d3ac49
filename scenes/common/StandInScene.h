#pragma once

#include <string>
#include <vector>

#include "scenes/common/SceneKit.h"

namespace kit {

// Takes the place of a scene that is not written yet: shows the scene's name
// and behaves like a play scene (banner call, back button, back key), so the
// story's switches can be followed and traced under the real scene's name.
class StandIn : public SceneKit {
public:
    static StandIn* create(const std::string& sceneName);
    static eng::Scene* createScene(const std::string& sceneName);
    using SceneKit::init;
    bool init(const std::string& sceneName);

    const std::string& sceneName() const { return sceneName_; }

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;

protected:
    bool build() override;

private:
    std::string sceneName_;
};

}  // namespace kit
