/*
 * Builds a Firebird database in an older shape by filtering and rewriting the current schema's
 * statements, fills it with fixed sample rows, and closes it. The snapshot functions list every
 * user table's columns from the system tables and dump each table as sorted, pipe-joined lines. In
 * those dumps, text and blob columns are read back as bytes and printed in hex. A test can take
 * one snapshot before and one after an upgrade, with the same column list, and compare them.
 */
#include "OldRelease.h"

#include "data/FbDatabase.h"
#include "data/Schema.h"
#include "data/SqlText.h"

#include <QRegularExpression>

namespace dovra::test {

void createOldReleaseDatabase(const QString &path, bool withCarRent)
{
    QStringList statements;
    // Taken by value so the rewrites below change only this copy.
    for (QString sql : Schema::creationStatements()) {
        // The current schema's seed rows are left out; the rows inserted below stand in for the
        // old data.
        if (sql.startsWith(QLatin1String("INSERT"))) continue;
        // The domain's definition is dropped; its uses are rewritten as plain VARCHAR(3) further
        // down.
        if (sql.contains(QLatin1String("DOMAIN VARCH3 "))) continue;
        if (sql.contains(QLatin1String("BIZMEMO")) || sql.contains(QLatin1String("BIZSAJIN"))) continue;
        // Tested before the general CARRENT check, so this statement is dropped even when
        // withCarRent is true.
        if (sql.contains(QLatin1String("CARRENT_ENTERN"))) continue;
        // Drops any statement that mentions CARRENT, not only its CREATE TABLE.
        if (sql.contains(QLatin1String("CARRENT")) && !withCarRent) continue;
        if (sql.startsWith(QLatin1String("CREATE DOMAIN CURRENCY15")))
            sql = QStringLiteral("CREATE DOMAIN CURRENCY15 AS NUMERIC(15,2)");
        // The pattern holds no special characters, so this removes the photo columns exactly as
        // written and in this order.
        if (sql.startsWith(QLatin1String("CREATE TABLE BUSINESS")))
            sql.replace(QRegularExpression(QStringLiteral("SAJINDIR VARCH100, FRONTIMG VARCH3, BACKIMG VARCH3, "
                                                          "LEFTSIDEIMG VARCH3, RIGHTSIDEIMG VARCH3, ")),
                        QString());
        // The table keeps only the columns the old release had.
        if (sql.startsWith(QLatin1String("CREATE TABLE CARRENT")))
            sql = QStringLiteral("CREATE TABLE CARRENT (SEQNO INTEGER,STARTDAY VARCH10,ENDDAY VARCH10,CARNO VARCH30,"
                                 "DEPOSIKEUM CURRENCY15 NOT NULL,PAYKEUM CURRENCY15 NOT NULL,BIGO VARCH40)");
        // Only VARCH3 followed by a comma or a closing parenthesis is rewritten; CHARACTER SET
        // NONE stores the bytes as given.
        sql.replace(QLatin1String(" VARCH3,"), QLatin1String(" VARCHAR(3) CHARACTER SET NONE,"));
        sql.replace(QLatin1String(" VARCH3)"), QLatin1String(" VARCHAR(3) CHARACTER SET NONE)"));
        statements << sql;
    }

    FbDatabase db;
    db.create(path, TDM::serverUser(), TDM::serverPassword(), FbDatabase::Engine::Embedded);
    // The schema is committed in its own transaction before any row is inserted.
    db.startTransaction();
    for (const QString &sql : statements) db.execute(sql);
    db.commit();

    // One car number is shared by every row that refers to a car, so the rows agree with one
    // another.
    const QString car = QStringLiteral("서울12가3456");
    QStringList rows = {
        QStringLiteral("INSERT INTO COMUSER VALUES ('사무실PC')"),
        QStringLiteral("INSERT INTO USERID VALUES ('ADMIN', '1234', '관리자', '총무부', '최고관리자', 'ADMIN')"),
        QStringLiteral("INSERT INTO USERID VALUES ('KIM', 'Ab한', '김철수', '영업부', 'C급 사용자', '')"),
        QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, SANGHO, BOSS, MANAGEBI, CARSAYONG, ETC, USERNO) VALUES "
                       "('%1', '굴삭기', '한빛건설', '김민수', 350000.50, '사용', '기타 메모', 'KIM')").arg(car),
        QStringLiteral("INSERT INTO CARCHECK VALUES (7, '%1', '2024-01-01', '2025-12-31', '서울검사소', 'KIM')").arg(car),
        QStringLiteral("INSERT INTO CARUSER (SANGHO, DAEPYO, JUSO1) VALUES ('도브라렌탈', '홍길동', '서울시 중구')"),
        QStringLiteral("INSERT INTO CARUSERLIST (SEQNO, SANGHO) VALUES ('2024-01-01-00001', '도브라렌탈')"),
        QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, NAME, \"COMMENT\") VALUES ('한빛건설', '2024-01-01-00001', "
                       "'김민수', '단골')"),
        QStringLiteral("INSERT INTO OIL VALUES ('경유', 1650.5)"),
        QStringLiteral("INSERT INTO CAROILCOM VALUES ('행복주유소', '02-111-2222', '서울')"),
        QStringLiteral("INSERT INTO CARFIXCOM VALUES ('제일정비', '02-333-4444', '인천')"),
        QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, "
                       "OILCOMPANY, CARMILE, USERNO) VALUES ('2024-02-01', '%1', '굴삭기', '경유', 1650.5, 82525, "
                       "50.0, '행복주유소', 15000, 'KIM')").arg(car),
        QStringLiteral("INSERT INTO CARREPAIR (DOCUMENT) VALUES ('엔진오일 교환')"),
        QStringLiteral("INSERT INTO CARFIX (WORKDAY, CARNO, CARNAME, IBGODAY, CHULGODAY, MILE, FIX, FIXCOMPANY, "
                       "FIXMONEY, BIGO, USERNO) VALUES ('2024-02-02', '%1', '굴삭기', '2024-02-02', '-  -', 15100, "
                       "'엔진오일 교환', '제일정비', 120000.33, '비고', 'KIM')").arg(car),
        QStringLiteral("INSERT INTO CARFEELIST VALUES ('주차비')"),
        QStringLiteral("INSERT INTO CARFEE (WORKDAY, CARNO, FEELIST, FEE, FEECONTENT, FEEMEMO, USERNO) VALUES "
                       "('2024-02-03', '%1', '주차비', 5000.25, '월 주차', '메모', 'KIM')").arg(car),
        QStringLiteral("INSERT INTO BOHEOM (ADDNO, USERNO, CARNO, GYEYAKDATE, INSUCOMPANY, GYEYAKJA, TOTALCOIN, "
                       "YAKKWAN, BUNNABDATE) VALUES (1, 'KIM', '%1', '2024-01-10', '한국화재', '김민수', 1234567.89, "
                       "'특별약관 내용', '2024-03-10')").arg(car),
        QStringLiteral("INSERT INTO NABBUKEUM VALUES (1, '납부', '2024-01-10', '현금', 0, 400000.10, 834567.79, "
                       "'1회차')"),
        QStringLiteral("INSERT INTO ALARM VALUES ('정기검사', '검사일', 0, 0, 0, '')"),
        QStringLiteral("INSERT INTO CARALARM VALUES ('%1', '정기검사', '일자', '이전', ' ', '3', '2025-12-31', "
                       "'2025-12-28', 0, 'KIM')").arg(car),
        QStringLiteral("INSERT INTO CARMILE (CARNO, WORKDAY, MILE, USERNO) VALUES ('%1', '2024-02-05', 15200, 'KIM')")
            .arg(car),
        QStringLiteral("INSERT INTO BUPUMUSE VALUES ('A1', '필터', '대형', 15000.5, 2, 30001.0)"),
    };
    // Added only when the CARRENT table was created above.
    if (withCarRent)
        rows << QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, BIGO) VALUES "
                               "('2024-03-01', '2024-03-31', '%1', 1000000.25, 2500000.75, '월 임대')").arg(car);
    db.startTransaction();
    for (const QString &sql : rows) db.execute(sql);
    db.commit();
    // Closes the connection so the file is released for the test that opens it next.
    db.detach();
}

