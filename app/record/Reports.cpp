// The report switch and the printing of the session log into the report files.

#include "app/record/SessionRecord.h"
#include "keyboard/LayoutMap.h"
#include "settings/Settings.h"

#include "app/FileNotices.h"
#include "exercises/TextImport.h"
#include "platform/Paths.h"
#include "platform/UserFile.h"
#include "statistics/KeyboardImage.h"
#include "statistics/SpeedGraph.h"

#include <QDir>
#include <QFileInfo>


QString SessionRecord::reportFilePath(int number)
{
    return QDir(Paths::supportFolder()).filePath(QStringLiteral("report %1").arg(number));
}

Qt::Alignment SessionRecord::reportAlignment(int number) const
{
    // Only the session log itself follows the layout's writing direction,
    // the layout at quit, also for lines written under another one.
    if (number == 1)
        return (parts_.layoutMap.rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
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

void SessionRecord::removeLeftTemporaries(qint64 started)
{
    QStringList throwaway;   // rewritten at every quit with the report on
    for (int n = 0; n < int(reportManifests_.size()); ++n)
        throwaway << QFileInfo(reportFilePath(n)).fileName();
    for (const SpeedGraph::Measure measure : {SpeedGraph::Measure::AverageSpeed, SpeedGraph::Measure::EffectiveSpeed})
        throwaway << SpeedGraph::imageFileName(measure);
    for (int row = 0; row < 4; ++row)
        throwaway << KeyboardImage::imageFileName(row);
    throwaway << QFileInfo(lastRunLogPath()).fileName();
    const QStringList kept{QFileInfo(statAccuFileName_).fileName(), QFileInfo(FileNotices::keptPath()).fileName(),
                           TextImport::lastImportName};
    // Only what has lain there since before this start: a write going on now
    // (a program on the same support folder) keeps its file.
    UserFile::removeLeftTemporaries(Paths::supportFolder(), throwaway + kept, throwaway, started);
    // A quit killed while it wrote the run log left its temporary beside it
    // (on the desktop, say): only that, of the run log's own name, goes.
    if (!settings().runLogName.isEmpty())
        UserFile::removeLeftTemporariesOf(settings().runLogName, started);
}
