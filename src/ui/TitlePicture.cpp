/*
 * Keeps each picture that reads successfully in a cache shared by all threads, keyed by path and
 * guarded by one mutex.
 */
#include "TitlePicture.h"

#include <QHash>
#include <QMutex>

namespace dovra {

QImage sharedPicture(const QString &path)
{
    static QMutex lock;
    static QHash<QString, QImage> read;
    {
        const QMutexLocker locked(&lock);
        const auto it = read.constFind(path);
        if (it != read.constEnd()) return *it;
    }
    // Read with the lock released, so other callers are not held up by file access.
    const QImage image(path);
    if (image.isNull()) return image;
    const QMutexLocker locked(&lock);
    return *read.insert(path, image);
}

} // namespace dovra
