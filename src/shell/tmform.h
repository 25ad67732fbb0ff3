#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QMenuBar;

// Base of the module windows hosted by the main window. Buttons and date
// pickers carry their Tag in the dynamic property "Tag".
class TMForm : public QWidget {
    Q_OBJECT

public:
    explicit TMForm(QWidget* parent = nullptr);
    ~TMForm() override;

    bool Editing = false;
    bool AllowResize = true;
    int MinHeight = 0;
    bool AllowF10 = true;
    QString FmtVar;
    QString ClavePers;
    bool CloseAllowed = false;
    quint32 Acceso = 0;                    // the module's permission mask, set by the opener
    QAbstractButton* ToolButton = nullptr;
    QMenuBar* MainMenu = nullptr;          // owned by the window
    QString CustomTitle;                   // title suffix given by the opener
    QStringList Filtro;
    int FiltroIndex = -1;
    int Tag = 0;                           // module number; -1: never embedded

    // The opener hands the window a key through DoIt.
    virtual void DoIt(const QString& Clave);
    virtual void DoFiltroChange(QObject* Sender);

    // Keys of the main window, previewed before the focused control gets
    // them. True when the key was used and goes no further.
    virtual bool FormKeyDown(QKeyEvent* evento);
    virtual bool FormKeyPress(QKeyEvent* evento);
    // F5 to F12 press the enabled button whose Tag is minus the key number.
    virtual bool FormKeyUp(QKeyEvent* evento);

    // Replaces any close handler; runs when the window has agreed to close.
    std::function<void(TMForm*)> OnClose;

protected:
    // False keeps the window open.
    virtual bool FormCloseQuery();

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void InicializaFechas();
    void AjustaAPantalla();

    bool m_mostrada = false;
};
