#pragma once
// TF_Global_Form5: the base of the module's small windows, a fixed-size window
// with a white toolbar strip at the top. TF_Single_Form5: the template of the
// dialog-like windows; it adds the close button, Esc to close, and Enter to
// move to the next control. Derived windows place their controls in body().

#include <QDialog>

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QToolButton;

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    //! Sets the size of the client area (toolbar included).
    void setClientSize(int width, int height);

    //! The area below the toolbar, for the derived window's controls.
    QWidget *body() const { return m_body; }

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QWidget *Panel_Separator_1;
    QFrame *Bevel_Panel;

    //! A flat toolbar button with a bold navy caption under its picture.
    static QToolButton *makeToolButton(const QString &name, const QString &caption,
                                       const QIcon &icon, const QString &hint, QWidget *parent);

protected:
    bool m_fixedSize = true;

private:
    QWidget *m_body;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    //! Handlers a derived window may replace, calling these first. A derived
    //! window calls FormCreate() at the end of its constructor and
    //! FormDestroy() in its destructor; the show handler runs on every show.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    //! Sees every key typed into the window first; returns true to swallow it.
    virtual bool FormKeyPress(QKeyEvent *event);
    virtual void B_SairClick();
    virtual void Sair1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
