#pragma once
// The retrospective table: every session of the statistics history, newest
// first, one row each under a heading, a legend of the eight columns and a
// column header, as the styled text that is printed to "report 2".
//
// Every cell is in the monospace font at 12 on a background that alternates
// grey and light grey from row to row; its text is black or white, the two
// alternating from column to column and swapping every ten rows.  A narrow
// blank (the monospace font at 2) stands between two cells, and each row is
// followed by a spacer line.  The heading, the note and the legend carry no
// style at all; the column header only its fonts.

#include "text/StyledText.h"
#include "statistics/StatisticsHistory.h"

#include <functional>

namespace RetrospectiveTable {

// The column header: 64 characters, the letters A to H at 3, 22, 30, 36, 42,
// 48, 56 and 62; the blanks at narrowBlanks() are narrow.
QString columnHeader();
QList<int> narrowBlanks();

// The texts of the eight cells of `entry`, the session numbered `number`.
QStringList cells(const StatisticsHistory::Entry &entry, int32_t number);

// Appends the whole table to `text`: heading, note, legend, column header and
// one row per session of `history` (counted by "SessionStarted").
void append(StyledText &text, const StatisticsHistory &history);

// The same in pieces, for a history too long to hold as one text: the
// heading, note, legend and column header; then the row of the session at
// `index` (from 0, the newest) with the spacer line that follows it.
void appendHeading(StyledText &text);
void appendRow(StyledText &text, const StatisticsHistory &history, int32_t index);

// The pieces one after the other: each call appends the next (the heading
// first, then a row) and returns true, or returns false after the last.
// `history` must outlive it.
std::function<bool(StyledText &piece)> pieces(const StatisticsHistory &history);

}
