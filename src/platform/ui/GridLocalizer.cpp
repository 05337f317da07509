/*
 * Supplies the grid's own texts from a process-wide table of translations, with the built-in
 * entries behind it. load() fills the table from a file and reset() empties it; text() looks it up
 * at each call, so a text already fetched by a caller does not change.
 */
#include "GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

namespace ui {

namespace {

// Ties an id to its name in the file and its default. A new Text value needs a row here, or text()
// returns an empty string for it.
struct Entry { GridLocalizer::Text id; const char *key; const char *builtIn; };
constexpr Entry entries[] = {
    {GridLocalizer::NoDataToDisplay, "NoDataToDisplay", "<No data to display>"},
    {GridLocalizer::DateToday, "DateToday", "Today"},
    {GridLocalizer::DateClear, "DateClear", "Clear"},
    {GridLocalizer::DeleteRecordQuestion, "DeleteRecordQuestion", "Delete record?"},
};

QHash<int, QString> &translated()
{
    static QHash<int, QString> texts;
    return texts;
}

constexpr int languageIndex = 1;

} // namespace

QString GridLocalizer::text(Text id)
{
    // A key present in the file with nothing after its '=' counts as translated and gives an empty
    // text.
    if (auto it = translated().constFind(id); it != translated().cend())
        return *it;
    for (const Entry &e : entries)
        if (e.id == id)
            return QString::fromLatin1(e.builtIn);
    return {};
}

bool GridLocalizer::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    // The first section header raises this to 0, so lines before any header belong to no section.
    int section = -1;
    QHash<QString, QString> values;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            ++section;
            continue;
        }
        // Only the first '=' separates: "A=b=c" gives key A and text "b=c". A repeated key keeps
        // its last text.
        const qsizetype eq = line.indexOf(u'=');
        if (section == languageIndex && eq > 0)
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    if (section < languageIndex)
        return false;
    // Cleared only once the file has proved usable, so a failed load leaves the former
    // translations in place.
    translated().clear();
    for (const Entry &e : entries)
        if (auto it = values.constFind(QString::fromLatin1(e.key)); it != values.cend())
            translated().insert(e.id, *it);
    return true;
}

bool GridLocalizer::loadBesideExecutable()
{
    // Needs the application object to exist, as the folder is asked from it.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("traducaodevexpress.ini"));
    return QFile::exists(path) && load(path);
}

void GridLocalizer::reset()
{
    translated().clear();
}

} // namespace ui
