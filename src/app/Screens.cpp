/*
 * Builds the main window's table of screens: each registerScreen call files a factory under a name
 * and tags it Modal or Child. Modal factories give the new dialog the main window as its parent,
 * while child factories pass no parent. registerRefreshable calls pair a table name with one of
 * those screen names. The end-of-day backup is installed on main as a plain function rather than
 * as a screen.
 */
#include "Screens.h"

#include "TFmMain.h"
#include "admin/TFmBackup.h"
#include "alarms/TFmExpirCheck.h"
#include "costs/TFmBaseSet.h"
#include "costs/TFmCarFee.h"
#include "costs/TFmCarFeeCalc.h"
#include "costs/TFmCarFeeList.h"
#include "costs/TFmCarFix.h"
#include "costs/TFmCarOil.h"
#include "costs/TFmOil.h"
#include "imports/TFmImport.h"
#include "insurance/InsuranceLists.h"
#include "insurance/TFmBoHeom.h"
#include "clients/TFmBusiness.h"
#include "board/TFmBoard.h"
#include "rentals/TFmCarRent.h"
#include "rentals/TFmExpirRent.h"
#include "rentals/TfmTotalRent.h"
#include "vehicles/TFmCarAdd.h"

namespace dovra {

// The names are the keys used to open a screen and must match exactly, letter case included, as in
// TfmTotalRent.
void registerAllScreens(TFmMain &main)
{
    // The backup window can also be opened as a modal screen by name, in addition to the unseen
    // run below.
    main.registerScreen(QStringLiteral("TFmBackup"), TFmMain::Kind::Modal, [](TFmMain &m) { return new TFmBackup(m.context(), &m); });
    // The server PC's end-of-day backup: the backup window, driven unseen.
    main.localhostBackup = [](TFmMain &m) {
        // This TFmBackup lives on the stack for one call only. main's backupProgram and today are
        // copied into it before runAutomatic, so the run uses the main window's values; the window
        // is destroyed on return.
        TFmBackup backup(m.context(), &m);
        backup.backupProgram = m.backupProgram;
        backup.today = m.today;
        backup.runAutomatic();
    };
    main.registerScreen(QStringLiteral("TFmCarAdd"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarAdd(m.context()); });
    // Pairs the table name CARADD with the screen registered just above; only five tables get such
    // a pair here: CARADD, CAROIL, CARFIX, CARFEE and CARBOHEOM.
    main.registerRefreshable(QStringLiteral("CARADD"), QStringLiteral("TFmCarAdd"));
    main.registerScreen(QStringLiteral("TFmBusiness"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmBusiness(m.context()); });
    main.registerScreen(QStringLiteral("TFmCarRent"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarRent(m.context()); });
    main.registerScreen(QStringLiteral("TfmTotalRent"), TFmMain::Kind::Modal,
                        [](TFmMain &m) { return new TfmTotalRent(m.context(), &m); });
    main.registerScreen(QStringLiteral("TFmBoard"), TFmMain::Kind::Child, [](TFmMain &m) { return new TFmBoard(m.context()); });
    main.registerScreen(QStringLiteral("TFmExpirRent"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmExpirRent(m.context()); });
    main.registerScreen(QStringLiteral("TFmOil"), TFmMain::Kind::Modal, [](TFmMain &m) { return new TFmOil(m.context(), &m); });
    main.registerScreen(QStringLiteral("TFmCarOil"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarOil(m.context()); });
    main.registerRefreshable(QStringLiteral("CAROIL"), QStringLiteral("TFmCarOil"));
    main.registerScreen(QStringLiteral("TFmCarFix"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarFix(m.context()); });
    main.registerRefreshable(QStringLiteral("CARFIX"), QStringLiteral("TFmCarFix"));
    main.registerScreen(QStringLiteral("TFmCarFee"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmCarFee(m.context()); });
    main.registerRefreshable(QStringLiteral("CARFEE"), QStringLiteral("TFmCarFee"));
    main.registerScreen(QStringLiteral("TFmBaseSet"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmBaseSet(m.context()); });
    main.registerScreen(QStringLiteral("TFmCarFeeCalc"), TFmMain::Kind::Modal,
                        [](TFmMain &m) { return new TFmCarFeeCalc(m.context(), 0, &m); });
    main.registerScreen(QStringLiteral("TFmCarFeeList"), TFmMain::Kind::Modal,
                        [](TFmMain &m) { return new TFmCarFeeList(m.context(), &m); });
    main.registerScreen(QStringLiteral("TFmBoHeom"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmBoHeom(m.context()); });
    main.registerRefreshable(QStringLiteral("CARBOHEOM"), QStringLiteral("TFmBoHeom"));
    // TFmBoHeomSt and TFmBoNapbuDate come from insurance/InsuranceLists.h rather than from headers
    // of their own names.
    main.registerScreen(QStringLiteral("TFmBoHeomSt"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmBoHeomSt(m.context()); });
    main.registerScreen(QStringLiteral("TFmBoNapbuDate"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmBoNapbuDate(m.context()); });
    main.registerScreen(QStringLiteral("TFmImport"), TFmMain::Kind::Modal,
                        [](TFmMain &m) { return new TFmImport(m.context(), &m); });
    // Created with the context alone; the expiry kind it lists is set on the screen itself,
    // through setKind or reopened.
    main.registerScreen(QStringLiteral("TFmExpirCheck"), TFmMain::Kind::Child,
                        [](TFmMain &m) { return new TFmExpirCheck(m.context()); });
}

} // namespace dovra
