#include "SelfCheck.h"

#include "data/TDM.h"
#include "ui/Prompt.h"
#include "users/TFmID.h"

#include <QRadioButton>
#include <QTextStream>
#include <cstdio>

namespace dovra {

int runSelfCheck()
{
    // The account screen over a connection that cannot open: its list stays
    // empty, its inputs are built as always.
    DbConnection nowhere([] {
        return DbConnection::Target{QStringLiteral("/nonexistent/dovra-selfcheck.fdb"), FbDatabase::Engine::Embedded};
    });
    ScriptedPrompt prompt;
    TFmID accounts(nowhere, prompt);
    QTextStream out(stdout);
    for (int i = 0;; ++i) {
        auto *option = accounts.findChild<QRadioButton *>(QStringLiteral("Rg_User_%1").arg(i));
        if (!option) break;
        out << "grade:" << option->text() << (option->isChecked() ? " (checked)" : "") << '\n';
    }
    out.flush();
    return 0;
}

} // namespace dovra
