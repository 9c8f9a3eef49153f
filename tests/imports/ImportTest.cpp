/*
 * Tests importing vehicle and client registers from sheet files, from parsing CSV bytes through to
 * the rows written to the database. readSheetFile or readCsv turns bytes into rows. planImport
 * finds the title row, maps titles to register fields and gives each row a refusal reason, where
 * an empty reason means the row will be written. runImport or the TFmImport window then writes the
 * accepted rows: on a key clash it writes nothing and returns -1, otherwise it returns the number
 * of rows written. A final check shows that full-size imported values survive the client and
 * vehicle cards unchanged.
 */
#include "data/Cp949.h"
#include "imports/RegisterImport.h"
#include "imports/TFmImport.h"
#include "reports/SheetReader.h"
#include "support/ScreenFixture.h"
#include "clients/ClientRegister.h"
#include "clients/TFmBusiness.h"
#include "ui/DataGrid.h"
#include "ui/RowsModel.h"
#include "vehicles/TFmCarAdd.h"
#include "vehicles/VehicleRegister.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace dovra;

TEST(SheetReader, CsvInEitherCodePage)
{
    // The sample uses CRLF line ends, a quoted field holding a comma and doubled quotes, and a
    // quoted field holding a bare newline.
    const QString korean = QStringLiteral("차량번호,상호\r\n서울1,\"O'Neil, \"\"건설\"\"\"\r\n\"줄\n바꿈\",끝\r\n");
    const QList<QStringList> expected = {{QStringLiteral("차량번호"), QStringLiteral("상호")},
                                         {QStringLiteral("서울1"), QStringLiteral("O'Neil, \"건설\"")},
                                         {QStringLiteral("줄\n바꿈"), QStringLiteral("끝")}};
    // The same text in four encodings must parse to the same rows. In the tab case only the three
    // separating commas become tabs, so the reader must detect tab as the separator and keep the
    // quoted comma as text.
    const struct { const char *what; QByteArray bytes; } cases[] = {
        {"UTF-8", korean.toUtf8()},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + korean.toUtf8()},
        {"CP949", *toCp949(korean)},
        {"CP949, tabs", *toCp949(QString(korean).replace(QStringLiteral("서울1,"), QStringLiteral("서울1\t")).replace(QStringLiteral("차량번호,"), QStringLiteral("차량번호\t")).replace(QStringLiteral("\",끝"), QStringLiteral("\"\t끝")))},
    };
    for (const auto &c : cases) EXPECT_EQ(readCsv(c.bytes).rows, expected) << c.what;
    // Trailing empty fields are dropped ("a,," gives just "a"), a blank line gives an empty row,
    // and a last line with no newline still counts.
    EXPECT_EQ(readCsv("a,,\n\nb").rows, QList<QStringList>({{QStringLiteral("a")}, {}, {QStringLiteral("b")}}));
    // A missing file is reported through error rather than as empty rows.
    EXPECT_FALSE(readSheetFile(QStringLiteral("/nonexistent/x.xlsx")).error.isEmpty());
}

