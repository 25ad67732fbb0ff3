#pragma once

#include "comun/modelo_tabla_memoria.h"

#include <QDate>
#include <QDialog>
#include <QSize>

#include <memory>

class BusquedaConLineas;
class DelegadoResaltado;
class ModeloCotizaciones;
class ModeloLineasCotizacion;
class PanelFechas;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;

// The window both search dialogs share: documents above, the lines of the
// focused one below, and under them the word search, the date selectors and
// "&Aceptar"/"&Cancelar". Loads on the first show; the search box keeps the
// focus and moves through the rows with the paging keys.
class DialogoBusqueda : public QDialog {
    Q_OBJECT

public:
    ~DialogoBusqueda() override;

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
    struct Forma {
        QString titulo;
        QString cliente;                              // caption of the name field's radio button
        QList<ModeloTablaMemoria::Columna> columnas;  // of the documents; none: the quotes grid's own
        QList<int> anchos;                            // of the documents' columns
        QSize tamano;
    };
    DialogoBusqueda(std::unique_ptr<BusquedaConLineas> busqueda, const Forma& forma, QWidget* parent,
                    const QDate& hoy);

    BusquedaConLineas& busquedaComun() const { return *m_busqueda; }
    // Loads the documents of the chosen range and focuses the search box.
    void carga();
    // After a load, before the focused row is shown.
    virtual void cargado() {}
    void muestraActual();

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ModeloCotizaciones* m_modelo = nullptr;
    ModeloLineasCotizacion* m_modeloLineas = nullptr;
    QGridLayout* m_campos = nullptr;  // row 0 is left for a dialog's own field
    QVBoxLayout* m_botones = nullptr; // a dialog's own buttons go at the bottom

private:
    void creaRejillas(const Forma& forma);
    QWidget* creaPanelBusqueda(const Forma& forma, const QDate& hoy);
    void campoBusqueda(int campo);
    void vBuscaChange();
    void enfoca(int fila);
    void bAceptarClick();
    bool teclaBusqueda(QKeyEvent* tecla);

    std::unique_ptr<BusquedaConLineas> m_busqueda;
    DelegadoResaltado* m_delegado = nullptr;
    bool m_mostrado = false;
};
