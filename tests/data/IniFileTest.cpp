/*
 * Tests IniFile, which reads and writes INI files by private-profile rules: section and key names
 * match in any case, values are trimmed, and a missing file, section or key gives the caller's
 * default. Writes change only the affected lines, and the same object reads the new values back at
 * once. Files written in CP949 keep that encoding. The static removeStaleSaveFiles deletes
 * leftover temporary save copies.
 */
#include "data/Cp949.h"
#include "data/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <gtest/gtest.h>

using namespace dovra;

TEST(IniFile, PrivateProfileRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Norvi.ini"));
    // The file does not exist yet, so the read falls back to the default given.
    IniFile missing(path);
    EXPECT_EQ(missing.readString(QStringLiteral("Norvi"), QStringLiteral("DataPath"), QStringLiteral("def")),
              QStringLiteral("def"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has CRLF lines, a leading comment, a lower-case section name, spaces around '=', a
    // trailing space after the path and an empty value.
    f.write("; comment\r\n[norvi]\r\nDATAPATH = C:\\Dovra\\DATA\\ \r\nServerName=\r\n\r\n[Other]\r\nKey=1\r\n");
    f.close();
    IniFile ini(path);
    // Norvi and DataPath match [norvi] and DATAPATH, and the value comes back without the
    // surrounding spaces.
    EXPECT_EQ(ini.readString(QStringLiteral("Norvi"), QStringLiteral("DataPath")), QStringLiteral("C:\\Dovra\\DATA\\"));
    // ServerName= exists with an empty value, so the empty string comes back rather than the
    // default x.
    EXPECT_EQ(ini.readString(QStringLiteral("NORVI"), QStringLiteral("SERVERNAME"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.readInteger(QStringLiteral("other"), QStringLiteral("key"), 0), 1);
    // Key exists only in [Other], and lookups do not cross sections, so Norvi/Key gives the
    // default.
    EXPECT_EQ(ini.readString(QStringLiteral("Norvi"), QStringLiteral("Key"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Writing changes one line and keeps the rest, including the comment.
    ASSERT_TRUE(ini.writeString(QStringLiteral("NORVI"), QStringLiteral("servername"), QStringLiteral("192.168.0.10")));
    // There is no VEKTA section yet, so this write must add one; the write above replaced a key
    // that was matched case-insensitively.
    ASSERT_TRUE(ini.writeString(QStringLiteral("VEKTA"), QStringLiteral("CARMANAGE"), QStringLiteral("YES")));
    // This adds a new key to an existing section, with Hangul text that must survive the round
    // trip.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Other"), QStringLiteral("New"), QStringLiteral("한글")));
    EXPECT_EQ(ini.readString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME")), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(ini.readString(QStringLiteral("Norvi"), QStringLiteral("DataPath")), QStringLiteral("C:\\Dovra\\DATA\\"));
    EXPECT_EQ(ini.readString(QStringLiteral("vekta"), QStringLiteral("carmanage")), QStringLiteral("YES"));
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("New")), QStringLiteral("한글"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Everything up to the ServerName line is byte for byte unchanged, trailing space included.
    EXPECT_TRUE(text.startsWith("; comment\r\n[norvi]\r\nDATAPATH = C:\\Dovra\\DATA\\ \r\n")) << text.constData();
}

TEST(IniFile, ReadsAndKeepsKoreanCodePageFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOMBA.INI"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The value is stored as CP949 bytes, not UTF-8, and must decode to the Hangul path when read.
    f.write("[VEKTA]\r\nBackup_DIR=" + *toCp949(QStringLiteral("D:\\백업")) + "\r\n");
    f.close();
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("VEKTA"), QStringLiteral("Backup_DIR")), QStringLiteral("D:\\백업"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("VEKTA"), QStringLiteral("DATE"), QStringLiteral("2026-12-12")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After an unrelated write, the old value's CP949 bytes are still in the file, so saving does
    // not re-encode it.
    EXPECT_TRUE(f.readAll().contains(*toCp949(QStringLiteral("D:\\백업"))));
}

// What a write cut short leaves (the saver's temporary copy) goes at the next
// start; the file itself, other files and a copy newer than the start stay.
TEST(IniFile, StaleSaveFilesGoAtStart)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("LOMBA.INI"));
    // Creates a file with the given modification time; the flush comes first so the buffered bytes
    // cannot reach the file after the time is set.
    auto make = [&](const QString &name, const QDateTime &when) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[VEKTA]\r\n");
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
        f.close();
    };
    const QDateTime start = QDateTime::currentDateTime();
    const QDateTime before = start.addSecs(-60);
    make(QStringLiteral("LOMBA.INI"), before);
    make(QStringLiteral("LOMBA.INI.a1B2c3"), before);
    make(QStringLiteral("LOMBA.INI.Zz9Yy8"), before);
    make(QStringLiteral("LOMBA.INI.bak"), before);        // not the saver's pattern
    make(QStringLiteral("PALVO.INI.a1B2c3"), before);     // another file's
    make(QStringLiteral("LOMBA.INI.q1w2e3"), start.addSecs(5)); // being written now
    // Only a1B2c3 and Zz9Yy8 are removed: .bak does not fit the pattern, PALVO belongs to another
    // file, and q1w2e3 is five seconds newer than start.
    EXPECT_EQ(IniFile::removeStaleSaveFiles(ini, start), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"LOMBA.INI", "LOMBA.INI.bak", "LOMBA.INI.q1w2e3", "PALVO.INI.a1B2c3"}));
}