namespace {

// Nulls get a marker and byte arrays are printed as hex behind an "x", so neither can be mistaken
// for a text value.
QString cell(const QVariant &v)
{
    if (v.isNull()) return QStringLiteral("<null>");
    if (v.metaType().id() == QMetaType::QByteArray) return QStringLiteral("x") + QString::fromLatin1(v.toByteArray().toHex());
    return valueText(v);
}

// User tables only (system flag 0, with views left out by VIEW_BLR IS NULL), each mapped to its
// fields in their declared order; TRIM removes the padding of the system names.
QMap<QString, QStringList> readColumns(DbConnection &db)
{
    QMap<QString, QStringList> columns;
    DbRows r = db.query(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL ORDER BY 1, RF.RDB$FIELD_POSITION"));
    for (int i = 0; i < r.size(); ++i) columns[r.value(i, 0).toString()].append(r.value(i, 1).toString());
    return columns;
}

} // namespace

// Fills columns with the current list so that a later snapshot can read just these columns, even
// after the schema has gained more.
Snapshot snapshot(DbConnection &db, QMap<QString, QStringList> *columns)
{
    *columns = readColumns(db);
    return snapshot(db, *columns);
}

Snapshot snapshot(DbConnection &db, const QMap<QString, QStringList> &columns)
{
    // Field types of every column, to read text as raw bytes.
    QMap<QString, int> types;
    // Keys are "TABLE.FIELD", matching the key built for each column below.
    DbRows t = db.query(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"));
    QMap<QString, int> lengths;
    for (int i = 0; i < t.size(); ++i) {
        types[t.value(i, 0).toString()] = t.value(i, 1).toInt();
        lengths[t.value(i, 0).toString()] = t.value(i, 2).toInt();
    }
    Snapshot out;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        QStringList select;
        for (const QString &c : it.value()) {
            const QString key = it.key() + QLatin1Char('.') + c;
            // A column missing from the map gets 0 and is selected unchanged.
            const int type = types.value(key);
            // The type codes handled as text are cast to octets of the field's declared length, so
            // bytes come back without any character conversion.
            if (type == 37 || type == 14)
                select << QStringLiteral("CAST(\"%1\" AS VARCHAR(%2) CHARACTER SET OCTETS)").arg(c).arg(lengths.value(key));
            else if (type == 261)
                select << QStringLiteral("CAST(\"%1\" AS BLOB SUB_TYPE 0)").arg(c);
            else
                select << QStringLiteral("\"%1\"").arg(c);
        }
        // Names are quoted so they are used exactly as stored.
        DbRows r = db.query(QStringLiteral("SELECT %1 FROM \"%2\"").arg(select.join(QLatin1String(", ")), it.key()));
        QStringList lines;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columns.size(); ++c) cells << cell(r.value(i, c));
            lines << cells.join(QLatin1Char('|'));
        }
        // Sorted so that the order the engine returns rows in does not matter; duplicate rows
        // stay.
        lines.sort();
        out[it.key()] = lines;
    }
    return out;
}

} // namespace dovra::test
