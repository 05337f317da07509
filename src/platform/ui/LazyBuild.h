#pragma once
// When a window builds its widgets. The module creates its shared windows at
// load, but most sessions never open most of them: such a window is created
// with Build::OnFirstUse, keeps in its constructor only what other code may
// read before it is used (object name, size), and builds its widgets the
// first time it is shown or one of its entry points runs. A shared window
// follows this pattern with
//   * a constructor (QWidget *parent = nullptr, ui::Build build = ui::Build::Now)
//     that calls ensureBuilt() when build is Now;
//   * a public ensureBuilt() that builds once (a flag) and ends with the
//     retranslation, called first thing by every entry point (Open,
//     Translate, Execute...) and by setVisible(true) (showing it; children
//     built later, in showEvent(), would stay hidden);
//   * a changeEvent() that retranslates only once built.
// Created directly (tests, one-use dialogs) a window builds at once, as before.

namespace ui {

enum class Build { Now, OnFirstUse };

} // namespace ui
