#include <QtGlobal>

// Resources compiled into the static library must be registered explicitly.
void dovraInitResources()
{
    Q_INIT_RESOURCE(resources);
}
