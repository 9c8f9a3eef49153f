#pragma once

#include <QString>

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
