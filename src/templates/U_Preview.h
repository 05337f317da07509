#pragma once
// U_Preview: TF_Preview, the module's preview window for rendered reports,
// and PageViewer, the page viewer it shows them in.

#include "Document.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;
class TNumEdit;

namespace report {
class Report;
}

//! Shows one page of a rendered report at a time on a dark background, at a
//! zoom that fits the page width, the whole page or a percentage of its real
//! size; the scroll bars move within the current page. Prints and saves the
//! pages through dialogs that tests can replace.
class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percentage };
    //! Space around the page, in pixels.
    static constexpr int Gap = 30;

    explicit PageViewer(QWidget *parent = nullptr);

    void setDocument(report::Document document);
    const report::Document &document() const { return m_document; }

    //! The page shown, from 1; 0 without pages.
    int currentPage() const { return m_page; }
    int pageCount() const { return m_document.pageCount(); }
    //! Shows a page from its top; numbers beyond the pages show the first or last.
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);
    int zoomPercentage() const { return m_percentage; }
    //! Zooms to a percentage of the paper's real size.
    void setZoomPercentage(int percentage);
    //! Screen pixels per millimetre of paper at the current zoom.
    qreal scale() const;

    QString status() const { return m_status; }

    //! Asks for the printer in the print dialog and prints the pages chosen.
    void print();
    //! The same for a document printed without a preview.
    static void print(const report::Document &document, QWidget *parent);
    //! Asks for a file name and writes the pages to it as PDF.
    void saveAsPdf();

    //! Shows the print dialog for the printer; false when the user cancels.
    using PrintDialog = std::function<bool(QPrinter &printer, int pageCount, QWidget *parent)>;
    //! Asks for the PDF file to write; an empty text when the user cancels.
    using PdfFileDialog = std::function<QString(const QString &suggestedName, QWidget *parent)>;
    //! Replace the dialogs (an empty function restores Qt's); return the previous ones.
    static PrintDialog setPrintDialog(PrintDialog dialog);
    static PdfFileDialog setPdfFileDialog(PdfFileDialog dialog);

Q_SIGNALS:
    void pageChanged();
    void statusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    void setStatus(const QString &status);

    report::Document m_document;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percentage = 100;
    QString m_status;
};

//! The preview window: the pages of one report with navigation, a page
//! number box that also scrolls and turns pages from the keyboard, a zoom
//! list, printing and closing.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    //! Shows the report's pages modally; returns when the user closes the window.
    void Execute(report::Report &Report);

    QToolBar *ToolBar1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QFrame *Panel2;
    QLabel *Label2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    TNumEdit *NumEdit1;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    QFrame *Panel3;
    QLabel *Label3;
    QComboBox *AdrockComboBox1;
    PageViewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *SalvaPDF1;
    QAction *N1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *N3;
    QAction *Sair1;

    //! True once the report's pages were generated during this showing.
    bool Executed = false;

    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    //! Returns true when the key was handled here and must not reach the box.
    bool NumEdit1KeyDown(QKeyEvent *event);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void Imprime1Click();
    void SalvaPDF1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QFrame *makeGroup(const QString &name, QLabel *&title);

    report::Report *m_report = nullptr;
};
