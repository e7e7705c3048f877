#include "platform/KeyboardType.h"

namespace KeyboardType {

uint32_t fromModel(const QString &model)
{
    const QString name = model.trimmed();
    if (name == u"pc101" || name == u"pc104")
        return ansi;
    if (name == u"jp106")
        return jis;
    return undetermined;
}

uint32_t detect(const XkbNamesSources &sources)
{
    return fromModel(currentXkbNames(sources).model);
}

}
