#pragma once
// How some settings are written as text, and how stored values are checked.

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "exercises/TrainingLevels.h"

namespace SettingsFormats {

// "2026-12-14 18:30:00 +0100": the text form of the initial date.
QString dateText(const QDateTime &date);
// Reads dateText() back; an invalid date when the text is not of that form.
QDateTime parseDateText(const QString &text);

// The run-log path: the file name loses everything from its first "." and
// gets ".pdf" (dots in folder names stay).
QString normalisedRunLogPath(const QString &path);
// Whether a stored run-log path can be taken: an absolute path (not empty).
bool isUsableRunLogPath(const QString &path);

// A level entry is a key code 0..50, or 70..120 for the key with Shift.
bool isValidLevelEntry(qint64 entry);
constexpr int maxLevelLength = 102;

// Replaces the contents of `levels` by the stored arrays where they are sound.
// A stored list of other than 31 levels changes nothing; a bad entry is
// dropped; a level longer than maxLevelLength keeps its factory contents.
// Returns whether anything had to be repaired.
bool takeStoredLevels(const QVariantList &stored, Levels &levels);

}
