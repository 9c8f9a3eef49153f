#pragma once

#include <QString>
#include <QStringList>

namespace dovra {

// A screen that the main window can ask to search again after another
// screen has re-established the connection.
class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual void refreshSearch() = 0;
};

} // namespace dovra

namespace dovra {

// A screen the main window tells when it is asked for again while open.
class Reopenable {
public:
    virtual ~Reopenable() = default;
    virtual void reopened() = 0;
};

} // namespace dovra

namespace dovra {

// A screen that can be opened on one vehicle (and, where it keeps several
// records of a vehicle, on one of them: a contract's serial).
class RecordOpener {
public:
    virtual ~RecordOpener() = default;
    virtual void openOn(const QString &carNo, const QString &record) = 0;
};

} // namespace dovra

namespace dovra {

// A list that follows saves made on other PCs: told which tables changed
// (see DbEvents), it reads again in place, or, with unsaved inputs on the
// screen, shows a notice and waits for F5 or its own save.
class LiveList {
public:
    virtual ~LiveList() = default;
    virtual void tablesChanged(const QStringList &tables) = 0;
};

} // namespace dovra
