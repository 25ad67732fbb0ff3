#pragma once

#include <QDialog>

class DelegadoResaltado;
class ListaBusqueda;
class ModeloTablaMemoria;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableView;
class TablaMemoria;
namespace db {
class Attachment;
class Transaction;
} // namespace db

// The lookup list: pick one row of a table with quick search. The caller
// fills ColumnasLista first; the result is 1 when a row was accepted (it is
// then the current row of the table, and ResultadoClave / ResultadoNombre
// hold its first two fields) and 2 otherwise.
int ListaMemoria(TablaMemoria& tabla, const QString& titulo, int indice = -1);
// The same over a table of the company database; condicion (optional) is an
// SQL condition written by the program.
int ListaTabla(db::Attachment& base, db::Transaction& transaccion, const QString& tabla, const QString& titulo,
               const QString& condicion = QString(), int indice = -1);

// The window of the lookup list; ListaMemoria and ListaTabla show it.
class TFLista : public QDialog {
    Q_OBJECT

public:
    TFLista(ListaBusqueda& lista, const QString& titulo, int indice, QWidget* parent = nullptr);
    ~TFLista() override;

    static bool hayUnaVisible() { return s_visibles > 0; }

    QTableView* Lista = nullptr;
    QLineEdit* Busca = nullptr;
    QButtonGroup* Busqueda = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void BusquedaClick(int elemento);
    void BuscaChange(const QString& texto);
    void bAceptarClick();
    void ListaDblClick();
    void muestraFilaActual();
    void despuesDeBuscar();
    void cuentaVisible(bool visible);

    static int s_visibles;
    bool m_contada = false;

    ListaBusqueda& m_lista;
    ModeloTablaMemoria* m_modelo = nullptr;
    DelegadoResaltado* m_delegado = nullptr;
    bool m_actualizar = false; // false while the window sets itself up
};
