#pragma once

#include "lists/busqueda_documento.h"

#include <QDate>
#include <QDialog>

#include <memory>
#include <vector>

class DelegadoResaltado;
class ModeloCotizaciones;
class ModeloLineasCotizacion;
class PanelFechas;
class QAction;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Sesion;

// The document whose lines the capture window imports: a kind of ERP
// document or a quote, a range of dates and words of its folio, name or
// observations; the lines of the focused document are shown underneath and
// are the ones handed over.
class TfBuscaDocumento : public QDialog {
    Q_OBJECT

public:
    // Throws db::Error when the settings cannot be read.
    explicit TfBuscaDocumento(Sesion& sesion, QWidget* parent = nullptr, const QDate& hoy = QDate::currentDate());
    ~TfBuscaDocumento() override;

    // Shows the dialog modally: the lines of the chosen document, none when
    // cancelled. Throws db::Error when the settings cannot be read.
    static std::vector<std::pair<int, double>> elige(Sesion& sesion, QWidget* parent,
                                                                 const QDate& hoy = QDate::currentDate());

    BusquedaDocumento& busqueda() { return *m_busqueda; }

    QComboBox* vDocumento = nullptr;
    QTableView* cxDocumentos = nullptr;
    QTableView* cxLineas = nullptr;
    QLineEdit* vBusca = nullptr;
    QRadioButton* rFolio = nullptr;
    QRadioButton* rCliente = nullptr;
    QRadioButton* rObservaciones = nullptr;
    PanelFechas* pFechas = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaRejillas();
    QWidget* creaPanelBusqueda();
    void vDocumentoChange(int tipo);
    void carga();
    void campoBusqueda(int campo);
    void vBuscaChange();
    void enfoca(int fila);
    void muestraActual();
    void bAceptarClick();
    bool teclaBusqueda(QKeyEvent* tecla);

    std::unique_ptr<BusquedaDocumento> m_busqueda;
    ModeloCotizaciones* m_modelo = nullptr;
    ModeloLineasCotizacion* m_modeloLineas = nullptr;
    DelegadoResaltado* m_delegado = nullptr;
    const QDate m_hoy;
    bool m_mostrado = false;
};
