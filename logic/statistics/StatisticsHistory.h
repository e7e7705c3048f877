#pragma once
// The statistics history: one entry per past typing session of ten typing
// minutes or more, newest first, kept in the property-list file "statAccu" in
// the support folder (read and written by platform/HistoryFile).  The file's
// root is a dictionary of six parallel arrays (keys()); element i of every
// array belongs to session i, index 0 being the newest.  Arrays of unequal
// length are kept as they are; readers count the sessions by "SessionStarted".
//
// The quit-time update (the session record's updateHistory):
//   HistoryFile::Load stored = HistoryFile::load(path);
//   StatisticsHistory h;                       // six empty arrays
//   if (StatisticsHistory::counts(mins)) h.prepend(entry);
//   h.appendAll(stored.history);               // the stored sessions behind it
//   HistoryFile::save(h, path);   // unless stored.status == CouldNotKeepAside
// and the new history stays in memory for the retrospective table and the graphs.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>

class StatisticsHistory
{
public:
    // The six keys, in the order the program lists them.
    static const QStringList &keys();

    // One session as the history update stores it.
    struct Entry {
        QString sessionStarted;     // " %Y-%m-%d %H:%M " of the session log's start
        QString sessionTerminated;  // " %H:%M " of the quit
        qint64 typingDuration = 0;  // whole minutes of typing time
        qint64 charactersTyped = 0;
        qint64 wronglyTyped = 0;
        qint64 averageSpeed = 0;    // characters per minute
    };
    // The entry of a session ending at `terminated`.
    static Entry makeEntry(const QDateTime &sessionStarted, const QDateTime &terminated, int mins,
                           qint64 charactersTyped, qint64 wronglyTyped, int averageSpeed);
    // The text forms of the two times (local time).
    static QString sessionStartedText(const QDateTime &date);     // " 2024-03-07 23:50 "
    static QString sessionTerminatedText(const QDateTime &date);  // " 00:10 "

    // A session joins the history when it lasted ten typing minutes or more.
    static bool counts(int mins) { return mins >= 10; }

    // Six empty arrays.
    StatisticsHistory();

    // The elements stored under `key` (strings and integers, or whatever a
    // stored file held: reals, booleans, dates, data, arrays, dictionaries).
    QVariantList column(const QString &key) const { return m_columns.value(key); }
    // The number of sessions: the length of "SessionStarted".
    int sessionCount() const;
    // The session at `index` (0 newest) read from the six arrays; elements
    // missing or of another type give empty texts and 0.
    Entry entry(int index) const;

    // The entry becomes the first element of every array.
    void prepend(const Entry &entry);
    // Appends every element of each of `older`'s arrays to the array of the
    // same key, in its order.
    void appendAll(const StatisticsHistory &older);

    bool operator==(const StatisticsHistory &other) const { return m_columns == other.m_columns; }

    // ---- the file's root dictionary -------------------------------------------------
    // The six keys with their arrays, in the order of keys().
    QList<std::pair<QString, QVariant>> toDictionary() const;
    // The history a file's root dictionary holds: each of the six keys it
    // holds must have an array (a QVariantList).  Keys it lacks give empty
    // arrays; other keys are ignored.  False, and `history` untouched, for
    // anything else.
    static bool fromDictionary(const QVariantMap &root, StatisticsHistory &history);

private:
    QMap<QString, QVariantList> m_columns;
};
