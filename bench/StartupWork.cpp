// Start to the login window (the program itself, run by the driver), against a minimal dialog with an embedded attach.
#include "Bench.h"

using namespace bench;

namespace {

int startupFloor(const QString &folder)
{
    // A dialog of the login window's size with an embedded attach.
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    QDialog d;
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("사용자 ID")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QLabel(QStringLiteral("비밀번호")));
    layout->addWidget(new QLineEdit);
    d.show();
    QCoreApplication::processEvents();
    d.repaint();
    return 0;
}

const bool added = addWork("startup-floor", startupFloor) && addLine({70, "start to login window", "startup", "startup-floor", true});

} // namespace
