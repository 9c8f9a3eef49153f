// The benchmark: a data set of a business with a few years of data, and each
// piece of work the program does on it timed against a floor (the least the
// same work can cost with the same libraries) in the same run.
//
//   dovra-bench generate FOLDER          a new installation with the data set
//   dovra-bench one WORK FOLDER          one run of one piece of work (prints ms= base_kb= rows=)
//   dovra-bench all FOLDER [ROUNDS]      every piece of work and its floor, ROUNDS times each, A B A B ...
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
#include "rentals/ClientRegister.h"
#include "rentals/TFmBusiness.h"
#include "rentals/TFmBoard.h"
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
#include <sys/wait.h>

// The process environment, copied into each child's environment in runChild.
extern char **environ;

using namespace dovra;

namespace {

// The period bounds lie outside every generated date, so the statement lists all contracts, newest
// end day first.
const char *kStatusSql = "Select SEQNO,StartDay,EndDay,CarNo,CarName,DeposiKeum,PayKeum,EnterName,Bigo,ExpChk From CarRent "
                         "Where EndDay>='2000-01-01' and EndDay<='2099-12-31' order by EndDay DESC";
const char *kClientSql = "select * from Business Order by  CarNo";
// Row limit of raw-first: the rows that fit one screen of the status grid.
constexpr int kScreenful = 40;
// The fuel log's days: a typical one, and the busy one with a refuelling of almost every vehicle.
const char *kTypicalDay = "2024-05-14";
// In generate, about 19 of 20 vehicles get a refuelling on this day, since pick(20) == 0 skips a
// vehicle.
const char *kBusyDay = "2026-06-15";

// The statistics' own statements over a period (per vehicle costs and income, all vehicles).
std::vector<QByteArray> statisticsSql(const QString &from, const QString &to)
{
    // Each date is wrapped in single quotes so it can be spliced into the statements as an SQL
    // literal.
    const QString a = QLatin1Char('\'') + from + QLatin1Char('\''), b = QLatin1Char('\'') + to + QLatin1Char('\'');
    // The cost statements share the column shape CarNo, WDay, Amount, Liters, Reading. That lets
    // the phase code in statistics read columns 0 to 3 the same way for statements 1 to 3.
    const QStringList sql = {
        QStringLiteral("select A.CarNo, A.CarName from Car A where 1=1 order by A.CarNo"),
        QStringLiteral("select A.CarNo, A.WorkDay as WDay, A.OilMoney as Amount, A.OilLiter as Liters, A.CarMile as Reading from CarOil A "
                       "where A.WorkDay>=%1 and A.WorkDay<=%2 order by A.WorkDay, A.OilID").arg(a, b),
        QStringLiteral("select A.CarNo, A.IbGoDay as WDay, A.FixMoney as Amount, 0 as Liters, A.Mile as Reading from CarFix A "
                       "where A.IbGoDay>=%1 and A.IbGoDay<=%2 order by A.IbGoDay, A.FixID").arg(a, b),
        QStringLiteral("select A.CarNo, A.WorkDay as WDay, A.Fee as Amount, 0 as Liters, 0 as Reading from CarFee A "
                       "where A.WorkDay>=%1 and A.WorkDay<=%2 order by A.WorkDay, A.FixID").arg(a, b),
        QStringLiteral("select A.CarNo, A.StartDay, A.EndDay, A.PayKeum from CarRent A where A.EndDay>=%1 and A.StartDay<=%2").arg(a, b)};
    std::vector<QByteArray> out;
    // toLatin1 is enough because the statements hold only ASCII text and the dates.
    for (const QString &q : sql) out.push_back(q.toLatin1());
    return out;
}

// One statement giving the day's refuellings with each one's previous reading.
QByteArray fuelDaySql(const char *day)
{
    // For each of the day's refuellings, the subquery takes the same vehicle's highest positive
    // reading strictly before it: an earlier day, or the same day with a lower OilID. Zero
    // readings are left out, and generate writes about one in ten as 0.
    return QByteArray("Select O.*, (select max(P.CarMile) from CarOil P where P.CarNo=O.CarNo and P.CarMile>0 and "
                      "(P.WorkDay<O.WorkDay or (P.WorkDay=O.WorkDay and P.OilID<O.OilID))) as PREVMILE "
                      "From CarOil O Where O.WorkDay='") + day + "' Order By O.CarNo, O.OilID";
}

long rssKb(const char *field)
{
    // For example, "VmHWM:  80000 kB" gives 80000. The result is 0 when /proc/self/status can't be
    // read or the label is absent.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Answers the program's prompts without any window. Messages and warnings go to stderr, which
// runChild sends to /dev/null. Every question is answered yes, and every file or folder chooser
// returns an empty name.
class SilentPrompt : public Prompt {
public:
    void message(const QString &text, const QString & = QString()) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void warning(const QString &text, const QString & = QString()) override { message(text); }
    bool question(const QString &, const QString &, Button) override { return true; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
};

// Report preview and print do nothing, so works that build reports never open a viewer or a
// printer.
class NoOutput : public ReportOutput {
public:
    void preview(const ReportDocument &) override {}
    void print(const ReportDocument &) override {}
};

// ---- the data set -------------------------------------------------------

int generate(const QString &folder)
{
    // Installation::create fills this with the reason when the installation isn't created.
    QString message;
    if (Installation::create(folder, false, &message) != Installation::Result::Created) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    // TDM expects the folder with a trailing slash, so one is added only when it is missing.
    TDM dm(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    DbConnection &db = dm.AdoConnR;
    // The fixed seed makes every generate produce the same rows, so figures from different
    // machines compare the same data. pick(n) gives a value in [0, n).
    std::mt19937 rng(20261213);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QStringList regions = {QStringLiteral("서울"), QStringLiteral("경기"), QStringLiteral("인천"), QStringLiteral("부산"),
                                 QStringLiteral("대구"), QStringLiteral("광주"), QStringLiteral("대전"), QStringLiteral("울산")};
    const QStringList letters = {QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다"), QStringLiteral("라"),
                                 QStringLiteral("마"), QStringLiteral("바"), QStringLiteral("사"), QStringLiteral("아")};
    const QStringList kinds = {QStringLiteral("굴삭기 02W"), QStringLiteral("굴삭기 06W"), QStringLiteral("지게차 3톤"),
                               QStringLiteral("덤프트럭 25톤"), QStringLiteral("크레인 25톤"), QStringLiteral("카고트럭 5톤"),
                               QStringLiteral("롤러 10톤"), QStringLiteral("승합차 12인승")};
    const QStringList surnames = {QStringLiteral("김"), QStringLiteral("이"), QStringLiteral("박"), QStringLiteral("최"),
                                  QStringLiteral("정"), QStringLiteral("강"), QStringLiteral("조"), QStringLiteral("윤")};
    const QStringList given = {QStringLiteral("민수"), QStringLiteral("영희"), QStringLiteral("철수"), QStringLiteral("지훈"),
                               QStringLiteral("서연"), QStringLiteral("현우"), QStringLiteral("수빈"), QStringLiteral("도윤")};
    const QStringList firms = {QStringLiteral("한빛건설"), QStringLiteral("대성중기"), QStringLiteral("해운대중기"), QStringLiteral("O'Neil 건설"),
                               QStringLiteral("푸른산업"), QStringLiteral("동방개발"), QStringLiteral("신화토건"), QStringLiteral("미래종합건설")};
    // Six notes, the last one empty, so about one contract in six carries no note.
    const QStringList notes = {QStringLiteral("월 임대"), QStringLiteral("2주 임대"), QStringLiteral("현장 임대"), QStringLiteral("기사 포함"),
                               QStringLiteral("연장 계약"), QString()};

    QElapsedTimer t;
    t.start();
    // Vehicles, clients and contracts go in as one transaction, committed once after the
    // contracts.
    db.startTransaction();
    QStringList cars, carNames;
    for (int i = 0; i < 2000; ++i) {
        // Region i % 8, two digits 10 + (i / 64) % 90, letter (i / 8) % 8, then 1000 + i. For
        // example, i = 70 gives regions[6], 11, letters[0] and 1070. The last part runs from 1000
        // to 2999, so no two numbers repeat.
        const QString no = QStringLiteral("%1%2%3%4").arg(regions[i % 8]).arg(10 + i / 64 % 90).arg(letters[i / 8 % 8]).arg(1000 + i, 4, 10, QLatin1Char('0'));
        const QString name = kinds[pick(8)];
        cars << no;
        carNames << name;
        // pick(10) is non-zero nine times in ten, so about 90% of vehicles get the first CARSAYONG
        // label and the rest get the other.
        db.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, SANGHO, BOSS, TEL, CARSAYONG, WORKSPOT, MANAGEBI, USERNO) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'DOVRA')"),
                   {no, name, firms[pick(8)], surnames[pick(8)] + given[pick(8)], QStringLiteral("02-%1-%2").arg(100 + pick(900)).arg(1000 + pick(9000)),
                    pick(10) ? QStringLiteral("사용") : QStringLiteral("미사용"), regions[pick(8)] + QStringLiteral(" 현장"),
                    QVariant::fromValue(Money::fromWon(10000 * pick(50)))});
    }
    QStringList clients;
    for (int i = 0; i < 20000; ++i) {
        // Firm i % 8 with number i / 8 + 1, for example i = 9 gives firms[1] with number 2. Each
        // pair occurs once, so client names don't repeat.
        const QString name = QStringLiteral("%1 %2호").arg(firms[i % 8]).arg(i / 8 + 1);
        clients << name;
        // The day advances once every 12 clients and the customer number ends in i % 12 + 1 padded
        // to 5 digits. For example, i = 13 gives 2021-01-02-00002.
        const QDate day = QDate(2021, 1, 1).addDays(i / 12);
        db.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, TEL, FAX, NAME, UPTE, JONGMOK, ADDR, MANAGER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {name, QStringLiteral("%1-%2").arg(day.toString(QStringLiteral("yyyy-MM-dd"))).arg(i % 12 + 1, 5, 10, QLatin1Char('0')),
                    QStringLiteral("031-%1-%2").arg(100 + pick(900)).arg(1000 + pick(9000)), QStringLiteral("031-555-0000"),
                    surnames[pick(8)] + given[pick(8)], QStringLiteral("건설"), QStringLiteral("중기 임대"),
                    regions[pick(8)] + QStringLiteral("시 중앙로 %1번길 %2").arg(1 + pick(200)).arg(1 + pick(50)), surnames[pick(8)] + given[pick(8)]});
    }
    // Each contract gets a random vehicle, a start within 6 × 365 days from 2021-01-01 and a
    // length of 1 to 90 days. Contracts that ended before 2026-06-01 get EXPCHK 1.
    for (int i = 0; i < 100000; ++i) {
        const int car = pick(2000);
        const QDate start = QDate(2021, 1, 1).addDays(pick(6 * 365));
        const QDate end = start.addDays(1 + pick(90));
        db.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, BIGO, ENTERNAME, EXPCHK) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {start.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd")), cars[car], carNames[car],
                    QVariant::fromValue(Money::fromWon(100000 * pick(30))), QVariant::fromValue(Money::fromWon(50000 * (1 + pick(200)))),
                    notes[pick(notes.size())], clients[pick(20000)], end < QDate(2026, 6, 1) ? 1 : 0});
    }
    db.commit();
    // Running costs over six years: 200 000 refuellings, 50 000 repairs and
    // 50 000 expenses, each vehicle's odometer rising; one busy day
    // (kBusyDay) with a refuelling of almost every vehicle.
    db.startTransaction();
    // Each vehicle's odometer starts between 10 000 and 59 999.
    QList<qlonglong> odometer(2000, 0);
    for (int c = 0; c < 2000; ++c) odometer[c] = 10000 + pick(50000);
    const QDate first(2021, 1, 1);
    const int span = 6 * 365;
    QList<QPair<int, int>> fuelDays; // (day, vehicle), in day order for rising readings
    fuelDays.reserve(200000);
    // Random (day, vehicle) pairs. Sorting them puts each vehicle's refuellings in day order, so
    // its readings rise as they are written.
    for (int i = 0; i < 200000; ++i) fuelDays.append({pick(span), pick(2000)});
    std::sort(fuelDays.begin(), fuelDays.end());
    for (const auto &[d, c] : fuelDays) {
        // Each refuelling moves the odometer on by 50 to 449, and uses 20 to 199 litres at 1650 a
        // litre.
        odometer[c] += 50 + pick(400);
        const int liters = 20 + pick(180);
        db.execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                  "VALUES (?, ?, ?, '경유', 1650, ?, ?, '한빛주유소', ?, 'DOVRA')"),
                   {first.addDays(d).toString(QStringLiteral("yyyy-MM-dd")), cars[c], carNames[c], QVariant::fromValue(Money::fromWon(1650LL * liters)),
                    QVariant::fromValue(Money::fromWon(liters)), QVariant::fromValue(Money::fromWon(pick(10) ? odometer[c] : 0))});
    }
    // Written after all the random refuellings, each vehicle's busy-day reading is 100 above its
    // last random one. Each is a fixed 100 litres.
    for (int c = 0; c < 2000; ++c) {
        if (pick(20) == 0) continue;
        odometer[c] += 100;
        db.execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                  "VALUES (?, ?, ?, '경유', 1650, 165000, 100, '한빛주유소', ?, 'DOVRA')"),
                   {QString::fromLatin1(kBusyDay), cars[c], carNames[c], QVariant::fromValue(Money::fromWon(odometer[c]))});
    }
    // Each round adds one repair and one expense, for vehicles and days chosen separately. The
    // repair's IBGODAY is its WORKDAY, and CHULGODAY is left empty.
    for (int i = 0; i < 50000; ++i) {
        const int c = pick(2000);
        const QString day = first.addDays(pick(span)).toString(QStringLiteral("yyyy-MM-dd"));
        db.execute(QStringLiteral("INSERT INTO CARFIX (WORKDAY, CARNO, CARNAME, MILE, IBGODAY, CHULGODAY, FIXCOMPANY, FIXMONEY, FIX, BIGO, USERNO) "
                                  "VALUES (?, ?, ?, 0, ?, '', '대성정비', ?, '엔진오일 교환', '', 'DOVRA')"),
                   {day, cars[c], carNames[c], day, QVariant::fromValue(Money::fromWon(10000 * (1 + pick(100))))});
        const int e = pick(2000);
        db.execute(QStringLiteral("INSERT INTO CARFEE (WORKDAY, CARNO, CARNAME, FEELIST, FEE, FEECONTENT, FEEMEMO, USERNO) "
                                  "VALUES (?, ?, ?, '통행료', ?, '고속도로', '', 'DOVRA')"),
                   {first.addDays(pick(span)).toString(QStringLiteral("yyyy-MM-dd")), cars[e], carNames[e],
                    QVariant::fromValue(Money::fromWon(1000 * (1 + pick(100))))});
    }
    db.commit();
    // Disconnects after the commit, before the marker and the summary.
    db.disconnect();
    // Leaves an empty bench-costs file in the installation once the cost rows are in.
    QFile marker(folder + QStringLiteral("/bench-costs"));
    marker.open(QIODevice::WriteOnly);
    std::printf("generated 2000 vehicles, 20000 clients, 100000 contracts, 200000 refuellings, 50000 repairs, 50000 expenses in %.1f s\n",
                t.elapsed() / 1000.0);
    return 0;
}

