#pragma once
// Open and save panels.  Tests (and scripted runs) install a responder that
// answers at once with a path, or an empty path for "cancel".

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What a file panel asks: an open or a save panel with its title, message and
// accept button, the kinds of file it offers, where it opens and the name it
// suggests.
struct FileQuestion {
    QString title;
    QString message;
    QString prompt;          // the accept button's text
    QStringList types;       // file name extensions, without the dot
    QString folder;          // where the panel opens; empty: its own default
    bool save = false;
    QString fileName;        // suggested name of a save panel
    bool confirmOverwrite = true;   // a save panel asks before it accepts an existing file
    QColor background;       // the panel's background; invalid: the desktop's own
};

namespace FileDialogs {
// Runs the panel modally; the chosen path, or an empty string when cancelled.
QString run(QWidget *parent, const FileQuestion &panel);
void setResponder(std::function<QString(const FileQuestion &)> responder);
}
