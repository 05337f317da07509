// Language switching: the dispatcher's numbers, every text of the Linguist
// files reaching the program, empty texts showing the Portuguese, open windows
// retranslating, and the grid's own texts from "traducaodevexpress.ini".

#include "GridLocalizer.h"
#include "LanguageDispatcher.h"
#include "MessageBox.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A window that retranslates itself, as the module's windows do.
class Window : public QWidget {
public:
    // The default member initializer runs before the constructor body, so retranslate() can
    // already use the label. The window is its parent and deletes it.
    QLabel *label = new QLabel(this);
    Window() { retranslate(); }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }
    void retranslate() { label->setText(QCoreApplication::translate("TF_EntryGrid5", "&Altera")); }
};

struct Message {
    QString context, source, comment, translation;
};

// Flattens the file to one entry per translation element, in file order. A file that can't be
// opened gives an empty list, which the caller's size check turns into a failure.
QList<Message> readTs(const QString &language)
{
    QFile file(QStringLiteral(VELQA_SOURCE_DIR "/translations/velqa_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        // readNextStartElement() also returns false when it meets an end tag, so false means "go
        // on" here and atEnd() decides when to stop. Nested elements are walked this way without
        // tracking the depth.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            current = {context, xml.readElementText(), {}, {}};
        else if (xml.name() == u"comment")
            current.comment = xml.readElementText();
        else if (xml.name() == u"translation") {
            // The translation completes an entry, so source and comment have to come before it in
            // the file. The source element builds a new entry, hence a message without a comment
            // doesn't inherit the one before it.
            current.translation = xml.readElementText();
            messages << current;
        }
    }
    return messages;
}

} // namespace