// ---- the floors -----------------------------------------------------------

// The statement fetched through Firebird's own interface into raw buffers:
// the message of every row copied as it comes, nothing decoded.
long rawFetch(const QString &folder, const std::vector<QByteArray> &sqls, long limit)
{
    using namespace Firebird;
    // The database is attached directly through Firebird's master interface, outside the program's
    // data module.
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IUtil *util = master->getUtilInterface();
    IXpbBuilder *dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, TDM::serverPassword().toUtf8().constData());
    // With NONE the engine returns text bytes unconverted, so nothing in the floor decodes them.
    dpb->insertString(&st, isc_dpb_lc_ctype, "NONE");
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    IProvider *provider = master->getDispatcher();
    const QByteArray path = (folder + QStringLiteral("/data/MYCAR.FDB")).toUtf8();
    IAttachment *att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    QElapsedTimer t;
    t.start();
    // Taken after the attach, so the extra memory the driver derives excludes the attachment
    // itself.
    const long base = rssKb("VmRSS:");
    ITransaction *tra = att->startTransaction(&st, 0, nullptr);
    std::vector<unsigned char> kept;
    long rows = 0;
    for (const QByteArray &sql : sqls) {
        IStatement *stmt = att->prepare(&st, tra, 0, sql.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        const unsigned length = meta->getMessageLength(&st);
        IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        std::vector<unsigned char> buffer(length);
        long here = 0;
        // A negative limit fetches every row. Otherwise each statement stops after `limit` rows
        // without fetching another.
        while ((limit < 0 || here < limit) && rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            kept.insert(kept.end(), buffer.begin(), buffer.end());
            ++here;
        }
        rows += here;
        if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) std::printf("  %8.3f ms  %ld rows  %.60s\n", t.nsecsElapsed() / 1e6, here, sql.constData());
        rs->close(&st);
        meta->release();
        stmt->free(&st);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    // The driver reads ms= and base_kb= from this line; rows= and bytes= are for whoever reads the
    // output.
    std::printf("ms=%.3f base_kb=%ld rows=%ld bytes=%zu\n", ms, base, rows, kept.size());
    tra->commit(&st);
    att->detach(&st);
    provider->release();
    dpb->dispose();
    return rows;
}

