#pragma once
// Switches the module's texts between Portuguese (1, the source language),
// Spanish (2) and English (3). Installing a translator makes Qt send a
// LanguageChange event to every open widget, so open windows retranslate.
// Any other number is kept as given and shows the Portuguese texts.

#include <QObject>
#include <QTranslator>

namespace ui {

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    int activeLanguage() const { return m_language; }
    void setActiveLanguage(int language);

    //! "Portuguese", "Spanish", "English"; empty for other numbers.
    static QString languageName(int language);

Q_SIGNALS:
    void languageChanged(int language);

private:
    int m_language = Portuguese;
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace ui
