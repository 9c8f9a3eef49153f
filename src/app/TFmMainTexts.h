#pragma once

// What the main window's files share: texts and the screens it checks.

#include <QStringList>

namespace dovra {

inline const QString kWindowsOpenForBackup = QStringLiteral("주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \n"
                                                            "먼저 작업하고 있는 창을 닫아주세요.");

// Screens whose opening is preceded by the connection check.
inline const QStringList kCheckedScreens = {QStringLiteral("TFmOil"), QStringLiteral("TFmBaseSet"), QStringLiteral("TFmCarFeeList")};

} // namespace dovra
