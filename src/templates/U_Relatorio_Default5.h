#pragma once
// U_Relatorio_Default5: TF_Relatorio_Default5, the banded report template of
// the module: A4 with 10 mm margins, a page header with the current company's
// logo and a title, and a page footer with the system's name, the issue date
// and time and the page number. The logo is read from the database once per
// report, when it first prints.

#include "Report.h"

class QWidget;
class TF_Preview;

class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5 &) = delete;
    TF_Relatorio_Default5 &operator=(const TF_Relatorio_Default5 &) = delete;

    //! The report itself; positions are in report pixels (96 per inch).
    report::Report &QuickRep() { return m_report; }

    // The template's elements, found by name.
    report::Element &QRImage1() { return element("QRImage1"); }
    report::Element &QRLabel1() { return element("QRLabel1"); }
    report::Element &QRShape2() { return element("QRShape2"); }
    report::Element &QRLabel4() { return element("QRLabel4"); }
    report::Element &QRLabel5() { return element("QRLabel5"); }
    report::Element &QRSysData1() { return element("QRSysData1"); }
    report::Element &QRLabel6() { return element("QRLabel6"); }
    report::Element &QRSysData2() { return element("QRSysData2"); }
    report::Element &ShapeRodape() { return element("ShapeRodape"); }
    report::Band &QRBand2() { return m_report.band(report::Band::Kind::PageHeader); }
    report::Band &QRBand4() { return m_report.band(report::Band::Kind::PageFooter); }

    //! 0 until the logo was loaded.
    int QRImage1Tag = 0;

    //! Both load the company's logo into QRImage1 the first time; any
    //! failure leaves the image empty.
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    //! The pages, the print hooks run first.
    report::Document Render();
    //! Shows the report in the preview window, maximised and zoomed to fit
    //! the page, until the user closes it.
    void Preview(QWidget *parent);

protected:
    report::Element &element(const char *name);
    //! Called with the preview window before it shows, to add commands.
    virtual void PreviewCreated(TF_Preview &preview);

private:
    void loadLogo();

    report::Report m_report{report::Report::Unit::Pixel};
};
