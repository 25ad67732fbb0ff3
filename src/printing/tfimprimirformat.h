#pragma once

#include "printing/seleccion_forma.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class Sesion;
namespace db {
class Transaction;
}

// "Imprimir": the choice of a report format and a printer for the document
// the caller handed over; prints it, previews it, or, in e-mail mode, hands
// the chosen format to the caller's delivery. The format's data views run on
// the given transaction, where the caller put the document.
class TfImprimirFormat : public QDialog {
    Q_OBJECT

public:
    TfImprimirFormat(Sesion& sesion, db::Transaction& transaccion, int folderId, QWidget* parent = nullptr);
    ~TfImprimirFormat() override;

    // The caller's inputs (see SeleccionForma); bNom says whether the wanted
    // format was found.
    QString& Sistema;
    QString& Ventana;
    QString& Documento;
    int& ID;
    int& FolderID;
    QString& CorreoCli;
    const bool& bNom;

    // The "Imprimir" button: remembers the format, prints it to the chosen
    // printer without a dialog and closes with OK. Quick printing calls it on
    // the window never shown. False when nothing was printed (the format was
    // deleted). Throws ErrorReporte or std::runtime_error on failure.
    bool Imprimir();
    // E-mail mode: only the format tab and "Enviar".
    void modoCorreo();
    // Sends (e-mail mode): the window closes with OK when it returns true.
    std::function<bool()> alEnviar;
    // Renders the chosen format to a PDF file; throws on failure (also when
    // the format was deleted, after its notice).
    void GeneraPdf(const QString& ruta);

    // Where "Imprimir" prints: the chosen printer with its properties, or a
    // file when the caller gives one.
    QPrinter& impresora() { return m_impresora; }

    // For the state text of the printer in the details.
    static QString TextoEstado(QPrinter::PrinterState estado);

    QTabWidget* pcFormas = nullptr;
    QComboBox* cbImpresora = nullptr;
    QLabel* lEstado = nullptr;
    QLabel* lTipo = nullptr;
    QLabel* lUbicacion = nullptr;
    QLabel* lComentario = nullptr;
    QPushButton* bPropiedades = nullptr;
    QLineEdit* vForma = nullptr;
    QLabel* lSeleccione = nullptr;
    QListWidget* lbFormas = nullptr;
    QPushButton* bImprimir = nullptr;
    QPushButton* bVista = nullptr;
    QPushButton* bEnviar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* creaImpresora();
    QWidget* creaForma();
    void ImpresoraCambio(int indice);
    void bPropiedadesClick();
    void FormaCambio();
    void bImprimirClick();
    void bVistaClick();
    void bEnviarClick();
    // The format field's text, remembered, and the template of the current row.
    std::optional<QByteArray> preparaSalida();
    // The pages to the printer, without a dialog; throws when they cannot go.
    void imprime(const DocumentoReporte& documento);

    db::Transaction& m_transaccion;
    SeleccionForma m_seleccion;
    QPrinter m_impresora;
    QWidget* m_tabImpresora = nullptr;
    bool m_formaElegida = false;
};
