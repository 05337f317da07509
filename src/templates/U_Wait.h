#pragma once
// TF_Wait: the translucent "Aguarde..." overlay a window shows over itself
// while a long server operation runs. F_Wait is the shared instance; WaitGuard
// creates it for the outermost of nested operations and frees it at the end.

#include <QWidget>

class QLabel;

class TF_Wait : public QWidget {
    Q_OBJECT
public:
    explicit TF_Wait(QWidget *parent = nullptr);

    QLabel *Label1;
    //! A line under Label1 telling how far a long operation got; empty until set.
    QLabel *lblProgresso;

    void FormShow();
    //! Shows a progress text under "Aguarde..." and repaints at once.
    void setProgress(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};

//! The shared wait window while an operation covers the screen, else null.
inline TF_Wait *F_Wait = nullptr;

//! Covers a window with F_Wait for the guard's lifetime: same left edge and
//! width, top 20 pixels lower, height 20 pixels less. When F_Wait is already
//! showing, the guard leaves it to the operation that created it.
class WaitGuard {
public:
    explicit WaitGuard(QWidget *covered);
    ~WaitGuard();
    WaitGuard(const WaitGuard &) = delete;
    WaitGuard &operator=(const WaitGuard &) = delete;

private:
    bool m_created = false;
};
