/*
 * Shared setup for screen tests: a recording report output, a fresh installation with its data
 * module, a scripted prompt and a login as "HI". All of it is handed to the screen through
 * ScreenContext.
 */
#pragma once

#include "TestInstall.h"
#include "services/ScreenContext.h"
#include "reports/ReportOutput.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"

#include <gtest/gtest.h>

namespace dovra::test {

// Reports handed to the preview or the printer, kept for inspection.
class RecordingOutput : public ReportOutput {
public:
    void preview(const ReportDocument &doc) override { shown.append(doc); }
    void print(const ReportDocument &doc) override { printed.append(doc); }
    QList<ReportDocument> shown, printed;
};

LoginState loginAs(const QString &grade, const QString &id = QStringLiteral("DOVRA"));

// A fresh installation with everything a screen needs.
class ScreenFixture : public ::testing::Test {
protected:
    ScreenContext context()
    {
        // The context refers to the fixture's members, so it must not outlive the fixture. The
        // refresh callback only counts calls, and the open callback records the path and reports
        // success.
        return ScreenContext{*dm, prompt, login, output, [this] { ++refreshes; }, [this](const QString &p) { opened << p; return true; }};
    }
    DbConnection &db() { return dm->AdoConnR; }
    qlonglong count(const QString &sql) { return db().query(sql).value(0, 0).toLongLong(); }
    QString text(const QString &sql) { DbRows r = db().query(sql); return r.isEmpty() ? QStringLiteral("<none>") : valueText(r.value(0, 0)); }

    TestInstall install;
    // Declared after install, so install is constructed first and its folder exists when makeDM
    // runs.
    std::unique_ptr<TDM> dm = install.makeDM();
    ScriptedPrompt prompt;
    LoginState login = loginAs(QStringLiteral("HI"));
    RecordingOutput output;
    int refreshes = 0;
    QStringList opened;
};

} // namespace dovra::test
