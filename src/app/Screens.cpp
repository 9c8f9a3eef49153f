#include "Screens.h"

#include "TFmMain.h"
#include "costs/TFmCarOil.h"
#include "costs/TFmOil.h"
#include "rentals/TFmBusiness.h"
#include "rentals/TFmCarRent.h"
#include "rentals/TFmExpirRent.h"
#include "rentals/TfmTotalRent.h"
#include "vehicles/TFmCarAdd.h"

namespace dovra {

void registerAllScreens(TFmMain &main)
{
    main.registerScreen(QStringLiteral("TFmCarAdd"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarAdd(m.context()); });
    main.registerRefreshable(QStringLiteral("CARADD"), QStringLiteral("TFmCarAdd"));
    main.registerScreen(QStringLiteral("TFmBusiness"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmBusiness(m.context()); });
    main.registerScreen(QStringLiteral("TFmCarRent"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarRent(m.context()); });
    main.registerScreen(QStringLiteral("TfmTotalRent"), TFmMain::Kind::Modal,
                        [](TFmMain &m) { return new TfmTotalRent(m.context(), &m); });
    main.registerScreen(QStringLiteral("TFmExpirRent"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmExpirRent(m.context()); });
    main.registerScreen(QStringLiteral("TFmOil"), TFmMain::Kind::Modal, [](TFmMain &m) { return new TFmOil(m.context(), &m); });
    main.registerScreen(QStringLiteral("TFmCarOil"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarOil(m.context()); });
    main.registerRefreshable(QStringLiteral("CAROIL"), QStringLiteral("TFmCarOil"));
}

} // namespace dovra
