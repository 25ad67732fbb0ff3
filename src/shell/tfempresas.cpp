/*
 * Builds and runs the company picker. Elige makes a modal dialog and, on Aceptar, returns the
 * current item's text, empty otherwise. showEvent sets the preselection and enables Aceptar only
 * when there is a company. A double click presses Aceptar, while Enter only moves the focus to it.
 */
#include "shell/tfempresas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfEmpresas::TfEmpresas(const QStringList& empresas, const QString& Empresa, QWidget* parent)
    : QDialog(parent)
    , Empresa(Empresa)
{
    setWindowTitle(QStringLiteral("Seleccione una empresa"));
    vEmpresas = new QListWidget(this);
    // Sorting is on before the items are added, so the list is in ascending order whatever order
    // the caller gives.
    vEmpresas->setSortingEnabled(true);
    vEmpresas->addItems(empresas);
    auto* etiqueta = new QLabel(QStringLiteral("&Seleccione la empresa con la que desea trabajar:"), this);
    etiqueta->setBuddy(vEmpresas);
    bOk = new QPushButton(QStringLiteral("&Aceptar"), this);
    bCancel = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(bOk);
    botones->addWidget(bCancel);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(etiqueta);
    columna->addWidget(vEmpresas, 1);
    columna->addLayout(botones);
    resize(360, 300);

    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Goes through the button's state, so a double click accepts only when Aceptar itself could be
    // pressed.
    connect(vEmpresas, &QListWidget::itemDoubleClicked, this, [this] {
        if (bOk->isEnabled())
            bOk->click();
    });
    vEmpresas->installEventFilter(this);
}

QString TfEmpresas::Elige(const QStringList& empresas, const QString& Empresa, QWidget* parent)
{
    TfEmpresas dialogo(empresas, Empresa, parent);
    // The text is read while the dialog still exists; a cancelled dialog gives an empty string, as
    // does an accepted one with no current item.
    return dialogo.exec() == QDialog::Accepted ? dialogo.elegida() : QString();
}

QString TfEmpresas::elegida() const
{
    const QListWidgetItem* actual = vEmpresas->currentItem();
    return actual ? actual->text() : QString();
}

void TfEmpresas::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    vEmpresas->setFocus();
    // With no companies Aceptar stays disabled, so the dialog cannot be accepted empty.
    bOk->setEnabled(vEmpresas->count() > 0);
    const QList<QListWidgetItem*> encontradas = vEmpresas->findItems(Empresa, Qt::MatchExactly);
    // The remembered company is matched exactly, case included; when it is empty or not listed,
    // the first row is selected unless a current item already exists from an earlier show.
    if (!Empresa.isEmpty() && !encontradas.isEmpty())
        vEmpresas->setCurrentItem(encontradas.first());
    else if (!vEmpresas->currentItem() && vEmpresas->count() > 0)
        vEmpresas->setCurrentRow(0);
}

bool TfEmpresas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vEmpresas && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter moves to Aceptar instead of accepting, so the choice is confirmed on the button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            bOk->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
