/*
 * Renders the working screens, dialogs and a few printed pages into PNG files under
 * DOVRA_SCREENSHOTS, and checks layout rules at an office screen size. Each test first writes the
 * CARMANAGE setting, and the first two also load the demo data, before any screen is built. The
 * first test fills screens through their own search and select methods and saves a picture of
 * each. It also saves pages taken from the report output's shown list. The second opens child
 * windows through TFmMain's registered keys and checks each against the MDI viewport, then checks
 * stand-alone dialogs against the screen. The last two check the accessible names of date boxes
 * and the windows that open filling the frame.
 */
#include "alarms/TFmAlarmShow.h"
#include "admin/TFmBackup.h"
#include "admin/TFmUser.h"
#include "admin/TFmUserList.h"
#include "app/Installation.h"
#include "app/Screens.h"
#include "app/TFmMain.h"
#include "costs/TFmCarFee.h"
#include "costs/TFmCarFeeCalc.h"
#include "costs/TFmCarFeeList.h"
#include "costs/TFmCarFix.h"
#include "costs/TFmCarOil.h"
#include "costs/TFmOil.h"
#include "alarms/TFmExpirCheck.h"
#include "insurance/InsuranceLists.h"
#include "insurance/TFmBoHeom.h"
#include "reports/ReportOutput.h"
#include "services/Settings.h"
#include "rentals/ContractCard.h"
#include "clients/TFmBusiness.h"
#include "rentals/TFmCarRent.h"
#include "rentals/TFmCarRentEdit.h"
#include "rentals/TFmExpirRent.h"
#include "rentals/TfmTotalRent.h"
#include "clients/TFmImage.h"
#include "clients/TFmThumbSaJin.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "users/TFmID.h"
#include "users/TFmLogIn.h"
#include "vehicles/TFmCarAdd.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QPainter>
#include <QTemporaryDir>
#include <QTabWidget>

using namespace dovra;

// The working screens with demo data, rendered into build/screenshots for a look.
namespace {
// The frame's child window that holds screen w (null when none does).
QMdiSubWindow *subWindowOf(TFmMain &main, QWidget *w)
{
    // Returns the first sub-window that is an ancestor of w, rather than the one whose widget is
    // w, because the screen sits inside a scroll area within the sub-window.
    for (QMdiSubWindow *candidate : main.mdiArea()->subWindowList())
        if (candidate->isAncestorOf(w)) return candidate;
    return nullptr;
}
} // namespace

// An empty subclass that only gives these cases the Screens name; all state and context() come
// from test::ScreenFixture.
class Screens : public test::ScreenFixture {};

