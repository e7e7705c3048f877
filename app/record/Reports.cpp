// The report switch and the printing of the session log into the report files.

#include "app/Controller.h"

#include "platform/Paths.h"

#include <QCheckBox>
#include <QDir>

void Controller::changeReport(QObject *)
{
    // The checkbox tells, whoever sent the action.
    if (!reportCreate)
        return;
    const bool ticked = reportCreate->isChecked();
    if (ticked && !settings.createReport) {
        settings.createReport = true;
        writeSessionHeader();
    } else if (!ticked && settings.createReport) {
        // Frozen: the log keeps what it holds and nothing more is written to it.
        settings.createReport = false;
    }
}

QString Controller::reportFilePath(int number)
{
    return QDir(Paths::supportFolder()).filePath(QStringLiteral("report %1").arg(number));
}

bool Controller::printReport(int number)
{
    // Only the session log itself follows the layout's writing direction,
    // the layout at quit, also for lines written under another one.
    Qt::Alignment alignment;
    if (number == 1)
        alignment = (keyboardLayout().map().rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const PdfPrinter::Result result = PdfPrinter::print(report, alignment, reportFilePath(number));
    if (number >= 0 && number < int(reportManifests.size()))
        reportManifests[size_t(number)] = result.manifest;
    // The keyboard pages stay in the log when the quit ends.
    if (number != 0)
        report.clear();
    return result.printed;
}
