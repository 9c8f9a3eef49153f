// After login: the alarm scan of the start-up and the start page filled and painted, against the statements it ran, run raw.
#include "Bench.h"

using namespace bench;

namespace {

// Where the start page's work leaves the statements it ran, with their values
// written in, for its floor to run raw.
QString startStatementsFile(const QString &folder)
{
    return folder + QStringLiteral("/start-page-statements.sql");
}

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
    return toCp949(out).value_or(QByteArray());
}

// After login: the alarm scan of the start-up and the start page filled
// and painted; the statements it ran are left for the floor.
int startPage(const QString &folder)
{
    vehicleManagementOn(folder);
    Screen s(folder);
    QFile out(startStatementsFile(folder));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QElapsedTimer since;
    since.start();
    const bool phases = qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES");
    // The splash and the login window have been up (fonts, style, the title
    // picture and the painting set up), and the main window was made while
    // the login window waited for the user, as the start-up does.
    std::unique_ptr<TFmMain> made;
    {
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
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    since.restart();
    main.setLogin(s.login);
    const double loggedIn = t.nsecsElapsed() / 1e6;
    main.followSavesElsewhere();
    const double followed = t.nsecsElapsed() / 1e6;
    if (phases) std::printf("login_set_ms=%.3f following_ms=%.3f\n", loggedIn, followed - loggedIn);
    const QDate today = QDate::currentDate();
    const std::optional<AlarmScanResult> scan = runStartupAlarmScan(s.dm, s.prompt, s.login, &main, today, [](TFmAlarmShow &) {}, kDueDays);
    if (scan) main.startPage()->useAlarmScan(*scan, today);
    const int due = scan ? int(scan->due.size()) : -1;
    const double scanned = t.nsecsElapsed() / 1e6;
    main.setGeometry(0, 0, 1366, 768);
    main.showMaximized();
    const double read = t.nsecsElapsed() / 1e6;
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
    for (int i = qEnvironmentVariableIntValue("DOVRA_BENCH_REPEAT"); i > 0; --i) {
        page.refresh();
        main.repaint();
    }
    s.dm.AdoConnR.readObserver = nullptr;
    std::printf("ms=%.3f base_kb=%ld alarms=%d lines=%d scan_ms=%.3f page_ms=%.3f\n", ms, base, due, int(page.lines().size()), scanned - followed,
                read - scanned);
    return 0;
}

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
        if (end < 0) end = all.size();
        const QByteArray sql = all.mid(from, end - from).trimmed();
        if (!sql.isEmpty()) sqls.push_back(sql);
        from = end + 4;
    }
    return rawFetch(folder, sqls, -1) >= 0 ? 0 : 1;
}

const bool added = addWork("start-page", startPage) && addWork("start-page-floor", startPageFloor)
                   && addLine({130, "after login: alarm scan and start page", "start-page", "start-page-floor", false});

} // namespace