long rawFetch(const QString &folder, const char *sql, long limit)
{
    // A single statement run through the list form.
    return rawFetch(folder, std::vector<QByteArray>{QByteArray(sql)}, limit);
}

DbRows fetchAll(TDM &dm, const char *sql)
{
    // The same path the program's screens take: the data module's read connection.
    return dm.AdoConnR.query(QString::fromLatin1(sql));
}

// A PDF of the same texts in the same ruled cells, drawn with the same PDF
// engine and font: the least a ruled print of these rows can cost.
int pdfFloor(TDM &dm, const QString &out)
{
    // Reads the rows before timing, so only drawing and writing the PDF are measured.
    const DbRows rows = fetchAll(dm, kStatusSql);
    // Columns 3 and 4 of this list are the money fields, formatted with a thousands separator
    // below.
    const char *fields[] = {"CARNO", "STARTDAY", "ENDDAY", "DEPOSIKEUM", "PAYKEUM", "BIGO", "ENTERNAME"};
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    QPdfWriter pdf(out);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 1200 dots per inch, one millimetre is 1200 / 25.4 ≈ 47.2 device units, so the 0.2 mm pen
    // is about 9.4 units wide.
    pdf.setResolution(1200);
    QPainter p(&pdf);
    p.setPen(QPen(Qt::black, 0.2 * pdf.resolution() / 25.4));
    QFont font(QStringLiteral("NanumGothic"));
    font.setPointSizeF(9);
    p.setFont(font);
    const double mm = pdf.resolution() / 25.4;
    // Rows start 30 mm down at 6.5 mm each, so 38 rows end at 30 + 38 × 6.5 = 277 mm, inside A4's
    // 297 mm. 100 000 rows make ceil(100000 / 38) = 2632 pages.
    const int perPage = 38;
    for (int r = 0; r < rows.size(); ++r) {
        // A new page starts before rows 38, 76 and so on. The title is drawn at the top of every
        // page, the first included.
        if (r > 0 && r % perPage == 0) pdf.newPage();
        if (r % perPage == 0) p.drawText(QRectF(10 * mm, 10 * mm, 190 * mm, 10 * mm), Qt::AlignCenter, QStringLiteral("임대 현황"));
        const double y = (30 + (r % perPage) * 6.5) * mm;
        for (int c = 0; c < 7; ++c) {
            const QVariant v = rows.value(r, QLatin1String(fields[c]));
            const QString text = (c == 3 || c == 4) ? formatValue(v, QStringLiteral("#,0.##")) : valueText(v);
            // Seven 27 mm columns from 10 mm end at 199 mm, inside A4's 210 mm width.
            const QRectF cell((10 + c * 27) * mm, y, 27 * mm, 6.5 * mm);
            p.drawRect(cell); // the ruled form
            // The text is inset 0.8 mm from each side of its cell.
            p.drawText(cell.adjusted(0.8 * mm, 0, -0.8 * mm, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
    // Ending the painter finishes the PDF, and this stays inside the timed span.
    p.end();
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, rows.size());
    return 0;
}

// Writes the client register directly with libxlsxwriter. The title goes in row 0, column 4, the
// field titles in row 2 and the clients from row 3, with empty texts not written.
int xlsxFloor(TDM &dm, const QString &out)
{
    const DbRows rows = fetchAll(dm, kClientSql);
    const QList<RegisterField> fields = clientRegister();
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    lxw_workbook *wb = workbook_new(out.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "거래처");
    worksheet_write_string(ws, 0, 4, "거래처리스트", nullptr);
    for (int c = 0; c < fields.size(); ++c) worksheet_write_string(ws, 2, lxw_col_t(c), fields[c].title.toUtf8().constData(), nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const QString text = rows.text(r, fields[c].column);
            if (!text.isEmpty()) worksheet_write_string(ws, lxw_row_t(r + 3), lxw_col_t(c), text.toUtf8().constData(), nullptr);
        }
    // workbook_close writes the file, so the whole write is inside ms.
    workbook_close(wb);
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, rows.size());
    return 0;
}

// Declared ahead because memoryFloor can run the start page's statements before this function's
// definition.
int startPageFloor(const QString &folder);

// A bare main window with an attach, two seconds after it shows.
int memoryFloor(const QString &folder)
{
    // The baseline that memory after login is compared to: the same attach and a main window of
    // the same size, with no screens.
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    QMainWindow w;
    w.resize(1366, 768);
    w.show();
    // With the start page's statements read raw: how much of the difference
    // is the database's page cache holding what they read.
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_WITH_READS")) startPageFloor(folder);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("rss_kb=%ld\n", rssKb("VmRSS:"));
    return 0;
}

// Prints no ms=. The driver times this floor as a whole process, as it does the program's
// start-up.
int startupFloor(const QString &folder)
{
    // A dialog of the login window's size with an embedded attach.
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    QDialog d;
    // The layout and the widgets become children of the dialog and go with it.
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("사용자 ID")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QLabel(QStringLiteral("비밀번호")));
    layout->addWidget(new QLineEdit);
    d.show();
    QCoreApplication::processEvents();
    // repaint paints before returning, so the first paint falls inside the process's lifetime.
    d.repaint();
    return 0;
}

// ---- the program's own work ----------------------------------------------

struct Screen {
    // Sets the login fields directly, so screens open as a user logged in who sees every user's
    // rows, without going through the login window.
    explicit Screen(const QString &folder) : dm(folder + QLatin1Char('/')) { dm.AdoConnR.connect(); login.UserGrade = QStringLiteral("HI"); login.SeeAllUsers = true; login.UserNo = QStringLiteral("DOVRA"); login.LoggedIn = true; }
    // The callback answers true for any string; the remaining members are value-initialised.
    ScreenContext context() { return ScreenContext{dm, prompt, login, output, {}, [](const QString &) { return true; }, {}, {}}; }
    TDM dm;
    SilentPrompt prompt;
    LoginState login;
    NoOutput output;
};

// With firstOnly, ms is the search plus one grid repaint. Otherwise it also includes the wait, in
// 50 ms event slices, until the list filler stops listing. first_ms is printed in both cases.
int statusList(const QString &folder, bool firstOnly)
{
    Screen s(folder);
    TfmTotalRent w(s.context());
    w.resize(1300, 700);
    w.show();
    QCoreApplication::processEvents();
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridJaeKo"));
    // The period that holds every contract.
    w.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2000-01-01"));
    w.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2099-12-31"));
    // Taken after the window is shown and the period set, so the extra memory counts only the
    // search and listing.
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    if (!w.search()) return 1;
    grid->viewport()->repaint();
    const double first = t.nsecsElapsed() / 1e6;
    // The rest of the list arrives while the window goes on (when it is filled in batches).
    if (!firstOnly) {
        // With no filler in the window the wait is skipped, and ms is the time up to the print.
        ListFiller *filler = w.findChild<ListFiller *>();
        while (filler && filler->listing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // rowCount is read after the wait, so in the full case it counts every listed row.
    std::printf("ms=%.3f base_kb=%ld rows=%d first_ms=%.3f\n", firstOnly ? first : t.nsecsElapsed() / 1e6, base, w.rowCount(), first);
    return 0;
}

// Same timing span as the table's client-list line: construction to the first painted rows of
// GridUpChe.
int clientList(const QString &folder)
{
    Screen s(folder);
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    TFmBusiness w(s.context());
    w.resize(1300, 700);
    w.show();
    QCoreApplication::processEvents();
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridUpChe"));
    grid->viewport()->repaint();
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, grid->model()->rowCount());
    return 0;
}

// The status statement through the program's data layer alone, with no screen. held_kb is the
// resident memory after the query less the base. std::max(1, …) keeps bytes_per_row from dividing
// by zero on an empty result.
int fetchLayer(const QString &folder)
{
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const DbRows rows = fetchAll(dm, kStatusSql);
    // held_kb: what the rows keep once the statement is done (the engine's sort space given back).
    std::printf("ms=%.3f base_kb=%ld rows=%d held_kb=%ld bytes_per_row=%.1f\n", t.nsecsElapsed() / 1e6, base, rows.size(), rssKb("VmRSS:") - base,
                double(rows.packedBytes()) / std::max(1, rows.size()));
    return 0;
}

// Rows are fetched before timing. ms then covers building the rental report from the grid layout,
// adding footers and saving the PDF.
int pdfProgram(TDM &dm, const QString &out)
{
    const DbRows rows = fetchAll(dm, kStatusSql);
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    ReportDocument doc = buildGridReport(TFmPrRent(), rows);
    doc.addPageFooters(QStringLiteral("도브라 렌탈"));
    saveReportPdf(doc, out);
    std::printf("ms=%.3f base_kb=%ld rows=%d pages=%d\n", t.nsecsElapsed() / 1e6, base, rows.size(), doc.pageCount());
    return 0;
}

// The columns come from the client register's fields. The cell callback reads each value on demand
// from rows by field column. It captures rows and fields by reference, and both live until
// writeWorkbook returns.
int xlsxProgram(TDM &dm, const QString &out)
{
    const DbRows rows = fetchAll(dm, kClientSql);
    const QList<RegisterField> fields = clientRegister();
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    SheetSection s;
    s.title = QStringLiteral("거래처리스트");
    s.titleColumn = 4;
    for (const RegisterField &f : fields) s.columns.append({f.title, false, {}});
    s.rowCount = rows.size();
    s.cell = [&rows, &fields](int r, int c) { return rows.value(r, fields[c].column); };
    QString error;
    // Returns 1 when the workbook can't be written, with the reason in error.
    if (!writeWorkbook(out, {QStringLiteral("거래처"), {s}}, {}, &error)) return 1;
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, rows.size());
    return 0;
}

// The window is made and its period set before timing, so ms is calculateCosts alone and rows= is
// the number of cost rows. The phase block then runs the same five statements and times decoding
// their texts and amounts separately.
int statistics(const QString &folder, const QString &from, const QString &to)
{
    Screen s(folder);
    TFmCarFeeCalc w(s.context(), 0);
    w.setPeriod(from, to);
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    if (!w.calculateCosts()) return 1;
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, int(w.costRows().size()));
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) {
        QElapsedTimer p;
        p.start();
        std::vector<DbRows> read;
        for (const QByteArray &sql : statisticsSql(from, to)) read.push_back(s.dm.AdoConnR.query(QString::fromLatin1(sql)));
        std::printf("queries_ms=%.3f\n", p.nsecsElapsed() / 1e6);
        p.restart();
        qsizetype n = 0;
        // Statements 1 to 3 are the refuellings, repairs and expenses; the vehicle list (0) and
        // the contracts (4) are left out.
        for (int k = 1; k < 4; ++k)
            for (int r = 0; r < read[k].size(); ++r) n += valueText(read[k].value(r, 0)).size() + valueText(read[k].value(r, 1)).size();
        std::printf("texts_ms=%.3f (%lld)\n", p.nsecsElapsed() / 1e6, (long long)n);
        p.restart();
        Money sum;
        for (int k = 1; k < 4; ++k)
            for (int r = 0; r < read[k].size(); ++r) sum += valueMoney(read[k].value(r, 2)) + valueMoney(read[k].value(r, 3));
        std::printf("money_ms=%.3f\n", p.nsecsElapsed() / 1e6);
    }
    return 0;
}

