#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class PanelFondo;
class QLabel;
class QPushButton;
class QTimer;
class TMForm;

// The part of the main window under the ribbon: the caption strip (label
// Modulo and button bClose) over the panel pParent that hosts the module
// windows, one shown at a time. It also previews the keys of the main window
// for the current module window.
class AreaModulos : public QWidget {
    Q_OBJECT

public:
    explicit AreaModulos(QWidget* parent = nullptr);
    ~AreaModulos() override;

    QLabel* Modulo = nullptr;
    QPushButton* bClose = nullptr;
    PanelFondo* pParent = nullptr;
    QTimer* tForma = nullptr; // shows the next window once a closed one is gone

    TMForm* CurrentForm() const;

    // Makes F the current window.
    void AgregaForma(TMForm* F);
    // Takes F into pParent without border.
    void Hospeda(TMForm* F);
    void Maximiza(TMForm* F);
    // Shows a window opened before and makes it the current one.
    void Muestra(TMForm* F);
    // After F closed: choose the next window once F is gone.
    void ProgramaSiguiente(TMForm* F);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void bCloseClick();
    void tFormaTimer();

    QPointer<TMForm> m_currentForm;
    QList<QPointer<TMForm>> m_cerradas; // closed, about to be freed
};
