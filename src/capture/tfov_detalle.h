#pragma once

#include "capture/columna_detalle.h"
#include "shell/tmform.h"

#include <memory>

class Captura;
class DiarioCaptura;
class DelegadoDetalle;
class ModeloDetalle;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QTableView;
class QToolBar;
class QToolButton;
class Sesion;
struct ColoresCaptura;
struct ContextoCaptura;

// "Órdenes de venta": the window in which one order or quote is captured.
// It shows the capture model (header, lines, totals) and forwards the
// user's keys and clicks to it; the keys of the window are seen before the
// focused control gets them.
class Tfov_detalle : public TMForm {
    Q_OBJECT

public:
    Tfov_detalle(Sesion& sesion, const ContextoCaptura& contexto, QWidget* parent = nullptr);
    ~Tfov_detalle() override;

    Captura& captura() { return *m_captura; }
    ModeloDetalle& modelo() { return *m_modelo; }

    // Tool bar, in order.
    QAction* bSave = nullptr;
    QAction* bSaveNew = nullptr;
    QAction* bSaveDoc = nullptr;
    QAction* bCotizar = nullptr;
    QAction* bBuscarDocumento = nullptr;
    QAction* bNuevo = nullptr;
    QAction* bPrint = nullptr;
    QAction* bMail = nullptr;
    QAction* bEdit = nullptr;
    QAction* bUp = nullptr;
    QAction* bDown = nullptr;
    QAction* bVend = nullptr;
    QAction* dxBarButton1 = nullptr; // "Existencias"
    QAction* bLista = nullptr;

    // Header.
    QLineEdit* vFolio = nullptr;
    QLineEdit* vFecha = nullptr;
    QLineEdit* vCliente = nullptr;
    QAction* bCliente = nullptr; // the button of vCliente
    QToolButton* bEditCte = nullptr;
    QLineEdit* vRFC = nullptr;
    QComboBox* vPlazo = nullptr;
    QLineEdit* vObs = nullptr;
    QLabel* lbVend = nullptr;
    QLabel* vCajero = nullptr;
    QLabel* vCaja = nullptr;
    QLabel* vAlmacen = nullptr;

    QTableView* cxGridDB = nullptr;

    // The customer menu, under bEditCte and in the grid's pop-up menu.
    QMenu* pmClientes = nullptr;
    QAction* aModificaCliente = nullptr;
    QAction* aAgregaCliente = nullptr;
    QAction* aNotas = nullptr;
    QAction* aColores = nullptr; // the grid's pop-up menu only

    // Foot.
    QLabel* vTotal = nullptr;
    QLabel* vPartidas = nullptr;
    QLabel* lExiste = nullptr;
    QLabel* lprecio = nullptr;

protected:
    bool FormCloseQuery() override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QToolBar* creaBarra();
    QWidget* creaEncabezado();
    QWidget* creaPie();
    void creaGrid();
    void creaMenus();
    void habilitaBotones();
    void aplicaColores(const ColoresCaptura& colores);

    void aplicaModo(bool edicion);
    void muestraEncabezado();
    void muestraTotales();
    void muestraLinea();
    void enfoca(const FocoCaptura& foco);
    void irACelda(int fila, ColumnaDetalle columna);
    void rejillaMovida(const QModelIndex& actual);
    int filaActual() const;

    bool teclaVentana(QWidget* receptor, const QKeyEvent* tecla);
    bool teclaRejilla(QWidget* receptor, const QKeyEvent* tecla);
    void GridEnter(const QModelIndex& celda, bool tecleado);
    void ultimaFilaEnBlanco();
    void vObsEnter();
    void vObsArriba();

    bool guarda(bool nuevoDespues);
    void bSaveClick();
    void bSaveNewClick();
    void bSaveDocClick();
    void bCotizarClick();
    bool confirmaCelda();
    void navega(int desplazamiento);
    void EligeVendedor();
    void bEditCteClick();
    void AgregaCliente();
    void ModificaCliente();
    void Colores();
    void bNuevoClick();
    void bEditClick();
    void BuscaCliente();
    void cargaClientes();
    void vPlazoClick(int elemento);
    void EligePrecio();
    void Existencias();
    void Notas();
    void AplicaOfertas();
    void bPrintClick();
    void muestraImpresion(int folderId, bool rapida);
    void bMailClick();
    bool muestraCorreo(int folderId, const QString& correoCliente);

    void saludoDisplay();
    void totalDisplay();
    void articuloDisplay(int fila);

    Sesion& m_sesion;
    std::unique_ptr<Captura> m_captura;
    // After the capture: it is destroyed first, with the window.
    std::unique_ptr<DiarioCaptura> m_diario;
    ModeloDetalle* m_modelo = nullptr;
    DelegadoDetalle* m_delegado = nullptr;
    bool m_siguiendoRejilla = false; // the model's cursor follows the grid's
};
