#pragma once

#include "shell/tmform.h"

#include <QPointer>

#include <memory>

class DelegadoResaltado;
class ListaArticulos;
class ModeloTablaMemoria;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Sesion;
class Tfov_detalle;

// "Artículos": the whole catalog with keys, line, location and the prices
// of the shown lists, searched by words. Inside the main window it only
// browses; over a capture window (its Forma) Enter and a double click add
// the focused article to that window, and the list stays open.
class Tfov_lista : public TMForm {
    Q_OBJECT

public:
    explicit Tfov_lista(Sesion& sesion, QWidget* parent = nullptr);
    // Over a capture window: its warehouse and price lists, and where
    // articles go. Set before the first show.
    Tfov_lista(Sesion& sesion, Tfov_detalle* forma);
    ~Tfov_lista() override;
    // Shows the list of that capture window, made the first time.
    static Tfov_lista* abreSobre(Sesion& sesion, Tfov_detalle& forma);

    ListaArticulos& lista() { return *m_lista; }

    QTableView* cxGrid = nullptr;
    QRadioButton* rClave = nullptr;
    QRadioButton* rLinea = nullptr;
    QRadioButton* rNombre = nullptr;
    QRadioButton* rTodo = nullptr;
    QLineEdit* vBusca = nullptr;
    QPushButton* bActualizar = nullptr;
    QPushButton* bIrDoc = nullptr;
    QWidget* pCargando = nullptr;

    // Reads every article again (Actuali&zar).
    void Carga();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaGrid();
    QWidget* creaPanel();
    void creaColumnas();
    void eleccion();
    void vBuscaChange();
    void muestraFilaActual();
    void agrega();
    void IrAlDocumento();
    bool teclaRejilla(QKeyEvent* tecla);
    bool teclaBusqueda(QKeyEvent* tecla);

    Sesion& m_sesion;
    QPointer<Tfov_detalle> m_forma;
    std::unique_ptr<ListaArticulos> m_lista;
    ModeloTablaMemoria* m_modelo = nullptr;
    DelegadoResaltado* m_delegado = nullptr;
    QLabel* lCuenta = nullptr;
    bool m_primera = true;
};
