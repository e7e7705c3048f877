#include "platform/KeyboardType.h"

namespace KeyboardType {

uint32_t fromModel(const QString &model)
{
    const QString name = model.trimmed();
    if (name == u"pc101" || name == u"pc104")
        return KeyboardGeometry::typeANSI;
    if (name == u"jp106")
        return KeyboardGeometry::typeJIS;
    return KeyboardGeometry::typeUndetermined;
}

uint32_t detect(const XkbNamesSources &sources)
{
    return fromModel(currentXkbNames(sources).model);
}

}