// The day is set before timing, and the window is never shown, so ms is the search alone.
int fuelDay(const QString &folder, const char *day)
{
    Screen s(folder);
    TFmCarOil w(s.context());
    w.findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QString::fromLatin1(day));
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    w.search();
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, w.rowCount());
    return 0;
}

// Where the start page's work leaves the statements it ran, with their values
// written in, for its floor to run raw.
QString startStatementsFile(const QString &folder)
{
    // Written by startPage and read by startPageFloor, and by memoryFloor when
    // DOVRA_BENCH_WITH_READS is set.
    return folder + QStringLiteral("/start-page-statements.sql");
}

// Replaces each ? outside single-quoted text with the next parameter. Null gives NULL, strings and
// dates are quoted with inner quotes doubled, and anything else is written through valueText. A
// doubled '' toggles `quoted` twice, so the state comes back. With fewer parameters than marks,
// params.value gives an invalid variant, written as NULL. For example, "CarNo=? and N>?" with
// {"x1", 5} becomes "CarNo='x1' and N>5".
QByteArray withValues(const QString &sql, const QVariantList &params)
{
    QString out;
    int next = 0;
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (c != QLatin1Char('?') || quoted) {
            out += c;
            continue;
        }
        const QVariant v = params.value(next++);
        if (v.isNull()) out += QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate)
            out += QLatin1Char('\'') + valueText(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else out += valueText(v);
    }
    // When the text can't be converted to CP949 the result is empty. The piece between separators
    // is then empty, and startPageFloor skips it.
    return toCp949(out).value_or(QByteArray());
}

