#pragma once
// The physical type of the attached keyboard (ANSI, ISO or JIS).
//
// Linux cannot see the hardware type; the XKB model is only a setting.  Only a
// model that names a type unambiguously decides it: pc101 and pc104 are ANSI,
// jp106 is JIS.  Every other model (pc105 included) leaves the type
// undetermined, and the keyboard-type chooser asks the user.

#include <QString>
#include <cstdint>

#include "keyboard/KeyboardTypeCodes.h"
#include "platform/XkbNames.h"

namespace KeyboardType {

// ansi, jis or undetermined for a model (blanks around it do not count).
uint32_t fromModel(const QString &model);

// The type of the keyboard in use, from the model of currentXkbNames().
uint32_t detect(const XkbNamesSources &sources = {});

}
