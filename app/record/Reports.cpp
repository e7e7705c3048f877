// The report switch and the printing of the session log into the report files.

#include "app/record/SessionRecord.h"
#include "keyboard/LayoutMap.h"
#include "settings/Settings.h"

#include "platform/Paths.h"

#include <QDir>


QString SessionRecord::reportFilePath(int number)
{
    return QDir(Paths::supportFolder()).filePath(QStringLiteral("report %1").arg(number));
}

Qt::Alignment SessionRecord::reportAlignment(int number) const
{
    // Only the session log itself follows the layout's writing direction,
    // the layout at quit, also for lines written under another one.
    if (number == 1)
        return (layoutMap_.rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    return {};
}

bool SessionRecord::printReport(int number)
{
    const PdfPrinter::Result result = PdfPrinter::print(report_, reportAlignment(number), reportFilePath(number));
    takeReport(number, result);
    // The keyboard pages stay in the log when the quit ends.
    if (number != 0)
        report_.clear();
    return result.printed;
}

void SessionRecord::takeReport(int number, const PdfPrinter::Result &result)
{
    if (number >= 0 && number < int(reportManifests_.size()))
        reportManifests_[size_t(number)] = result.manifest;
    // The run log tells of the first report that could not be printed.
    if (!result.printed && reportProblem_.isEmpty()) {
        reportProblem_ = result.error;
        reportProblemFile_ = reportFilePath(number);
    }
}
