// The statistics history: its sessions and the arrays that hold them.

#include "statistics/StatisticsHistory.h"

namespace {

const QString kSessionStarted = QStringLiteral("SessionStarted");
const QString kSessionTerminated = QStringLiteral("SessionTerminated");
const QString kTypingDuration = QStringLiteral("TypingDuration");
const QString kCharactersTyped = QStringLiteral("CharactersTyped");
const QString kWronglyTyped = QStringLiteral("WronglyTyped");
const QString kAverageSpeed = QStringLiteral("AverageSpeed");

}

const QStringList &StatisticsHistory::keys()
{
    static const QStringList k{kSessionStarted, kSessionTerminated, kTypingDuration,
                               kCharactersTyped, kWronglyTyped,   kAverageSpeed};
    return k;
}

QString StatisticsHistory::sessionStartedText(const QDateTime &date)
{
    return QLatin1Char(' ') + date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(' ');
}

QString StatisticsHistory::sessionTerminatedText(const QDateTime &date)
{
    return QLatin1Char(' ') + date.toLocalTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ');
}

StatisticsHistory::Entry StatisticsHistory::makeEntry(const QDateTime &sessionStarted, const QDateTime &terminated,
                                                      int mins, qint64 charactersTyped, qint64 wronglyTyped,
                                                      int averageSpeed)
{
    Entry e;
    e.sessionStarted = sessionStartedText(sessionStarted);
    e.sessionTerminated = sessionTerminatedText(terminated);
    e.typingDuration = mins;
    e.charactersTyped = charactersTyped;
    e.wronglyTyped = wronglyTyped;
    e.averageSpeed = averageSpeed;
    return e;
}

StatisticsHistory::StatisticsHistory()
{
    for (const QString &key : keys())
        m_columns.insert(key, {});
}

int StatisticsHistory::sessionCount() const
{
    return int(m_columns.value(kSessionStarted).size());
}

StatisticsHistory::Entry StatisticsHistory::entry(int index) const
{
    auto at = [&](const QString &key) {
        const QVariantList &c = m_columns[key];
        return index >= 0 && index < c.size() ? c.at(index) : QVariant();
    };
    auto number = [&](const QString &key) {
        const QVariant v = at(key);
        bool ok = false;
        const qint64 n = v.typeId() == QMetaType::QString ? 0 : v.toLongLong(&ok);
        return ok ? n : 0;
    };
    auto text = [&](const QString &key) {
        const QVariant v = at(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    Entry e;
    e.sessionStarted = text(kSessionStarted);
    e.sessionTerminated = text(kSessionTerminated);
    e.typingDuration = number(kTypingDuration);
    e.charactersTyped = number(kCharactersTyped);
    e.wronglyTyped = number(kWronglyTyped);
    e.averageSpeed = number(kAverageSpeed);
    return e;
}

void StatisticsHistory::prepend(const Entry &e)
{
    m_columns[kSessionStarted].prepend(e.sessionStarted);
    m_columns[kSessionTerminated].prepend(e.sessionTerminated);
    m_columns[kTypingDuration].prepend(QVariant::fromValue(e.typingDuration));
    m_columns[kCharactersTyped].prepend(QVariant::fromValue(e.charactersTyped));
    m_columns[kWronglyTyped].prepend(QVariant::fromValue(e.wronglyTyped));
    m_columns[kAverageSpeed].prepend(QVariant::fromValue(e.averageSpeed));
}

void StatisticsHistory::appendAll(const StatisticsHistory &older)
{
    for (const QString &key : keys())
        m_columns[key].append(older.m_columns.value(key));
}

QList<std::pair<QString, QVariant>> StatisticsHistory::toDictionary() const
{
    QList<std::pair<QString, QVariant>> root;
    for (const QString &key : keys())
        root.append({key, m_columns.value(key)});
    return root;
}

bool StatisticsHistory::fromDictionary(const QVariantMap &root, StatisticsHistory &history)
{
    StatisticsHistory read;
    for (const QString &key : keys()) {
        const auto found = root.constFind(key);
        if (found == root.cend())
            continue;
        if (found->typeId() != QMetaType::QVariantList)
            return false;
        read.m_columns[key] = found->toList();
    }
    history = read;
    return true;
}
