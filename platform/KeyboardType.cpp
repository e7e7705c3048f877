#include "platform/KeyboardType.h"

#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace KeyboardType {

namespace {

// The file holds one word and a line end; anything much longer is not ours.
constexpr qint64 answerFileLimit = 64;

QByteArray nameOf(uint32_t type)
{
    switch (type) {
    case ansi: return QByteArrayLiteral("ANSI");
    case iso: return QByteArrayLiteral("ISO");
    case jis: return QByteArrayLiteral("JIS");
    default: return {};
    }
}

}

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

QString answerPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Klavolo/keyboard type");
}

uint32_t rememberedAnswer(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isSymLink() || !info.isFile() || info.size() > answerFileLimit)
        return undetermined;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return undetermined;
    const QByteArray word = file.read(answerFileLimit + 1).trimmed();
    for (uint32_t type : {ansi, iso, jis})
        if (word == nameOf(type))
            return type;
    return undetermined;
}

bool rememberAnswer(uint32_t type, const QString &path, QString *error)
{
    const QByteArray name = nameOf(type);
    if (name.isEmpty() || path.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no keyboard type to keep.");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    return UserFile::write(path, name + '\n', error);
}

}