TEST_F(Screens, WithDemoData)
{
    // Demo data and the CARMANAGE setting are written before any screen is constructed, so every
    // screen below is built with them in place.
    Installation::addDemoData(install.folder());
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    const QDate today = QDate::currentDate();
    // Dates are relative to the run day, so the rentals keep the same overdue or running state
    // whenever the test runs; day(-10) is ten days before today as yyyy-MM-dd.
    auto day = [&](int d) { return today.addDays(d).toString(QStringLiteral("yyyy-MM-dd")); };
    // The first arg() call fills %1 to %8 with its eight strings and leaves %9 (EXPCHK) for the
    // trailing arg(int).
    const QString insert = QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, BIGO, EXPCHK) "
                                          "VALUES ('%1','%2','%3','%4',%5,%6,'%7','%8',%9)");
    // Three rentals: one from 40 to 10 days ago with EXPCHK 1, a follow-on for the same vehicle
    // from 9 days ago to 5 days ahead, and another vehicle ending in 2 days.
    db().execute(insert.arg(day(-40), day(-10), QStringLiteral("서울12가3456"), QStringLiteral("굴삭기 02W"), QStringLiteral("1000000"),
                            QStringLiteral("2500000"), QStringLiteral("한빛건설"), QStringLiteral("현장 A")).arg(1));
    db().execute(insert.arg(day(-9), day(5), QStringLiteral("서울12가3456"), QStringLiteral("굴삭기 02W"), QStringLiteral("1000000"),
                            QStringLiteral("2500000"), QStringLiteral("한빛건설"), QStringLiteral("연장")).arg(0));
    db().execute(insert.arg(day(-20), day(2), QStringLiteral("경기34나7890"), QStringLiteral("지게차 3톤"), QStringLiteral("500000"),
                            QStringLiteral("1200000"), QStringLiteral("대성중기"), QString()).arg(0));
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    auto shot = [](QWidget &w, const char *name) {
        // boundedTo only shrinks: a 1500×600 screen becomes 1366×600, while a 900×500 one keeps
        // its size.
        w.resize(w.size().boundedTo(QSize(1366, 720)));
        w.show();
        // The picture name comes from the name argument, so "vehicles" is saved as vehicles.png in
        // the screenshots folder.
        EXPECT_TRUE(w.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/%1.png").arg(QLatin1String(name))));
        w.hide();
    };

    // A printed page at 3 px per mm.
    auto savePage = [](const ReportPage &page, QSize paperMm, const char *name) {
        // Paper millimetres times 3 give the image pixels: 297×210 mm becomes 891×630.
        // paintReportPage gets the same factor of 3.
        QImage image(paperMm * 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintReportPage(painter, page, 3);
        // The painter is ended before saving so all drawing is done on the image first.
        painter.end();
        EXPECT_TRUE(image.save(QStringLiteral(DOVRA_SCREENSHOTS "/%1.png").arg(QLatin1String(name))));
    };

    TFmCarAdd cars(context());
    // Selecting the first row fills the editor fields from the demo data, so the picture shows a
    // filled form.
    cars.selectVehicle(0);
    shot(cars, "vehicles");
    TFmBusiness clients(context());
    clients.loadClient(0);
    shot(clients, "clients");
    TFmCarRent rent(context());
    // The field is found by its object name; findChild returns null if no child has that name.
    rent.findChild<QLineEdit *>(QStringLiteral("EdCarNo"))->setText(QStringLiteral("서울12가3456"));
    rent.search();
    rent.selectRow(0);
    shot(rent, "rental-entry");
    TfmTotalRent status(context());
    // Sixty days back to thirty ahead covers all three inserted rentals, whose earliest start is
    // day -40 and latest end day +5.
    status.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(day(-60));
    status.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(day(30));
    status.search();
    shot(status, "rental-status");
    {
        // The card takes a named context that lives as long as the card within this block. Closing
        // the block destroys the card before the next screen.
        ScreenContext ctx = context();
        TFmCarRentEdit card(ctx, QStringLiteral("1"));
        shot(card, "rental-card");
    }
    TFmExpirRent expiry(context());
    expiry.setPeriod(day(-60), day(30));
    expiry.search();
    shot(expiry, "rental-expiry");
    // The same today is passed to scanDueAlarms and to the dialog, so the scan and the display use
    // one date.
    TFmAlarmShow alarms(*dm, prompt, login, scanDueAlarms(*dm, login, today), today);
    shot(alarms, "alarms");
    TFmCarOil fuel(context());
    fuel.search();
    shot(fuel, "fuel-log");
    TFmOil vendors(context());
    shot(vendors, "vendors");
    TFmCarFix repairs(context());
    repairs.search();
    shot(repairs, "repair-log");
    TFmCarFee expenses(context());
    expenses.search();
    shot(expenses, "expense-log");
    TFmBoHeom insurance(context());
    insurance.findChild<QLineEdit *>(QStringLiteral("EdCarNo"))->setText(QStringLiteral("서울12가3456"));
    insurance.findChild<DateEdit *>(QStringLiteral("DeGyeYakDate"))->setDateText(day(-65));
    insurance.search();
    shot(insurance, "insurance");
    TFmBoNapbuDate payments(context());
    // setPeriod must follow show(), or the period set on opening would replace it.
    payments.show(); // opening sets today's period
    payments.setPeriod(day(-100), day(0));
    payments.search();
    shot(payments, "insurance-payments");
    TFmExpirCheck inspections(context());
    inspections.setPeriod(day(-400), day(400));
    inspections.search();
    shot(inspections, "expiry-inspection");
    // A second instance of the same window: the default kind gives the inspection list, and
    // setKind switches this one to instalments before its period and search.
    TFmExpirCheck instalments(context());
    instalments.setKind(TFmExpirCheck::Instalment);
    instalments.setPeriod(day(-400), day(400));
    instalments.search();
    shot(instalments, "expiry-instalment");
    TFmBoHeomSt insuranceStatus(context());
    shot(insuranceStatus, "insurance-status");
    // preview() sends the document to the fixture's output, whose shown list keeps it. ASSERT
    // stops the test before last() is read from an empty list. Its first page is saved at 297×210
    // mm.
    ASSERT_TRUE(insuranceStatus.preview());
    savePage(output.shown.last().pages[0], QSize(297, 210), "report-insurance-status");
    // Photos of a client: four scanned papers into the four slots.
    QTemporaryDir camera;
    // Four labels, one per photo slot; the loop bound 4 matches the array.
    const char *const papers[] = {"임대 계약서", "신분증 사본", "사업자등록증", "현장 사진"};
    for (int i = 0; i < 4; ++i) {
        QImage page(640, 880, QImage::Format_RGB32);
        // Hues 40, 90, 140 and 190 with low saturation and high value give four distinct pale
        // pages.
        page.fill(QColor::fromHsv(40 + i * 50, 30, 250));
        QPainter p(&page);
        p.setPen(QPen(Qt::darkGray, 6));
        p.drawRect(page.rect().adjusted(20, 20, -20, -20));
        QFont f(QStringLiteral("NanumGothic"));
        f.setPixelSize(54);
        p.setFont(f);
        p.drawText(page.rect(), Qt::AlignCenter, QString::fromUtf8(papers[i]));
        p.end();
        // Saved as scan_1.jpg to scan_4.jpg; the viewer below opens scan_1.jpg.
        ASSERT_TRUE(page.save(camera.filePath(QStringLiteral("scan_%1.jpg").arg(i + 1)), "JPG"));
    }
    {
        TFmThumbSaJin photos(context(), QStringLiteral("한빛건설"));
        // A no-op opener, so whatever would open a viewer window during adding and selecting does
        // nothing here.
        photos.openViewer = [](const QString &) {};
        photos.browse(camera.path());
        for (int i = 0; i < 4; ++i) {
            // For each i the target slot and the browsed file are chosen before addPhoto, which
            // uses both.
            photos.setAddSlot(i);
            photos.selectBrowsed(i);
            photos.addPhoto();
        }
        photos.selectStored(0);
        // The window state is cleared so that the explicit resize sets the size.
        photos.setWindowState(Qt::WindowNoState);
        // 1366×728 is taller than shot's 720 limit, so the picture is 1366×720.
        photos.resize(1366, 728);
        shot(photos, "photos");
        photos.showPrintPanel();
        photos.addAllToPrint();
        // Six photos per page on the print panel. print() then goes to the fixture's output, and
        // its first page is saved at 210×297 mm.
        photos.setPerPage(6);
        shot(photos, "photos-print");
        photos.print();
        savePage(output.shown.last().pages[0], QSize(210, 297), "report-photos");
        TFmImage viewer(camera.filePath(QStringLiteral("scan_1.jpg")));
        viewer.setWindowState(Qt::WindowNoState);
        viewer.resize(1000, 700);
        shot(viewer, "photo-viewer");
    }
    // No prompt may appear during the whole run; on failure every prompt text is listed, joined by
    // '|'.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

// A common office screen, 1366×768, less a task bar: every child window
// lies inside the client area (scrolling when it cannot shrink), every
// dialog fits the screen. Pictures of each go to build/screenshots (fit-*).
TEST_F(Screens, EveryWindowFitsAnOfficeScreen)
{
    Installation::addDemoData(install.folder());
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    // 1366×768 less 40 pixels of task bar.
    const QSize screen(1366, 728);
    TFmMain main(*dm, prompt);
    main.setLogin(login);
    // Screens are registered before openChild so each key resolves to a window.
    registerAllScreens(main);
    main.setGeometry(QRect(QPoint(0, 0), screen));
    main.show();
    // Processing events lets the frame finish showing and laying out before anything is measured.
    QApplication::processEvents();
    for (const char *key : {"TFmCarAdd", "TFmBusiness", "TFmCarRent", "TFmExpirRent", "TFmCarOil", "TFmCarFix", "TFmCarFee", "TFmBaseSet",
                            "TFmBoHeom", "TFmBoHeomSt", "TFmBoNapbuDate", "TFmExpirCheck"}) {
        // A null result means the key opened nothing.
        QWidget *w = main.openChild(QLatin1String(key));
        ASSERT_TRUE(w) << key;
        QApplication::processEvents();
        QMdiSubWindow *sub = subWindowOf(main, w);
        ASSERT_TRUE(sub) << key;
        // Sub-windows are placed in viewport coordinates, so their geometry is compared with the
        // viewport's own rect.
        const QRect area = main.mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(sub->geometry())) << key << " " << sub->geometry().height() << " in " << area.height();
        // At this size the screen fits its window whole, without scrolling.
        auto *scroll = qobject_cast<QScrollArea *>(sub->widget());
        ASSERT_TRUE(scroll) << key;
        EXPECT_LE(w->height(), scroll->viewport()->height()) << key;
        EXPECT_LE(w->width(), scroll->viewport()->width()) << key;
        main.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/fit-%1.png").arg(QLatin1String(key)));
        // Each window is closed and its events processed before the next key is opened, so each is
        // measured on its own.
        sub->close();
        QApplication::processEvents();
    }

    auto fits = [&](QWidget &dialog, const char *name) {
        dialog.show();
        QApplication::processEvents();
        // The minimum height must also stay 40 pixels under the screen: at most 688 of 728.
        const QSize least = dialog.minimumSizeHint();
        EXPECT_LE(dialog.frameGeometry().width(), screen.width()) << name;
        EXPECT_LE(dialog.frameGeometry().height(), screen.height()) << name;
        EXPECT_LE(least.height(), screen.height() - 40) << name;
        dialog.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/fit-%1.png").arg(QLatin1String(name)));
        dialog.hide();
    };
    // The frame is passed as parent here, unlike the other dialogs below.
    TfmTotalRent status(main.context(), &main);
    fits(status, "TfmTotalRent");
    ScreenContext cardContext = main.context();
    TFmCarRentEdit card(cardContext, QStringLiteral("1"));
    fits(card, "TFmCarRentEdit");
    const QDate today = QDate::currentDate();
    TFmAlarmShow alarms(*dm, prompt, login, scanDueAlarms(*dm, login, today), today);
    fits(alarms, "TFmAlarmShow");
    TFmID accounts(dm->AdoConnR, prompt);
    fits(accounts, "TFmID");
    TFmUser company(*dm, prompt, login);
    fits(company, "TFmUser");
    // The company dialog above is passed as this one's parent.
    TFmUserList names(*dm, prompt, login, &company);
    fits(names, "TFmUserList");
    TFmLogIn loginWindow(dm->AdoConnR, prompt);
    fits(loginWindow, "TFmLogIn");
    TFmOil vendors(main.context());
    fits(vendors, "TFmOil");
    TFmCarFeeList items(main.context());
    fits(items, "TFmCarFeeList");
    TFmBackup backupWindow(main.context());
    fits(backupWindow, "TFmBackup");
    TFmCarFeeCalc statistics(main.context(), 0);
    statistics.setQuickPeriod(1);
    fits(statistics, "TFmCarFeeCalc");
    // calculateCosts fills the costs page; switching StatisticsPages to index 1 and fitting again
    // checks the dialog with that page shown.
    statistics.calculateCosts();
    statistics.findChild<QTabWidget *>(QStringLiteral("StatisticsPages"))->setCurrentIndex(1);
    fits(statistics, "TFmCarFeeCalc-costs");
}

// Date boxes that share a label carry their own names for screen readers
// and other tools.
TEST_F(Screens, DateBoxesHaveTheirOwnNames)
{
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    TFmCarAdd cars(context());
    TfmTotalRent status(context());
    TFmExpirRent expiry(context());
    // Each case names a screen, a date box's object name and the accessible name expected; two
    // screens hold two such boxes each, three in all.
    const struct { QWidget *screen; const char *box, *name; } cases[] = {
        {&cars, "DeStartDay", "시작일"},   {&cars, "DeEndDay", "종료일"},     {&status, "deStartDay", "시작일"},
        {&status, "DeEndDay", "종료일"},   {&expiry, "EdDay1", "시작일"},     {&expiry, "EdDay2", "종료일"},
    };
    for (const auto &c : cases) {
        QWidget *box = c.screen->findChild<QWidget *>(QLatin1String(c.box));
        ASSERT_TRUE(box) << c.box;
        // A null interface fails the case before its name is read.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(a) << c.box;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.screen->objectName().toStdString() << " " << c.box;
    }
}

// The list windows that want the room open filling the frame: the day logs
// and the availability board.
TEST_F(Screens, TheBoardAndTheDayLogsOpenFillingTheFrame)
{
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    TFmMain main(*dm, prompt);
    main.setLogin(login);
    registerAllScreens(main);
    main.setGeometry(QRect(0, 0, 1366, 728));
    main.show();
    QApplication::processEvents();
    // Each window must open with its sub-window exactly the size of the MDI viewport.
    for (const char *key : {"TFmBoard", "TFmCarOil"}) {
        QWidget *w = main.openChild(QLatin1String(key));
        ASSERT_TRUE(w) << key;
        QApplication::processEvents();
        QMdiSubWindow *sub = subWindowOf(main, w);
        ASSERT_TRUE(sub) << key;
        EXPECT_EQ(sub->size(), main.mdiArea()->viewport()->size()) << key;
    }
}
