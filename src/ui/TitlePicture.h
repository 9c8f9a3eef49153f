#pragma once

#include <QImage>
#include <QString>

namespace dovra {

// A picture file as read once in this run: the installation's title picture
// is shown by the splash window, the main window and the start page, and is
// read from its file only the first time. Safe to call from any thread (the
// splash's copy is read on another one while the database is attached). A
// file that cannot be read gives a null image (and is tried again next time).
QImage sharedPicture(const QString &path);

} // namespace dovra