class Import : public test::ScreenFixture {
protected:
    // Writes the bytes under that name in the test's temporary folder and returns the path for the
    // readers.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// A vehicle list exported by the vehicle screen arrives whole in an empty
// installation: every exported field, quotes and Korean text unchanged.
TEST_F(Import, AnExportedVehicleSheetArrivesWholeInAFreshInstallation)
{
    // This row fills every exported field with quotes, commas, Korean text and a fractional
    // amount, so the export and re-import round trip is strict.
    db().execute(QStringLiteral(
        "INSERT INTO CAR (CARNO, WORKSPOT, SANGHO, BOSS, BIZNO, UPTE, JONGMOK, TEL, JUMINNO, CARNAME, LOAD, TON, CARYEAR, CHARDAENO, "
        "MANAGEBI, CNOTIFY, CARJU, HOMETAX, NAPSEND, CARSAYONG, USEJUSO1, USEJUSO2, ETC, USERNO) VALUES ('서울12가3456', '서울 본사', "
        "'O''Neil 건설', '김\"큰\"손', '123-45-67890', '건설', '중기', '02-555-1234', '800101-1', '굴삭기 02W', '1.5', '25', '2019년식', "
        "'KMH0001', 350000.5, '신고', '김차주', '가입', '우편', '미사용', '서울시 강서구 공항대로 1, 2층', '우편 주소', '쉼표, 그리고 \"따옴표\"', 'KIM')"));
    // This second row has no USERNO; the import must give it the importing login's UserNo.
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, MANAGEBI, CARSAYONG) VALUES ('0012', 0, '사용')"));
    auto screen = std::make_unique<TFmCarAdd>(context());
    // Supplies the save path that the export would otherwise ask the user for.
    prompt.fileAnswers = {dir.filePath(QStringLiteral("cars.xlsx"))};
    const QString path = screen->exportSheet();
    ASSERT_FALSE(path.isEmpty());

    test::TestInstall fresh;
    std::unique_ptr<TDM> dm2 = fresh.makeDM();
    // The plan runs against the fresh database, so neither row is refused as already registered.
    const ImportPlan plan = planImport(dm2->AdoConnR, ImportKind::Vehicles, readSheetFile(path));
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    EXPECT_EQ(plan.fields.size(), vehicleRegister().size()); // every field found by its title
    EXPECT_TRUE(plan.unusedTitles.isEmpty()) << plan.unusedTitles.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(plan.accepted(), 2);
    QString error;
    EXPECT_EQ(runImport(dm2->AdoConnR, plan, login, QDate(2024, 6, 15), &error), 2) << error.toStdString();

    QStringList columns;
    for (const RegisterField &f : vehicleRegister()) columns << f.column;
    // Both databases are read in CARNO order and compared column by column as text.
    const QString sql = QStringLiteral("SELECT %1 FROM CAR ORDER BY CARNO").arg(columns.join(QStringLiteral(", ")));
    const DbRows before = db().query(sql), after = dm2->AdoConnR.query(sql);
    ASSERT_EQ(after.size(), before.size());
    for (int r = 0; r < before.size(); ++r)
        for (const QString &c : columns)
            EXPECT_EQ(after.text(r, c), before.text(r, c)) << c.toStdString() << " row " << r;
    EXPECT_EQ(dm2->AdoConnR.query(QStringLiteral("SELECT USERNO FROM CAR WHERE CARNO='0012'")).text(0, QStringLiteral("USERNO")),
              login.UserNo);
}