// After login: the alarm scan of the start-up and the start page filled
// and painted; the statements it ran are left for the floor.
// The data set is of an office that manages its vehicles' running costs
// (the start page then sums them, the insurance lines show).
void vehicleManagementOn(const QString &folder)
{
    TDM dm(folder + QLatin1Char('/'));
    // Only switches the setting on when it is off, leaving an existing YES as is.
    if (!Settings::carManage(dm)) Settings::write(dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
}

// The splash, the login window and the main window are made before timing. ms runs from handing
// over the login to the first painted main window, through following saves, the alarm scan and
// showing maximised. scan_ms and page_ms are the scan and the show taken from that span.
int startPage(const QString &folder)
{
    vehicleManagementOn(folder);
    Screen s(folder);
    QFile out(startStatementsFile(folder));
    // Truncated so the file holds only this run's statements.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QElapsedTimer since;
    since.start();
    const bool phases = qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES");
    // The splash and the login window have been up (fonts, style, the title
    // picture and the painting set up), and the main window was made while
    // the login window waited for the user, as the start-up does.
    std::unique_ptr<TFmMain> made;
    {
        // The splash and the login window are destroyed at the end of this block, while the main
        // window survives through the unique_ptr.
        TFmLoGo splash(folder + QStringLiteral("/VEKTATITLE.gif"));
        splash.show();
        QCoreApplication::processEvents();
        TFmLogIn login(s.dm.AdoConnR, s.prompt);
        login.show();
        QCoreApplication::processEvents();
        login.repaint();
        made = std::make_unique<TFmMain>(s.dm, s.prompt, true);
        registerAllScreens(*made);
    }
    TFmMain &main = *made;
    // After the login, as the start-up does: the login handed to the main
    // window, saves elsewhere followed, the alarms scanned once for the alarm
    // window and the page, the window shown (the page reads and fills) and
    // painted.
    // The statements from the login on are left for the floor.
    s.dm.AdoConnR.readObserver = [&](const QString &sql, const QVariantList &params) {
        out.write(withValues(sql, params));
        out.write("\n;;\n");
        if (phases) std::printf("  %8.3f ms  %s\n", since.nsecsElapsed() / 1e6, qPrintable(sql.left(90)));
    };
    // Taken after the main window and its screens are made, so extra memory covers only the work
    // after login.
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    // Restarted so the phase lines count from the login handover.
    since.restart();
    main.setLogin(s.login);
    const double loggedIn = t.nsecsElapsed() / 1e6;
    main.followSavesElsewhere();
    const double followed = t.nsecsElapsed() / 1e6;
    if (phases) std::printf("login_set_ms=%.3f following_ms=%.3f\n", loggedIn, followed - loggedIn);
    const QDate today = QDate::currentDate();
    // The callback given for the alarm window does nothing, so no alarm window opens. With no scan
    // result, alarms= prints -1.
    const std::optional<AlarmScanResult> scan = runStartupAlarmScan(s.dm, s.prompt, s.login, &main, today, [](TFmAlarmShow &) {}, kDueDays);
    if (scan) main.startPage()->useAlarmScan(*scan, today);
    const int due = scan ? int(scan->due.size()) : -1;
    const double scanned = t.nsecsElapsed() / 1e6;
    main.setGeometry(0, 0, 1366, 768);
    main.showMaximized();
    const double read = t.nsecsElapsed() / 1e6;
    // On the offscreen platform, showing only queues the paint, and this event pass performs it.
    QCoreApplication::processEvents(); // shown: painted
    const double ms = t.nsecsElapsed() / 1e6;
    StartPage &page = *main.startPage();
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) {
        QElapsedTimer p;
        p.start();
        main.repaint();
        std::printf("second_paint_ms=%.3f\n", p.nsecsElapsed() / 1e6);
        p.restart();
        page.list()->viewport()->repaint();
        std::printf("list_paint_ms=%.3f\n", p.nsecsElapsed() / 1e6);
    }
    // The repeated refreshes and paints come after ms was taken, so they don't change the printed
    // figure.
    for (int i = qEnvironmentVariableIntValue("DOVRA_BENCH_REPEAT"); i > 0; --i) {
        page.refresh();
        main.repaint();
    }
    // Cleared before the locals the observer holds by reference go out of scope.
    s.dm.AdoConnR.readObserver = nullptr;
    std::printf("ms=%.3f base_kb=%ld alarms=%d lines=%d scan_ms=%.3f page_ms=%.3f\n", ms, base, due, int(page.lines().size()), scanned - followed,
                read - scanned);
    return 0;
}

