#include "app/NativeEntry.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace {
// Lives as long as the native part stays loaded.
std::unique_ptr<GameApplication> gApplication;
}  // namespace

extern "C" void kitchen_native_start(void* /*env*/) {
    eng::log::write(eng::log::Level::Debug, "main", "native part loaded, creating the application");
    gApplication = std::make_unique<GameApplication>();
}

extern "C" void Java_org_kitchenfun_game_AppActivity_myCppFunction(void* /*env*/, void* /*thiz*/) {
    eng::Director::instance().popToRootScene();
}