// Refused rows are shown with their reason; cancelling writes nothing,
// accepting writes the rest.
TEST_F(Import, RefusedRowsShownThenNothingOnCancelAndTheRestOnYes)
{
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
    // The title line is the third line of the sheet, after a heading and a blank line, so data
    // starts at sheet row 4. The rows are a duplicate of the database, a quoted comma with doubled
    // quotes and the amount "1,200", an oversized name, an empty line, a non-numeric amount, an
    // emoji, an empty amount, and a repeat within the file.
    const QString path = writeFile(QStringLiteral("cars.csv"),
                                   QStringLiteral("차량 등록 현황\n\n차량번호,차명,상호,관리비,모르는 제목\n"
                                                  "가1,굴삭기,중복,100,x\n"
                                                  "나2,\"지게차, 3톤\",\"O'Neil \"\"건설\"\"\",\"1,200\",x\n"
                                                  "다3,%1,,300,x\n"
                                                  ",,,,\n"
                                                  "라4,크레인,,abc,x\n"
                                                  "마5,덤프,\U0001F600,0,x\n"
                                                  "바6,롤러,,,x\n"
                                                  "나2,또,,,x\n")
                                       .arg(QString(16, QChar(0xAC00))) // 32 bytes in a 30-byte field
                                       .toUtf8());
    TFmImport window(context());
    window.setKind(ImportKind::Vehicles);
    EXPECT_TRUE(window.load(path));
    const ImportPlan &plan = window.plan();
    EXPECT_EQ(plan.titleRow, 3);
    EXPECT_EQ(plan.unusedTitles, QStringList(QStringLiteral("모르는 제목")));
    QStringList reasons;
    // Accepted rows have an empty reason. The all-empty sheet row 7 is absent from the list, which
    // leaves seven rows: five refused and two accepted.
    for (const ImportRow &r : plan.rows) reasons << QString::number(r.sheetRow) + QLatin1Char(':') + r.refusal;
    EXPECT_EQ(reasons, QStringList({QStringLiteral("4:이미 등록된 차량번호"), QStringLiteral("5:"),
                                    QStringLiteral("6:차명: 30바이트 초과(32바이트)"), QStringLiteral("8:관리비: 금액이 아님"),
                                    QStringLiteral("9:상호: 저장할 수 없는 문자"), QStringLiteral("10:"),
                                    QStringLiteral("11:파일 안에서 차량번호 중복")}));
    QTableWidget *preview = window.preview();
    ASSERT_EQ(preview->rowCount(), 7);
    // The preview adds a last column holding each row's refusal reason.
    EXPECT_EQ(preview->horizontalHeaderItem(preview->columnCount() - 1)->text(), QStringLiteral("가져오지 않는 이유"));
    EXPECT_EQ(preview->item(0, preview->columnCount() - 1)->text(), QStringLiteral("이미 등록된 차량번호"));
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    window.resize(1100, 600);
    window.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/import-preview.png"));

    // A false answer cancels the import: importRows returns -1 and CAR keeps its single existing
    // row.
    prompt.answers = {false};
    EXPECT_EQ(window.importRows(), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR")), 1);
    EXPECT_EQ(prompt.shown.last().text, QStringLiteral("가져올 수 없는 5건은 빼고 차량 2건을 가져오시겠습니까?"));

    prompt.answers = {true};
    EXPECT_EQ(window.importRows(), 2);
    // "1,200" is stored as 1200, and CARSAYONG, which the sheet lacks, still gets a value.
    EXPECT_EQ(text(QStringLiteral("SELECT CARNAME || '|' || SANGHO || '|' || MANAGEBI || '|' || CARSAYONG FROM CAR WHERE CARNO='나2'")),
              QStringLiteral("지게차, 3톤|O'Neil \"건설\"|1200.0000|사용"));
    // An empty amount cell is stored as zero.
    EXPECT_EQ(text(QStringLiteral("SELECT MANAGEBI FROM CAR WHERE CARNO='바6'")), QStringLiteral("0"));
    // After the import the file is planned again, and every row is now refused.
    EXPECT_EQ(window.plan().accepted(), 0); // read again: all are registered now
}

// Clients get the day's serials after the largest of the day; a key that
// another seat registers between the preview and the import stops it whole.
TEST_F(Import, ClientsTakeTheDaysSerialsAndAClashWritesNothing)
{
    // The largest serial of the day is 00004, so the imported clients must take 00005 and 00006 in
    // sheet order.
    db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('기존', '2024-06-15-00004')"));
    const QString path = writeFile(QStringLiteral("clients.csv"),
                                   *toCp949(QStringLiteral("거래처명,전화번호,주소,비  고\r\n한빛건설,02-1,서울,첫째\r\n대성중기,031-2,평택,둘째\r\n")));
    const QDate day(2024, 6, 15);
    // The plan is made before the clash below, as happens between the preview and the import.
    ImportPlan plan = planImport(db(), ImportKind::Clients, readSheetFile(path));
    ASSERT_EQ(plan.accepted(), 2);

    db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('대성중기', '2024-06-15-00005')"));
    QString error;
    EXPECT_EQ(runImport(db(), plan, login, day, &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("대성중기"))) << error.toStdString();
    // Only the two rows inserted by the test remain, so the first client was not written either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSINESS")), 2);

    db().execute(QStringLiteral("DELETE FROM BUSINESS WHERE CARNO='대성중기'"));
    // With the clashing row deleted, the largest serial is 00004 again, so the serials come out as
    // 00005 and 00006.
    EXPECT_EQ(runImport(db(), plan, login, day, &error), 2) << error.toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT LIST(CARNO || '=' || CUSTNO || '=' || ADDR || '=' || \"COMMENT\", ';') FROM "
                                  "(SELECT * FROM BUSINESS WHERE CARNO <> '기존' ORDER BY CUSTNO)")),
              QStringLiteral("한빛건설=2024-06-15-00005=서울=첫째;대성중기=2024-06-15-00006=평택=둘째"));

    // A sheet without the register's titles: said so, nothing to import.
    const ImportPlan none = planImport(db(), ImportKind::Vehicles, readSheetFile(path));
    // Read as a vehicle register, the client sheet has no vehicle-number title, so planning stops
    // with an error.
    EXPECT_TRUE(none.error.startsWith(QStringLiteral("'차량번호' 제목이 있는 줄을 찾지 못했습니다."))) << none.error.toStdString();
}

