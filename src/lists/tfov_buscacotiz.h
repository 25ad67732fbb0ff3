#pragma once

#include <QDate>
#include <QDialog>

#include <memory>
#include <optional>

class BusquedaCotizaciones;
class DelegadoResaltado;
class ModeloCotizaciones;
class ModeloLineasCotizacion;
class PanelFechas;
class QAction;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Sesion;

// "Seleccione una cotización": picks one of the system's quotes by a range
// of dates and words of its folio, customer or observations, showing the
// lines of the focused one; quotes can be deleted from here too.
class Tfov_BuscaCOTIZ : public QDialog {
    Q_OBJECT

public:
    // Throws db::Error when the settings cannot be read.
    explicit Tfov_BuscaCOTIZ(Sesion& sesion, QWidget* parent = nullptr, const QDate& hoy = QDate::currentDate());
    ~Tfov_BuscaCOTIZ() override;

    // Shows the dialog modally: the folio of the chosen quote, none when
    // cancelled. Throws db::Error when the settings cannot be read.
    static std::optional<int> elige(Sesion& sesion, QWidget* parent, const QDate& hoy = QDate::currentDate());

    BusquedaCotizaciones& busqueda() { return *m_busqueda; }
    // The quote of the current row.
    std::optional<int> FOLIO() const;

    QTableView* cxCotizaciones = nullptr;
    QTableView* cxLineas = nullptr;
    QLineEdit* vBusca = nullptr;
    QRadioButton* rFolio = nullptr;
    QRadioButton* rCliente = nullptr;
    QRadioButton* rObservaciones = nullptr;
    PanelFechas* pFechas = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;
    QPushButton* bEliminar = nullptr;
    QAction* mEliminar = nullptr; // the quotes grid's context menu

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaRejillas();
    QWidget* creaPanelBusqueda();
    void carga();
    void campoBusqueda(int campo);
    void vBuscaChange();
    void enfoca(int fila);
    void muestraActual();
    void bAceptarClick();
    void bEliminarClick();
    bool teclaBusqueda(QKeyEvent* tecla);

    std::unique_ptr<BusquedaCotizaciones> m_busqueda;
    ModeloCotizaciones* m_modelo = nullptr;
    ModeloLineasCotizacion* m_modeloLineas = nullptr;
    DelegadoResaltado* m_delegado = nullptr;
    const QDate m_hoy;
    bool m_mostrado = false;
};
