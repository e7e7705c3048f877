#include "widgets/FileDialogs.h"

#include "widgets/Controls.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {
std::function<QString(const FileQuestion &)> &responder()
{
    static std::function<QString(const FileQuestion &)> r;
    return r;
}
}

namespace FileDialogs {

void setResponder(std::function<QString(const FileQuestion &)> r) { responder() = std::move(r); }

QString run(QWidget *parent, const FileQuestion &panel)
{
    if (responder())
        return responder()(panel);
    QFileDialog dialog(parent, panel.title, panel.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(panel.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(panel.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !panel.confirmOverwrite);
    if (panel.background.isValid())
        paintBackground(&dialog, panel.background);
    if (!panel.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    if (!panel.types.isEmpty()) {
        QStringList patterns;
        for (const QString &t : panel.types)
            patterns << QStringLiteral("*.") + t << QStringLiteral("*.") + t.toUpper();
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(panel.types.join(QStringLiteral(", ")).toUpper(),
                                                          patterns.join(QLatin1Char(' '))));
    }
    if (!panel.fileName.isEmpty())
        dialog.selectFile(panel.fileName);
    // The message stands above the file list.
    if (!panel.message.isEmpty())
        if (auto *layout = dialog.layout()) {
            auto *label = new QLabel(panel.message, &dialog);
            label->setWordWrap(true);
            if (auto *grid = qobject_cast<QGridLayout *>(layout))
                grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}
