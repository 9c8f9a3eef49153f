#include "Screens.h"

#include "TFmMain.h"
#include "vehicles/TFmCarAdd.h"

namespace dovra {

void registerAllScreens(TFmMain &main)
{
    main.registerScreen(QStringLiteral("TFmCarAdd"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarAdd(m.context()); });
    main.registerRefreshable(QStringLiteral("CARADD"), QStringLiteral("TFmCarAdd"));
}

} // namespace dovra
