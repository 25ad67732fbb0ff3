#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Seleccione una empresa": the companies the user may open, sorted, with
// the last one used preselected.
class TfEmpresas : public QDialog {
    Q_OBJECT

public:
    TfEmpresas(const QStringList& empresas, const QString& Empresa, QWidget* parent = nullptr);

    // The chosen company, or empty when the user cancels.
    static QString Elige(const QStringList& empresas, const QString& Empresa, QWidget* parent);
    QString elegida() const;

    QListWidget* vEmpresas = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString Empresa;
};
