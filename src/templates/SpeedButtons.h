#pragma once
// The small flat picture buttons that sit beside the grids of the record and
// list windows (add, modify, delete, look up, move up or down, ...), with
// pictures drawn in code so that they scale and need no resource files.

#include <QIcon>

class QToolButton;
class QWidget;

namespace speedbuttons {

enum class Glyph { Add, Modify, Delete, Lookup, Info, Import, Layout, Up, Down };

//! The picture of a kind of button, 16 × 16 (drawn at twice that for sharp scaling).
QIcon glyph(Glyph kind);

//! A flat picture button without a caption, 26 × 26, that takes no focus.
QToolButton *speedButton(const char *name, Glyph picture, QWidget *parent);

} // namespace speedbuttons
