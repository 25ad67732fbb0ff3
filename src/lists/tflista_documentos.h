#pragma once

#include "shell/tmform.h"

#include <QList>
#include <QPair>

#include <memory>

class DelegadoResaltado;
class ListaDocumentos;
class ModeloListaDocumentos;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class Sesion;
struct ContextoCaptura;
struct DocumentoCaptura;

// The window shared by the document lists: tool bar (Nuevo, Abrir, the
// period, Estatus, Actualizar), the grid with the search painted in it, the
// search panel, and the capture window opened modally over it. The lists
// say what "Nuevo" and "Abrir" do.
class TfLista_documentos : public TMForm {
    Q_OBJECT

public:
    ~TfLista_documentos() override;

    ListaDocumentos& lista() { return *m_lista; }

    QAction* bNuevo = nullptr;
    QAction* bAbrir = nullptr;
    QAction* bPeriodo = nullptr;
    QLineEdit* vPeriodo = nullptr;
    QToolButton* bEstatus = nullptr;
    QAction* bActualizar = nullptr;
    QTableView* cxGrid = nullptr;
    QRadioButton* rFolio = nullptr;
    QRadioButton* rCliente = nullptr;
    QRadioButton* rReferencia = nullptr;
    QLineEdit* vBusca = nullptr;
    QLabel* pCargando = nullptr;

    // Reloads the rows (errors shown); the focus stays on the same row number.
    void SetDate();

    // The key that opens in capture the document a journal kept ("diario:"
    // + its file): the opener hands it to the list through DoIt, which
    // returns when that capture window closes.
    static QString claveDiario(const QString& archivo);
    void DoIt(const QString& Clave) override;

protected:
    using Estatus = QPair<QString, char>; // menu item and its letter
    TfLista_documentos(Sesion& sesion, std::unique_ptr<ListaDocumentos> lista, const QString& titulo,
                       const QList<Estatus>& estatus, QWidget* parent);

    virtual void bNuevoClick() = 0;
    virtual void bAbrirClick() = 0;
    // A document a journal kept, opened in capture as it was left.
    virtual void recupera(const DocumentoCaptura& documento) = 0;

    // "Nuevo" once its right is checked: the customer-key prefix, the
    // user's register, cashier and branch, and the opening context. False,
    // with its message shown, when something is missing.
    bool preparaNuevo(ContextoCaptura& contexto, const QString& sinConfigurar);
    // Shows the capture window modally, browsing this list; reloads after.
    void abreCaptura(const ContextoCaptura& contexto, const QString& titulo);

    Sesion& m_sesion;

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaBarra(const QList<Estatus>& estatus);
    void creaGrid();
    QWidget* creaPanelBusqueda();
    void abre();
    void bPeriodoClick();
    void estatusElegido(QAction* accion);
    void campoBusqueda(int campo);
    void vBuscaChange();
    void muestraPeriodo();
    void muestraFilaActual();
    bool teclaRejilla(QKeyEvent* tecla);
    bool teclaBusqueda(QKeyEvent* tecla);
    int filasPorPagina() const;

    std::unique_ptr<ListaDocumentos> m_lista;
    ModeloListaDocumentos* m_modelo = nullptr;
    DelegadoResaltado* m_delegado = nullptr;
    QActionGroup* m_estatus = nullptr;
    bool m_mostrada = false;
};
