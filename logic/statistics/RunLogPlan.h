#pragma once
// Which pages of the report files make up the run log, in their order: the
// session log ("report 1"), the keyboard images ("report 0", turned a quarter
// turn), the retrospective table ("report 2"), the average-speed graph
// ("report 3") and the effective-speed graph ("report 4").
//
// The plan is made from what report printing said of each file at this quit,
// never from the files themselves, so a file left by an earlier quit cannot
// get in.

#include <QList>
#include <array>

namespace RunLogPlan {

// Page `page` (from 0) of "report <report>", turned `rotation` degrees clockwise.
struct Page {
    int report = 0;
    int page = 0;
    int rotation = 0;
    bool operator==(const Page &) const = default;
};

// For each of "report 0" to "report 4": one entry per printed page, true when
// the page holds anything but blanks.  A report not printed at this quit has
// no entries.
using Reports = std::array<QList<bool>, 5>;

// The run log's pages:
// - "report 1", "report 2" and "report 4": every page, less a last page that
//   holds nothing but blanks;
// - "report 0": its first `keyboardImageCount` pages (one per image), each
//   turned by 90 degrees;
// - "report 3": its first page only.
QList<Page> plan(const Reports &reports, int keyboardImageCount);

}