// Splits the file on the 4-byte separator, trims each piece and drops empty ones. For example,
// "A\n;;\nB\n;;\n" gives A and B, then `from` reaches the end and the loop stops.
int startPageFloor(const QString &folder)
{
    QFile in(startStatementsFile(folder));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "run the start-page work first: it leaves the statements\n");
        return 1;
    }
    std::vector<QByteArray> sqls;
    const QByteArray all = in.readAll();
    for (qsizetype from = 0; from < all.size();) {
        qsizetype end = all.indexOf("\n;;\n", from);
        // A last piece without a separator runs to the end of the file.
        if (end < 0) end = all.size();
        const QByteArray sql = all.mid(from, end - from).trimmed();
        if (!sql.isEmpty()) sqls.push_back(sql);
        // When end is the file size, `from` goes past it and the loop ends.
        from = end + 4;
    }
    return rawFetch(folder, sqls, -1) >= 0 ? 0 : 1;
}

// The window is shown and the period set before timing. ms is the search and one viewport repaint,
// and search_ms is the search alone.
int boardWork(const QString &folder)
{
    Screen s(folder);
    TFmBoard w(s.context());
    w.resize(1300, 700);
    w.show();
    QCoreApplication::processEvents();
    // 2025-01-01 through 2025-04-02, both ends included.
    w.setPeriod(QDate(2025, 1, 1), QDate(2025, 4, 2)); // 92 days
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    // A failed search makes the child exit with 1.
    if (!w.search()) return 1;
    const double searched = t.nsecsElapsed() / 1e6;
    w.view()->viewport()->repaint();
    std::printf("ms=%.3f base_kb=%ld rows=%d search_ms=%.3f\n", t.nsecsElapsed() / 1e6, base, w.model()->rowCount(), searched);
    // For a profiler: the same search and paint again and again.
    for (int i = qEnvironmentVariableIntValue("DOVRA_BENCH_REPEAT"); i > 0; --i) {
        w.search();
        w.view()->viewport()->repaint();
    }
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) {
        QElapsedTimer p;
        p.start();
        BoardFilter f;
        f.inUseOnly = true;
        // The board read with only in-use vehicles, timed apart from the window.
        const BoardData b = readBoard(s.dm.AdoConnR, s.login, QDate(2025, 1, 1), QDate(2025, 4, 2), QDate::currentDate(), f, false);
        std::printf("readBoard_ms=%.3f\n", p.nsecsElapsed() / 1e6);
        p.restart();
        const DbRows cars = s.dm.AdoConnR.query(QStringLiteral("Select CarNo, CarName, Load, WorkSpot, CarSaYong From Car Where 1=1 and ((CarSaYong='사용') or (CarSaYong is null)) Order By CarNo"));
        const DbRows rents = s.dm.AdoConnR.query(QStringLiteral("Select SEQNO, CarNo, StartDay, EndDay, EnterName, ExpChk From CarRent Where StartDay<=? and EndDay>=?"),
                                                 {QStringLiteral("2025-04-02"), QStringLiteral("2025-01-01")});
        std::printf("queries_ms=%.3f rows=%d\n", p.nsecsElapsed() / 1e6, cars.size() + rents.size());
        p.restart();
        const DbRows fixes = s.dm.AdoConnR.query(QStringLiteral("Select CarNo, IbGoDay, ChulGoDay From CarFix Where IbGoDay<=? and (ChulGoDay>=? or IbGoDay>=?)"),
                                                 {QStringLiteral("2025-04-02"), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-01")});
        std::printf("workshop_ms=%.3f rows=%d\n", p.nsecsElapsed() / 1e6, fixes.size());
        p.restart();
        // Layout only, from vehicles and bars already read.
        const BoardData again = layOutBoard(QDate(2025, 1, 1), QDate(2025, 4, 2), QDate::currentDate(), b.vehicles, b.bars, {});
        std::printf("layout_ms=%.3f bars=%d\n", p.nsecsElapsed() / 1e6, int(again.bars.size()));
        p.restart();
        int n = 0;
        // Decodes CarNo and EnterName of every contract. The total is printed so the loop has a
        // visible result.
        for (int i = 0; i < rents.size(); ++i) n += valueText(rents.value(i, 1)).size() + valueText(rents.value(i, 4)).size();
        std::printf("decode_ms=%.3f (%d)\n", p.nsecsElapsed() / 1e6, n);
        p.restart();
        // Timed apart: handing the board that was read to the window's model.
        w.model()->setBoard(b, QDate::currentDate());
        std::printf("setBoard_ms=%.3f\n", p.nsecsElapsed() / 1e6);
    }
    return 0;
}

// Runs one work by name. The works that need no extra data module return before dm is made at the
// end. The temporary folder lives until the file-writing works below return.
int one(const QString &work, const QString &folder)
{
    if (work == QLatin1String("board")) return boardWork(folder);
    if (work == QLatin1String("start-page")) return startPage(folder);
    if (work == QLatin1String("memory-floor")) return memoryFloor(folder);
    // One untimed query runs first, so the connection's first-use costs fall outside ms. The 200
    // timed lookups ask for 'x0' to 'x199', and no generated vehicle number begins with x.
    // base_kb=0 makes the driver's extra memory the whole peak.
    if (work == QLatin1String("statements")) {
        // 200 small reads through the program's data layer.
        Screen s(folder);
        s.dm.AdoConnR.query(QStringLiteral("Select CarNo From Car Where CarNo='x'"));
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 200; ++i) s.dm.AdoConnR.query(QStringLiteral("Select CarNo, CarName From Car Where CarNo=?"), {QStringLiteral("x%1").arg(i)});
        std::printf("ms=%.3f base_kb=0 rows=200\n", t.nsecsElapsed() / 1e6);
        return 0;
    }
    // The same 200 lookups with each value written into the statement, fetched raw.
    if (work == QLatin1String("statements-floor")) {
        std::vector<QByteArray> sqls;
        for (int i = 0; i < 200; ++i) sqls.push_back("Select CarNo, CarName From Car Where CarNo='x" + QByteArray::number(i) + "'");
        return rawFetch(folder, sqls, -1) >= 0 ? 0 : 1;
    }
    if (work == QLatin1String("start-page-floor")) return startPageFloor(folder);
    // The board's three statements with the period written in; the vehicle filter's value is in
    // the bytes the data layer stores.
    if (work == QLatin1String("board-floor"))
        return rawFetch(folder,
                        std::vector<QByteArray>{QByteArray("Select CarNo, CarName, Load, WorkSpot, CarSaYong From Car Where 1=1 "
                                                           "and ((CarSaYong='\xbb\xe7\xbf\xeb') or (CarSaYong is null)) Order By CarNo"),
                                                QByteArray("Select SEQNO, CarNo, StartDay, EndDay, EnterName, ExpChk From CarRent "
                                                           "Where StartDay<='2025-04-02' and EndDay>='2025-01-01'"),
                                                // With vehicle management on, the workshop stays too.
                                                QByteArray("Select CarNo, IbGoDay, ChulGoDay From CarFix Where IbGoDay<='2025-04-02' "
                                                           "and (ChulGoDay>='2025-01-01' or IbGoDay>='2025-01-01')")},
                        -1) >= 0
                   ? 0
                   : 1;
    // One year, 2025, and six years, 2021 to 2026, the span the generated costs fall in.
    const QString year = QStringLiteral("2025-01-01"), end = QStringLiteral("2025-12-31"), sixFrom = QStringLiteral("2021-01-01"),
                  sixTo = QStringLiteral("2026-12-31");
    if (work == QLatin1String("stats-1y")) return statistics(folder, year, end);
    if (work == QLatin1String("stats-1y-floor")) return rawFetch(folder, statisticsSql(year, end), -1) >= 0 ? 0 : 1;
    if (work == QLatin1String("stats-6y")) return statistics(folder, sixFrom, sixTo);
    if (work == QLatin1String("stats-6y-floor")) return rawFetch(folder, statisticsSql(sixFrom, sixTo), -1) >= 0 ? 0 : 1;
    if (work == QLatin1String("fuel-day")) return fuelDay(folder, kTypicalDay);
    if (work == QLatin1String("fuel-day-floor")) return rawFetch(folder, std::vector<QByteArray>{fuelDaySql(kTypicalDay)}, -1) >= 0 ? 0 : 1;
    if (work == QLatin1String("fuel-busy")) return fuelDay(folder, kBusyDay);
    if (work == QLatin1String("fuel-busy-floor")) return rawFetch(folder, std::vector<QByteArray>{fuelDaySql(kBusyDay)}, -1) >= 0 ? 0 : 1;
    QTemporaryDir tmp;
    // All contracts, raw; the floor of both status-all and fetch-layer.
    if (work == QLatin1String("raw-all")) return rawFetch(folder, kStatusSql, -1) >= 0 ? 0 : 1;
    // Only the first screenful, 40 rows; the floor of status-first.
    if (work == QLatin1String("raw-first")) return rawFetch(folder, kStatusSql, kScreenful) >= 0 ? 0 : 1;
    if (work == QLatin1String("raw-clients")) return rawFetch(folder, kClientSql, -1) >= 0 ? 0 : 1;
    if (work == QLatin1String("fetch-layer")) return fetchLayer(folder);
    if (work == QLatin1String("status-first")) return statusList(folder, true);
    if (work == QLatin1String("status-all")) return statusList(folder, false);
    if (work == QLatin1String("client-list")) return clientList(folder);
    if (work == QLatin1String("startup-floor")) return startupFloor(folder);
    // Connected only for the works that write a file from rows.
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    // DOVRA_BENCH_OUT names a folder to keep the written files in (to look at them).
    const QString out = qEnvironmentVariableIsSet("DOVRA_BENCH_OUT") ? qEnvironmentVariable("DOVRA_BENCH_OUT") : tmp.path();
    if (work == QLatin1String("pdf")) return pdfProgram(dm, out + QStringLiteral("/r.pdf"));
    if (work == QLatin1String("pdf-floor")) return pdfFloor(dm, out + QStringLiteral("/r-floor.pdf"));
    if (work == QLatin1String("xlsx")) return xlsxProgram(dm, out + QStringLiteral("/c.xlsx"));
    if (work == QLatin1String("xlsx-floor")) return xlsxFloor(dm, out + QStringLiteral("/c-floor.xlsx"));
    // 2 for an unknown name, which runChild reports as a failure.
    std::fprintf(stderr, "unknown work %s\n", qPrintable(work));
    return 2;
}

