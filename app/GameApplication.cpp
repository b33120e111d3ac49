#include "app/GameApplication.h"

#include "app/GameState.h"
#include "engine/director/Director.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "scenes/menus/MainMenu.h"

namespace {

constexpr const char* kMusic = "PlayAreaBG.mp3";

// The first launch switches music and sounds on; later launches play the
// music only when the music switch was left on.
void applySettingsAndMusic() {
    eng::SettingsStore& settings = eng::Director::instance().settings();
    eng::AudioPlayer& audio = eng::Director::instance().audio();
    if (settings.getInteger("LoadFrittime") == 0) {
        settings.setInteger("LoadFrittime", 1);
        settings.setBool("BG_Sound", true);
        settings.setBool("All_Sound", true);
        audio.stopBackgroundMusic(false);
        audio.playBackgroundMusic(kMusic, true);
    } else if (settings.getInteger("BG_Sound") == 1) {
        audio.playBackgroundMusic(kMusic, true);
    }
}

}  // namespace

eng::SurfaceAttributes GameApplication::surfaceAttributes() const {
    return eng::kRgba8Depth24Stencil8;
}

bool GameApplication::onLaunch() {
    eng::Director& director = eng::Director::instance();
    // Making the window takes longest at launch; the menu's background
    // decodes meanwhile instead of holding up the first frame.
    MainMenu::prefetchPictures();
    ensureView("My Game");
    Draw_Index = 1;
    applySettingsAndMusic();
    Level_Index = 1;
    Food_Index = 1;
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);
    director.runWithScene(MainMenu::createScene());
    return true;
}

void GameApplication::onBackground() {
    eng::Director::instance().stopAnimation();
}

void GameApplication::onForeground() {
    eng::Director::instance().startAnimation();
}
