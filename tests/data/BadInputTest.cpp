#include "data/Cp949.h"
#include "data/DbRows.h"
#include "data/IniFile.h"
#include "data/Money.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/Prompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovra;

// Amounts: what does not fit is refused, never wrapped or turned into 0.
TEST(BadInput, AmountsThatDoNotFitAreRefused)
{
    const struct { QString text; bool parses; bool fitsColumn; } cases[] = {
        {QStringLiteral("922337203685478"), false, false},  // wrapped to a negative amount before
        {QStringLiteral("999999999999999"), false, false},  // stored as 0 before
        {QStringLiteral("99,999,999,999"), true, true},
        {QStringLiteral("100000000000"), true, false},      // 1000억: beyond NUMERIC(15,4)
        {QStringLiteral("-100000000000"), true, false},
        {QStringLiteral("12.5"), true, true},
        {QStringLiteral("1-2"), false, false},
        {QString(), true, true},                            // an empty box is 0
    };
    for (const auto &c : cases) {
        if (!c.text.isEmpty()) EXPECT_EQ(Money::parse(c.text).has_value(), c.parses) << c.text.toStdString();
        ScriptedPrompt prompt;
        MoneyEdit box(nullptr, QStringLiteral("#,0.##"));
        box.setText(c.text);
        EXPECT_EQ(checkAmounts(prompt, {&box}), c.fitsColumn) << c.text.toStdString();
        EXPECT_EQ(prompt.shown.isEmpty(), c.fitsColumn) << c.text.toStdString();
        if (!c.fitsColumn) EXPECT_EQ(box.text(), c.text); // left as typed, for the user to correct
    }
    // Out-of-range integers read from text are 0, not undefined.
    EXPECT_EQ(valueInteger(QStringLiteral("1e300")), 0);
    EXPECT_EQ(valueInteger(QStringLiteral("nan")), 0);
    EXPECT_EQ(valueInteger(QStringLiteral("42.9")), 42);
}

// Texts the code page cannot hold, a NUL and half a character included, are
// refused with the clear message instead of being stored changed.
TEST(BadInput, TextsTheCodePageCannotHoldAreRefused)
{
    const QString lone = QString(QChar(0xD800));
    const struct { QString text; bool ok; } cases[] = {
        {QStringLiteral("한빛건설 O'Neil"), true},
        {QStringLiteral("앞") + QChar(0) + QStringLiteral("뒤"), false},
        {QStringLiteral("ab") + QChar(0), false},
        {QStringLiteral("반쪽") + lone, false},
        {QStringLiteral("😀"), false},
        {QStringLiteral("中文"), true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toCp949(c.text).has_value(), c.ok) << c.text.toStdString();
        ScriptedPrompt prompt;
        EXPECT_EQ(checkBytes(prompt, nullptr, c.text, QStringLiteral("거래처명"), 100), c.ok);
        if (!c.ok) EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("거래처명에 저장할 수 없는 문자가 들어 있습니다. 확인하세요.")));
    }
}

// A setting with a line break would become a second key: refused, the file unchanged.
TEST(BadInput, SettingsWithLineBreaksAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOMBA.INI"));
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("VEKTA"), QStringLiteral("Backup_DIR"), QStringLiteral("/home/kim/백업")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_FALSE(ini.writeString(QStringLiteral("VEKTA"), QStringLiteral("Backup_DIR"), QStringLiteral("/tmp\nCARMANAGE=YES")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("VEKTA"), QStringLiteral("ZIP_DIR"), QStringLiteral("a\rb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(ini.readString(QStringLiteral("VEKTA"), QStringLiteral("CARMANAGE")), QString());
}