// ---- the driver ------------------------------------------------------------

struct Run {
    double ms = 0;      // the work's own figure, or the whole process for start-up
    double peakMb = 0;  // the process's peak resident memory
    double extraMb = 0; // peak less the resident memory just before the work
    double rssMb = 0;   // resident memory the work printed (rss_kb=)
};

// Spawns a child with this process's environment plus extraEnv. Its stdout goes to a temporary
// file and its stderr to /dev/null. The wall time runs from just before the spawn until wait4
// returns. ms= from the child replaces the wall time unless wholeProcess is set. base_kb= turns
// the peak into extra memory, and rss_kb= fills rssMb.
Run runChild(const QStringList &args, const QStringList &extraEnv, bool wholeProcess)
{
    QByteArrayList argBytes;
    for (const QString &a : args) argBytes << QFile::encodeName(a);
    std::vector<char *> argv;
    // The char pointers point into argBytes and envBytes, which outlive the spawn.
    for (QByteArray &a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    QByteArrayList envBytes;
    for (char **e = environ; *e; ++e) envBytes << QByteArray(*e);
    for (const QString &e : extraEnv) envBytes << e.toUtf8();
    std::vector<char *> envp;
    for (QByteArray &e : envBytes) envp.push_back(e.data());
    envp.push_back(nullptr);

    QTemporaryDir dir;
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Run run;
    // When the spawn fails the Run is all zeros. all then records the round's ratio as 0.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return run;
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource usage. On Linux ru_maxrss is its peak resident size
    // in kB.
    wait4(pid, &status, 0, &usage);
    const double wall = t.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    QFile out(QString::fromLocal8Bit(outPath));
    out.open(QIODevice::ReadOnly);
    const QByteArray text = out.readAll();
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.ms = wall;
    // simplified() turns the newlines into spaces, so the words of every printed line are scanned.
    // Phase labels such as search_ms= don't start with ms= and are ignored.
    for (const QByteArray &word : text.simplified().split(' ')) {
        if (!wholeProcess && word.startsWith("ms=")) run.ms = word.mid(3).toDouble();
        // For example, a peak of 512 000 kB is 500 MB. With base_kb=204800, which is 200 MB,
        // extraMb is 300.
        if (word.startsWith("base_kb=")) run.extraMb = run.peakMb - word.mid(8).toDouble() / 1024.0;
        if (word.startsWith("rss_kb=")) run.rssMb = word.mid(7).toDouble() / 1024.0;
    }
    // On a non-zero or abnormal exit, the command and everything the child printed go to stderr.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s failed: %s\n", qPrintable(args.join(' ')), text.constData());
    return run;
}

// The one-minute load average: a busy machine makes every figure worse.
double loadAverage()
{
    // The first field of /proc/loadavg; -1 when it can't be read.
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

double median(QList<double> v)
{
    // v is taken by value, so sorting leaves the caller's list alone. For example, {3, 1, 2} gives
    // 2, {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, and an empty list gives 0.
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int all(const QString &folder, int rounds)
{
    // Switched on once, before any child runs, so every child sees the same setting.
    vehicleManagementOn(folder);
    const QString self = QCoreApplication::applicationFilePath();
    // The program itself is taken from ../src/dovra beside this benchmark's own folder.
    const QString program = QFileInfo(self).absoluteDir().filePath(QStringLiteral("../src/dovra"));
    struct Line {
        const char *title, *work, *floor;
        bool wholeProcess;
    };
    const Line lines[] = {
        {"rental status, first rows painted", "status-first", "raw-first", false},
        {"rental status, all 100 000 rows listed", "status-all", "raw-all", false},
        {"client list, open to first rows", "client-list", "raw-clients", false},
        {"fetch layer (query of the status SELECT)", "fetch-layer", "raw-all", false},
        {"PDF of the 100 000-row rental print", "pdf", "pdf-floor", false},
        {"spreadsheet of the 20 000 clients", "xlsx", "xlsx-floor", false},
        {"start to login window", "startup", "startup-floor", true},
        {"costs per vehicle, 1 year, all vehicles", "stats-1y", "stats-1y-floor", false},
        {"costs per vehicle, 6 years, all vehicles", "stats-6y", "stats-6y-floor", false},
        {"fuel day list, a typical day", "fuel-day", "fuel-day-floor", false},
        {"fuel day list, a day of ~1 900 rows", "fuel-busy", "fuel-busy-floor", false},
        {"availability board, 2 000 vehicles x 92 days", "board", "board-floor", false},
        {"after login: alarm scan and start page", "start-page", "start-page-floor", false},
    };
    std::printf("%-44s %10s %10s %8s %8s %9s %9s %9s %6s\n", "work", "ms", "floor ms", "min x", "median x", "extra MB", "floor MB",
                "peak MB", "load");
    for (const Line &l : lines) {
        QList<double> ratios, ms, floorMs, extra, floorExtra, peak, floorPeak;
        // The start-up is short and varies most: five times the rounds.
        for (int r = 0; r < (l.wholeProcess ? 5 * rounds : rounds); ++r) {
            // The start-up line runs the program itself, pointed at the folder through DOVRA_HOME.
            // Every other work runs as `one` in a fresh child, so no round inherits another's
            // caches in the process.
            Run a = QLatin1String(l.work) == QLatin1String("startup")
                        ? runChild({program}, {QStringLiteral("DOVRA_HOME=") + folder, QStringLiteral("DOVRA_BENCH_STARTUP=1")}, true)
                        : runChild({self, QStringLiteral("one"), QLatin1String(l.work), folder}, {}, false);
            // The floor runs straight after its work in the same round. It is timed as a whole
            // process when the line is, so both sides of the start-up ratio are wall times.
            Run b = runChild({self, QStringLiteral("one"), QLatin1String(l.floor), folder}, {}, l.wholeProcess);
            ms << a.ms;
            floorMs << b.ms;
            // Ratios are paired per round, so a round where the machine was busy slows both sides
            // alike. A floor time of 0 records 0.
            ratios << (b.ms > 0 ? a.ms / b.ms : 0);
            extra << a.extraMb;
            floorExtra << b.extraMb;
            peak << a.peakMb;
            floorPeak << b.peakMb;
        }
        const bool wholeProcess = l.wholeProcess;
        // For the start-up line the memory columns show the whole peak, since the process has no
        // point just before the work.
        std::printf("%-44s %10.1f %10.1f %8.2f %8.2f %9.1f %9.1f %9.1f %6.2f\n", l.title, median(ms), median(floorMs),
                    *std::min_element(ratios.begin(), ratios.end()), median(ratios), wholeProcess ? median(peak) : median(extra),
                    wholeProcess ? median(floorPeak) : median(floorExtra), median(peak), loadAverage());
        // Flushed after each line so progress shows even when stdout is a pipe or a file.
        std::fflush(stdout);
    }
    {
        // Memory two seconds after login against a bare main window with an attach.
        QList<double> after, bare, ratios;
        for (int r = 0; r < rounds; ++r) {
            // The program logs itself in from the environment. The rss_kb= it prints, compared
            // with the bare window's, gives the memory two seconds after login.
            const Run a = runChild({program}, {QStringLiteral("DOVRA_HOME=") + folder, QStringLiteral("DOVRA_BENCH_LOGIN=DOVRA:1234")}, true);
            const Run b = runChild({self, QStringLiteral("one"), QStringLiteral("memory-floor"), folder}, {}, true);
            after << a.rssMb;
            bare << b.rssMb;
            ratios << (b.rssMb > 0 ? a.rssMb / b.rssMb : 0);
        }
        std::printf("%-44s %10s %10s %8.2f %8.2f %9.1f %9.1f %9s %6.2f\n", "memory 2 s after login (MB)", "-", "-",
                    *std::min_element(ratios.begin(), ratios.end()), median(ratios), median(after), median(bare), "-", loadAverage());
    }
    std::printf("\nms: the work's own time (start-up: the whole process); x: program / floor, paired per round;\n"
                "extra MB: peak resident memory less the memory just before the work (start-up: the whole peak).\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Uses the offscreen platform unless one is set, so windows are built and painted with no
    // display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("generate") && args.size() == 3) return generate(QDir(args[2]).absolutePath());
    if (mode == QLatin1String("one") && args.size() == 4) return one(args[2], QDir(args[3]).absolutePath());
    // ROUNDS defaults to 5; the folder is made absolute before it is passed on to children.
    if (mode == QLatin1String("all") && args.size() >= 3) return all(QDir(args[2]).absolutePath(), args.value(3, QStringLiteral("5")).toInt());
    // Any other arguments print the usage and return 2.
    std::fprintf(stderr, "usage: dovra-bench generate FOLDER | one WORK FOLDER | all FOLDER [ROUNDS]\n");
    return 2;
}
