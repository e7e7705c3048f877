#include "statistics/RunLogPlan.h"

#include <algorithm>

namespace RunLogPlan {

namespace {

// Every page of a report, less a last page of blanks.
void appendWithoutBlankEnd(QList<Page> &pages, const Reports &reports, int report)
{
    const QList<bool> &content = reports[size_t(report)];
    qsizetype count = content.size();
    if (count > 0 && !content.last())
        --count;
    for (int p = 0; p < count; ++p)
        pages.append({report, p, 0});
}

}

QList<Page> plan(const Reports &reports, int keyboardImageCount)
{
    QList<Page> pages;
    appendWithoutBlankEnd(pages, reports, 1);
    const int images = std::clamp(keyboardImageCount, 0, int(reports[0].size()));
    for (int p = 0; p < images; ++p)
        pages.append({0, p, 90});
    appendWithoutBlankEnd(pages, reports, 2);
    if (!reports[3].isEmpty())
        pages.append({3, 0, 0});
    appendWithoutBlankEnd(pages, reports, 4);
    return pages;
}

}
