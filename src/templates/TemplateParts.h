#pragma once
// Parts the list and record templates share: the white toolbar strip with its
// flat buttons and dividers, and the Enabled property of a control itself.

#include <QStyle>

class QFrame;
class QIcon;
class QString;
class QToolBar;
class QToolButton;
class QWidget;

namespace templateparts {

//! A white panel of a fixed height.
QFrame *whitePanel(const QString &name, int height, QWidget *parent);
//! A white toolbar without handle, border or gaps, its pictures 12 pixels.
QToolBar *whiteToolBar(const QString &name, QWidget *panel);
//! A vertical divider line between groups of toolbar buttons.
QFrame *divider(const QString &name, QWidget *parent);
//! The horizontal line along the bottom of the toolbar strip.
QFrame *bevel(const QString &name, QWidget *parent);
//! A flat toolbar button: bold navy caption under its picture, grey when disabled.
QToolButton *toolButton(const QString &name, QStyle::StandardPixmap picture, QWidget *toolBar);
//! Stacks the toolbar strip: the top spacer, the toolbar and the bottom line.
void stackToolBar(QWidget *panel, QWidget *topStrip, QWidget *toolBar, QWidget *bevel);
//! Lays a window out as its toolbar area above a body that takes the rest;
//! returns the body, named "body".
QWidget *bodyBelow(QWidget *window, QWidget *toolBarArea);
//! The control's own Enabled property, whatever the state of its containers.
bool ownEnabled(const QWidget *widget);
//! The picture of the print buttons: a small printer.
QIcon printerIcon();

} // namespace templateparts
