#pragma once

#include "catalogs/lista_politicas.h"
#include "shell/tmform.h"

class DelegadoResaltado;
class ModeloTablaMemoria;
class QAction;
class QLineEdit;
class QTableView;
class Sesion;

// "Precios en cascada" (module 20): the list of cascading price policies
// with the search on the name; "Nuevo" and "Abrir" open the editor.
class TfPrecios : public TMForm {
    Q_OBJECT

public:
    explicit TfPrecios(Sesion& sesion, QWidget* parent = nullptr);

    ListaPoliticas& lista() { return m_lista; }

    QAction* bNuevo = nullptr;
    QAction* bAbrir = nullptr;
    QTableView* gPrecios = nullptr;
    QLineEdit* vBusca = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void bNuevoClick();
    void bAbrirClick();
    void vBuscaChange(const QString& texto);
    void muestraFilaActual();
    int filasPorPagina() const;

    Sesion& m_sesion;
    ListaPoliticas m_lista;
    ModeloTablaMemoria* m_modelo = nullptr;
    DelegadoResaltado* m_delegado = nullptr;
    bool m_cargada = false;
};