class tst_Translation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void switching_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt toolbar") << 1 << "TF_EntryGrid5" << "&Localiza" << "&Localiza";
        QTest::newRow("es toolbar") << 2 << "TF_EntryGrid5" << "&Localiza" << "En&contra";
        QTest::newRow("en toolbar") << 3 << "TF_EntryGrid5" << "&Sair" << "E&xit";
        QTest::newRow("es listing title") << 2 << "TF_EntryGrid5" << "Listagem " << "Listado";
        QTest::newRow("en detail question") << 3 << "TF_DetailGrid5" << "Deseja excluir registro?" << "Do you delete record?";
        QTest::newRow("es save question") << 2 << "TF_DetailGrid5" << "Dados alterados. Deseja gravar o registro?" << "Desea gravar el registro?";
        QTest::newRow("es dialog button") << 2 << "MessageBox" << "&Sim" << "&Si";
        // An empty translation falls back to the source text, which is the Portuguese, so the
        // expected value equals the source.
        QTest::newRow("es empty text shows pt") << 2 << "MessageBox" << "Advertência" << "Advertência";
        QTest::newRow("en warning") << 3 << "MessageBox" << "Advertência" << "Warning";
        QTest::newRow("no translation in any language") << 3 << "TF_EntryGrid5" << "&Pesquisa" << "&Pesquisa";
        QTest::newRow("the same source in another context") << 3 << "TF_DetailGrid5" << "&Grava" << "&Grava";
        // 7 belongs to no language. The dispatcher still reports 7 as the active number, while
        // "&Sair" appears untranslated instead of the "E&xit" of language 3, which was active just
        // before.
        QTest::newRow("other number falls back to pt") << 7 << "TF_EntryGrid5" << "&Sair" << "&Sair";
    }
    void switching()
    {
        QFETCH(int, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        ui::LanguageDispatcher dispatcher;
        QCOMPARE(dispatcher.activeLanguage(), 1);
        dispatcher.setActiveLanguage(3); // start from another language: switching must drop it
        dispatcher.setActiveLanguage(language);
        QCOMPARE(dispatcher.activeLanguage(), language);
        QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), expected);
    }

    void everyTextOfTheFilesIsShipped_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        QTest::newRow("Spanish") << "es" << 2;
        QTest::newRow("English") << "en" << 3;
    }
    void everyTextOfTheFilesIsShipped()
    {
        QFETCH(QString, file);
        QFETCH(int, language);
        const QList<Message> messages = readTs(file);
        // An unreadable file gives no messages, and the loop below would then pass without
        // comparing anything.
        QVERIFY(messages.size() > 30);
        ui::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(language);
        for (const Message &m : messages) {
            // The temporary byte arrays live until the end of this full expression, so the pointer
            // from constData() stays valid during the call.
            const QString shown = QCoreApplication::translate(m.context.toUtf8(), m.source.toUtf8(),
                                                              m.comment.isEmpty() ? nullptr : m.comment.toUtf8().constData());
            QCOMPARE(shown, m.translation.isEmpty() ? m.source : m.translation);
        }
    }

    void openWindowsRetranslate()
    {
        ui::LanguageDispatcher dispatcher;
        QSignalSpy changed(&dispatcher, &ui::LanguageDispatcher::languageChanged);
        Window window;
        window.show();
        QCOMPARE(window.label->text(), QStringLiteral("&Altera"));
        dispatcher.setActiveLanguage(ui::LanguageDispatcher::Spanish);
        // The change reaches the window as an event, possibly not before the event loop runs, so
        // the label is polled instead of compared at once.
        QTRY_COMPARE(window.label->text(), QStringLiteral("&Edita"));
        QCOMPARE(ui::MessageBox::caption(ui::MessageBox::Information), QStringLiteral("Informacíon"));
        dispatcher.setActiveLanguage(ui::LanguageDispatcher::English);
        QTRY_COMPARE(window.label->text(), QStringLiteral("&Edit"));
        dispatcher.setActiveLanguage(ui::LanguageDispatcher::Portuguese);
        QTRY_COMPARE(window.label->text(), QStringLiteral("&Altera"));
        // Three switches after the spy was attached, to Spanish, English and back to Portuguese,
        // give three signals.
        QCOMPARE(changed.size(), 3);
    }

    void dispatcherLeavesWithItsTranslator()
    {
        {
            ui::LanguageDispatcher dispatcher;
            dispatcher.setActiveLanguage(ui::LanguageDispatcher::English);
        }
        // The inner scope has destroyed the dispatcher while English was active. A translator left
        // installed would go on translating for later tests, so the lookup has to give the source
        // again.
        QCOMPARE(QCoreApplication::translate("MessageBox", "Erro"), QStringLiteral("Erro"));
    }

    void gridTextsFromTheIniFile_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("noData");
        QTest::addColumn<QString>("today");
        // The section is picked by position, not by name: [Portugues] is second here and [1] in
        // the next row. "Hoy" from the third section must not replace "Hoje".
        QTest::newRow("second section used") << "[English]\nNoDataToDisplay=<Empty>\n[Portugues]\n; comment\n"
                                                "NoDataToDisplay=<Nenhum dado para exibir>\nDateToday=Hoje\n"
                                                "[Espanol]\nDateToday=Hoy\n"
                                             << true << "<Nenhum dado para exibir>" << "Hoje";
        QTest::newRow("missing key keeps the built-in text") << "[0]\n[1]\nDateToday=Hoje\n"
                                                             << true << "<No data to display>" << "Hoje";
        // Without a second section load() reports false and the lone section isn't used: "Now" is
        // ignored and "Today" stays.
        QTest::newRow("one section only: built-in texts") << "[English]\nDateToday=Now\n"
                                                          << false << "<No data to display>" << "Today";
    }
    void gridTextsFromTheIniFile()
    {
        QFETCH(QString, content);
        QFETCH(bool, loaded);
        QFETCH(QString, noData);
        QFETCH(QString, today);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        // Closing flushes the buffered content, so load() finds the complete text under the path.
        file.close();
        // The texts outlive a single row, so those of the previous one are dropped first;
        // otherwise a missing key could show them instead of the built-in text.
        ui::GridLocalizer::reset();
        QCOMPARE(ui::GridLocalizer::load(path), loaded);
        QCOMPARE(ui::GridLocalizer::text(ui::GridLocalizer::NoDataToDisplay), noData);
        QCOMPARE(ui::GridLocalizer::text(ui::GridLocalizer::DateToday), today);
        ui::GridLocalizer::reset();
        QVERIFY(!ui::GridLocalizer::load(dir.filePath(QStringLiteral("missing.ini"))));
        QCOMPARE(ui::GridLocalizer::text(ui::GridLocalizer::DateClear), QStringLiteral("Clear"));
    }
};

QTEST_MAIN(tst_Translation)
#include "tst_translation.moc"
