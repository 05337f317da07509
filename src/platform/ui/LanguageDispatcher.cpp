/*
 * Swaps one reused translator in and out of the application as the language number changes. The
 * number is stored before any translator is touched, so code reacting to the change already reads
 * the new one.
 */
#include "LanguageDispatcher.h"

#include <QCoreApplication>

namespace ui {

LanguageDispatcher::LanguageDispatcher(QObject *parent) : QObject(parent) {}

LanguageDispatcher::~LanguageDispatcher()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case Portuguese: return QStringLiteral("Portuguese");
    case Spanish: return QStringLiteral("Spanish");
    case English: return QStringLiteral("English");
    default: return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language == m_language)
        return;
    m_language = language;
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    const char *file = language == Spanish ? ":/translations/velqa_es.qm"
                     : language == English ? ":/translations/velqa_en.qm"
                                           : nullptr;
    // With no file, or one that fails to load, no translator is installed and the source texts
    // show; languageChanged() is emitted all the same.
    if (file && m_translator.load(QString::fromLatin1(file)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
    Q_EMIT languageChanged(language);
}

} // namespace ui
