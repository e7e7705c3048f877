#pragma once
// Every text the user sees is looked up by its English wording.

#include <QCoreApplication>
#include <QString>

inline QString localized(const char *english)
{
    return QCoreApplication::translate("Klavolo", english);
}
