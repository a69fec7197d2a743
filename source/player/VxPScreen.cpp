#include "player/VxPScreen.h"

#include "models/VxModelScreen.h"

VxPScreen::VxPScreen(const std::shared_ptr<VxModelScreen>& model) : m_model(model) {}

VxPScreen::~VxPScreen() = default;

void VxPScreen::playBackgroundMusic()
{
    // Music plays through the screen's sound controller, which the screens
    // get together with their sound models' players.
}
