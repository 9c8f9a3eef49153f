#pragma once

namespace dovra {

class TFmMain;

// Tells the main window about every working screen that exists.
void registerAllScreens(TFmMain &main);

} // namespace dovra
