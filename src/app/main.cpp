// The program: no command-line arguments.
#include "../data/DbError.h"
#include "../data/Schema.h"
#include "../data/TDM.h"
#include "../ui/Prompt.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Dovra"));
    dovra::QtPrompt prompt;
    dovra::TDM dm(dovra::TDM::defaultExeFolder());
    if (!QFileInfo::exists(dm.NorviIniPath())) {
        prompt.message(QStringLiteral("NORVI.INI 화일이 존재하지 않아 더 이상 진행을 할 수 없습니다."));
        return 0;
    }
    dovra::Schema::upgradeAtMainWindow(dm.AdoConnR, prompt);
    try {
        if (!dm.AdoConnR.isConnected()) dm.AdoConnR.connect();
    } catch (const dovra::DbError &e) {
        prompt.message(QStringLiteral("에러 메세지 : ") + e.message());
        return 0;
    }
    return 0;
}
