#pragma once
// How some settings are written as text, how a stored value reads as a number,
// a truth value, a text, a list or a colour, and how stored values are checked.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "exercises/TrainingLevels.h"

namespace SettingsFormats {

// Whether the value is a number (not a text, a list, a truth value, ...).
bool isNumber(const QVariant &value);
// A truth value is 0 or 1; a number beyond the 64-bit range saturates; a text
// is read as a number; anything else is 0.
qint64 toInteger(const QVariant &value);
double toDouble(const QVariant &value);   // 0 when it is no finite number
// A text is true when it reads "yes", "true" or a number other than 0.
bool toBool(const QVariant &value);
QString toText(const QVariant &value);
QVariantList toArray(const QVariant &value);   // empty when it is no list
QColor toColor(const QVariant &value);   // invalid when it is no colour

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
