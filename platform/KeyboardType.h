#pragma once
// The physical type of the attached keyboard (ANSI, ISO or JIS).
//
// Linux cannot see the hardware type; the XKB model is only a setting.  Only a
// model that names a type unambiguously decides it: pc101 and pc104 are ANSI,
// jp106 is JIS.  Every other model (pc105 included) leaves the type to the
// user: the keyboard-type chooser asks once, and the answer is kept for this
// user as the desktop's own answer would be, in a file of its own beside the
// settings file ("$XDG_CONFIG_HOME/Klavolo/keyboard type"), so that restoring
// the default settings or the recovery after a crash does not ask again.  A
// model that names the type still wins over the kept answer.

#include <QString>
#include <cstdint>

#include "keyboard/KeyboardTypeCodes.h"
#include "platform/XkbNames.h"

namespace KeyboardType {

// ansi, jis or undetermined for a model (blanks around it do not count).
uint32_t fromModel(const QString &model);

// The type of the keyboard in use, from the model of currentXkbNames().
uint32_t detect(const XkbNamesSources &sources = {});

// Where the user's answer is kept.
QString answerPath();
// The answer kept in `path`: ansi, iso or jis; undetermined when there is
// none, or the file is not a small regular file of ours holding one of the
// three names.
uint32_t rememberedAnswer(const QString &path = answerPath());
// Keeps `type` (ansi, iso or jis) as the answer, written whole or not at all;
// false, with the reason in `error`, when it could not be written.
bool rememberAnswer(uint32_t type, const QString &path = answerPath(), QString *error = nullptr);

}
