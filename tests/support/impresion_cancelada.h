#pragma once

// Saving a document prints it: for tests whose subject is not printing, every
// print window that opens while this lives is cancelled as it shows (and
// counted), as a user closing it would do.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>

class ImpresionCancelada : public QObject {
public:
    ImpresionCancelada() { qApp->installEventFilter(this); }
    ~ImpresionCancelada() override { qApp->removeEventFilter(this); }

    bool activa = true;
    int canceladas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (activa && evento->type() == QEvent::Show && objeto->inherits("TfImprimirFormat")) {
            ++canceladas;
            QMetaObject::invokeMethod(static_cast<QDialog*>(objeto), &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};
