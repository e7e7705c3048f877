#pragma once
// The desktop's list of recently used files (the freedesktop
// "recently-used.xbel" in $XDG_DATA_HOME, which file managers, file dialogs
// and desktop menus read).  An opened text is noted there with Klavolo as the
// application that used it, merged with the entries the list already holds.
// The list is read and written with GLib's bookmark file.

#include <QString>

namespace RecentDocuments {

// The list's file: $XDG_DATA_HOME/recently-used.xbel.
QString listPath();

// Notes `path` (an existing file; a relative path is taken from the working
// folder) as used now by Klavolo.  A list that cannot be read as one (damaged,
// unreadable) is left as it is; so is the list when its new form cannot be
// written whole.  False then, and `problem`, when given, says why.
bool note(const QString &path, QString *problem = nullptr);

}
