/*
 * Every event delivery runs inside a catch-all: an escaping exception is logged to stderr, shown
 * through the prompt when one is set, and the event is reported as unhandled.
 */
#include "DovraApplication.h"

#include "data/DbError.h"
#include "ui/Prompt.h"

#include <cstdio>

namespace dovra {


bool DovraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        report(e.message());
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QString());
    }
    return false;
}

void DovraApplication::report(const QString &detail)
{
    std::fprintf(stderr, "dovra: unhandled error: %s\n", detail.toUtf8().constData());
    // m_reporting stops a nested report while the message is open, since its event loop can
    // deliver another failing event.
    if (!m_prompt || m_reporting) return;
    m_reporting = true;
    m_prompt->message(detail.isEmpty() ? unexpectedErrorMessage() : unexpectedErrorMessage() + QStringLiteral("\n\n") + detail);
    m_reporting = false;
}

} // namespace dovra
