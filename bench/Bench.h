#pragma once

// The benchmark's shared pieces: the data set's fixed statements, the raw
// floors' fetch, the screens' context, and the list of works. Each piece of
// work lives in a file of its own (…Work.cpp) that adds itself, and its line
// of the table `all` prints, with addWork and addLine: a new work is one
// new file.
#include "alarms/AlarmScan.h"
#include "app/Installation.h"
#include "app/Screens.h"
#include "app/TFmLoGo.h"
#include "app/TFmMain.h"
#include "alarms/TFmAlarmShow.h"
#include "home/StartPage.h"
#include "data/Cp949.h"
#include "data/DbRows.h"
#include "data/Money.h"
#include "data/NumberFormat.h"
#include "data/TDM.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportOutput.h"
#include "reports/SheetExport.h"
#include "costs/TFmCarFeeCalc.h"
#include "costs/TFmCarOil.h"
#include "rentals/RentalLists.h"
#include "clients/ClientRegister.h"
#include "clients/TFmBusiness.h"
#include "board/TFmBoard.h"
#include "rentals/TfmTotalRent.h"
#include "services/LoginState.h"
#include "services/Settings.h"
#include "ui/DataGrid.h"
#include "users/TFmLogIn.h"
#include "ui/Inputs.h"
#include "ui/ListFiller.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <firebird/Interface.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <fcntl.h>
#include <cstdio>
#include <random>
#include <spawn.h>
#include <sys/resource.h>

#include <functional>
#include <vector>

namespace bench {

using namespace dovra;

inline const char *const kStatusSql =
    "Select SEQNO,StartDay,EndDay,CarNo,CarName,DeposiKeum,PayKeum,EnterName,Bigo,ExpChk From CarRent "
    "Where EndDay>='2000-01-01' and EndDay<='2099-12-31' order by EndDay DESC";
inline const char *const kClientSql = "select * from Business Order by  CarNo";
constexpr int kScreenful = 40;
// The fuel log's days: a typical one, and the busy one with a refuelling of almost every vehicle.
inline const char *const kTypicalDay = "2024-05-14";
inline const char *const kBusyDay = "2026-06-15";

// The process's memory figure of /proc/self/status (VmRSS:, VmHWM:), in kB.
long rssKb(const char *field);

class SilentPrompt : public Prompt {
public:
    void message(const QString &text, const QString & = QString()) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void warning(const QString &text, const QString & = QString()) override { message(text); }
    bool question(const QString &, const QString &, Button) override { return true; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
};

class NoOutput : public ReportOutput {
public:
    void preview(const ReportDocument &) override {}
    void print(const ReportDocument &) override {}
};

struct Screen {
    explicit Screen(const QString &folder) : dm(folder + QLatin1Char('/')) { dm.AdoConnR.connect(); login.UserGrade = QStringLiteral("HI"); login.SeeAllUsers = true; login.UserNo = QStringLiteral("DOVRA"); login.LoggedIn = true; }
    ScreenContext context() { return ScreenContext{dm, prompt, login, output, {}, [](const QString &) { return true; }, {}, {}}; }
    TDM dm;
    SilentPrompt prompt;
    LoginState login;
    NoOutput output;
};

// The statements fetched through Firebird's own interface into raw buffers:
// the message of every row copied as it comes, nothing decoded. Prints
// ms= base_kb= rows= bytes=; gives the rows (limit < 0: all).
long rawFetch(const QString &folder, const std::vector<QByteArray> &sqls, long limit);
long rawFetch(const QString &folder, const char *sql, long limit);
DbRows fetchAll(TDM &dm, const char *sql);

// The data set is of an office that manages its vehicles' running costs
// (the start page then sums them, the insurance lines show).
void vehicleManagementOn(const QString &folder);

// Where a work that writes a file writes it: DOVRA_BENCH_OUT when set (to
// look at it afterwards), else the given temporary folder.
QString outFolder(const QTemporaryDir &tmp);
// Runs a work that writes the file `name` (in outFolder) from an attached data module.
int inFile(const QString &folder, int (*write)(TDM &, const QString &), const char *name);

// A new installation with the data set.
int generate(const QString &folder);

using WorkFn = std::function<int(const QString &folder)>;
// A piece of work (or a floor) under the name `one` runs it by.
bool addWork(const char *name, WorkFn run);
// Runs it; 2 (and a line on stderr) when there is no such work.
int runWork(const QString &name, const QString &folder);

// A line of the table `all` prints: the work against its floor, at its place.
struct TableLine {
    int place;
    const char *title, *work, *floor;
    bool wholeProcess; // timed as a whole process (the start-up)
};
bool addLine(const TableLine &line);
std::vector<TableLine> tableLines();

} // namespace bench
