#pragma once
// Fonts the module makes. Qt's process-wide font cache keeps the family names
// of every font drawn with, also after the module has been unloaded: a name
// given as a literal (QStringLiteral) points into the module's constant data
// and would outlive it. makeFont copies the names into memory of their own.

#include <QFont>

#include <initializer_list>

namespace ui {

//! A font of the first of these families that is installed; a size in
//! points when given (the default size otherwise).
QFont makeFont(std::initializer_list<const char *> families, qreal points = -1, bool bold = false);

} // namespace ui
