#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dovra {

class Prompt;
class ReportOutput;
class TDM;
struct LoginState;

// What every working screen is handed: the data module, the message
// service, who is logged in, where reports go, and the main window's
// services it may call.
struct ScreenContext {
    TDM &dm;
    Prompt &prompt;
    const LoginState &login;
    ReportOutput &reports;
    std::function<void()> refreshOpenScreens;      // after a screen re-established the connection
    std::function<bool(const QString &)> openFile; // opens an exported file; empty: the desktop's handler
    std::function<void(const QString &)> openScreen;     // opens another screen by its class name
    std::function<QWidget *(const QString &)> findScreen; // an open child window by class name, or null
};

} // namespace dovra
