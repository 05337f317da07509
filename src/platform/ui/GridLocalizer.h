#pragma once
// The grid's and editors' own texts (the empty-grid text, the date pop-up's
// buttons), in English unless a translation file replaces them.
//
// Translation file: "traducaodevexpress.ini" in the folder of the program's
// executable, UTF-8, one [section] per language in file order, each holding
// KEY=text lines (';' starts a comment line). The section at index 1,
// counted from 0 (so the second section), is the one used. Keys:
//   NoDataToDisplay  text of a grid without rows
//   DateToday        "Today" button of the date pop-up
//   DateClear        "Clear" button of the date pop-up
//   DeleteRecordQuestion  confirmation of Ctrl+Del in a grid
// A missing file, a missing section or a missing key keeps the built-in text.

#include <QString>

namespace ui {

class GridLocalizer {
public:
    enum Text { NoDataToDisplay, DateToday, DateClear, DeleteRecordQuestion };

    static QString text(Text id);

    //! Loads the translations of language index 1 from a file; false, with the
    //! built-in texts kept, when the file cannot be read or lacks that section.
    static bool load(const QString &path);

    //! Loads "traducaodevexpress.ini" beside the executable when it exists.
    static bool loadBesideExecutable();

    //! Back to the built-in texts.
    static void reset();
};

} // namespace ui