// Whatever an import takes, the register's card holds: every text field
// filled to its column's size comes back unchanged after the card loads the
// row and saves it unchanged (the card once cut 업태 and 종목 to 20 characters).
TEST_F(Import, FullLengthFieldsSurviveTheCard)
{
    for (const ImportKind kind : {ImportKind::Clients, ImportKind::Vehicles}) {
        const QList<RegisterField> &fields = kind == ImportKind::Clients ? clientRegister() : vehicleRegister();
        QStringList titles, values;
        for (const RegisterField &f : fields) {
            // Money fields and CARSAYONG are left out of the sheet.
            if (f.money || f.column == QLatin1String("CARSAYONG")) continue;
            titles << f.title;
            // Korean to the last byte, an ASCII letter when the size is odd.
            QString v = QString(f.bytes / 2, QChar(char16_t(0xAC00 + titles.size())));
            if (f.bytes % 2) v += QLatin1Char('x');
            values << v;
        }
        // The file name includes the kind, so each kind writes its own file.
        const QString path = writeFile(QStringLiteral("full-%1.csv").arg(int(kind)), *toCp949(titles.join(QLatin1Char(',')) + QStringLiteral("\r\n") +
                                                                                            values.join(QLatin1Char(',')) + QStringLiteral("\r\n")));
        ImportPlan plan = planImport(db(), kind, readSheetFile(path));
        // On failure, prints the plan error when there are no rows, otherwise the first row's
        // refusal.
        ASSERT_EQ(plan.accepted(), 1) << (plan.rows.isEmpty() ? plan.error.toStdString() : plan.rows.first().refusal.toStdString());
        QString error;
        ASSERT_EQ(runImport(db(), plan, login, QDate(2024, 6, 15), &error), 1) << error.toStdString();

        if (kind == ImportKind::Clients) {
            TFmBusiness w(context());
            // Loads the client list and then the first client into the card before saving it
            // unchanged.
            ASSERT_TRUE(w.wholeList());
            w.loadClient(0);
            prompt.shown.clear();
            w.save(true);
            // The save must show no message containing the error word.
            EXPECT_EQ(prompt.texts().filter(QStringLiteral("오류")).size(), 0) << prompt.texts().join(QLatin1Char('|')).toStdString();
        } else {
            TFmCarAdd w(context());
            w.selectVehicle(0);
            prompt.shown.clear();
            w.saveVehicle(true);
        }
        const QString table = kind == ImportKind::Clients ? QStringLiteral("BUSINESS") : QStringLiteral("CAR");
        for (int i = 0; i < titles.size(); ++i) {
            const RegisterField *f = nullptr;
            for (const RegisterField &g : fields)
                if (g.title == titles[i]) f = &g;
            // Each title leads back to its register field, and the column name is quoted in the
            // query, as COMMENT needs.
            EXPECT_EQ(text(QStringLiteral("SELECT \"%1\" FROM %2").arg(f->column, table)), values[i]) << f->column.toStdString();
        }
    }
}

