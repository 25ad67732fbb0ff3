/*
 * Supplies the tier grid's cell editors according to the model's column. Names and price lists get
 * drop-downs filled from the policy catalogs, units get a non-negative integer field, and other
 * columns get plain text. Editors are filled from the cell's edit value and written back through
 * setData. Whether the model refused the last value is read back from the model for the
 * confirmable base class.
 */
#include "catalogs/delegado_niveles.h"

#include "catalogs/edicion_politica.h"
#include "catalogs/modelo_niveles.h"
#include "comun/ejecuta_con_aviso.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>

#include <limits>

namespace {

QComboBox* lista(QWidget* parent, const QList<ElementoCatalogo>& elementos)
{
    auto* combo = new QComboBox(parent);
    // Id 0 backs the blank first choice, so choosing it stores 0.
    combo->addItem(QString(), 0);
    for (const ElementoCatalogo& e : elementos)
        combo->addItem(e.nombre, e.id);
    combo->setMaxVisibleItems(20);
    return combo;
}

} // namespace

DelegadoNiveles::DelegadoNiveles(ModeloNiveles& modelo, QObject* parent)
    : DelegadoConfirmable(parent)
    , m_modelo(modelo)
{
}

QWidget* DelegadoNiveles::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CatalogosPolitica& catalogos = m_modelo.edicion().catalogos();
    switch (m_modelo.columna(index.column())) {
    case ColumnaNivel::Nombre:
        return lista(parent, catalogos.objetivos(m_modelo.pestana()));
    case ColumnaNivel::Precio:
        return lista(parent, catalogos.precios());
    case ColumnaNivel::Unidades: {
        auto* unidades = new QLineEdit(parent);
        unidades->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), unidades));
        unidades->setAlignment(Qt::AlignRight);
        return unidades;
    }
    case ColumnaNivel::Clave:
        break;
    }
    return new QLineEdit(parent);
}

void DelegadoNiveles::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findData gives -1 for an id that is not in the list; qMax then shows the blank first
        // entry instead.
        combo->setCurrentIndex(qMax(0, combo->findData(index.data(Qt::EditRole).toInt())));
        return;
    }
    if (auto* texto = qobject_cast<QLineEdit*>(editor))
        texto->setText(index.data(Qt::EditRole).toString());
}

void DelegadoNiveles::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Runs inside Qt's event handling: a failed key look-up is shown here.
    EjecutaConAviso([&] {
        // A drop-down stores the chosen id, not the name shown; a text editor stores the typed
        // text.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentData());
        else if (auto* texto = qobject_cast<QLineEdit*>(editor))
            model->setData(index, texto->text());
    });
}

bool DelegadoNiveles::rechazada() const
{
    return m_modelo.ultimaRechazada();
}
