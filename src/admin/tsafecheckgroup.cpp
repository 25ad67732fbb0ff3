/*
 * Places a variable number of check boxes by hand inside a group box, column after column, and
 * reports each click with the box's index. setItems reuses, adds or deletes boxes to match the new
 * list. Each change of items, column count, size, font or layout direction reruns acomoda, which
 * recomputes every box's geometry from the current width and height.
 */
#include "admin/tsafecheckgroup.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

TSafeCheckGroup::TSafeCheckGroup(QWidget* parent)
    : QGroupBox(parent)
{
}

void TSafeCheckGroup::setColumns(int columnas)
{
    // Clamping keeps the count between 1 and 16, so 0 becomes 1 and 20 becomes 16, and acomoda
    // never divides by zero.
    m_columnas = std::clamp(columnas, 1, 16);
    acomoda();
}

void TSafeCheckGroup::setItems(const QStringList& items)
{
    m_items = items;
    m_itemIndex = -1;
    // Boxes are removed only from the end, so the index each surviving box captured when it was
    // created stays correct.
    while (m_botones.size() > items.size())
        delete m_botones.takeLast();
    while (m_botones.size() < items.size()) {
        auto* boton = new QCheckBox(this);
        QFont normal = font(); // a bold caption only
        normal.setBold(false);
        boton->setFont(normal);
        const int indice = int(m_botones.size());
        // Only a user click emits clicked, so setChecked in setItems and setMarcado never reaches
        // OnButtonClick.
        connect(boton, &QCheckBox::clicked, this, [this, indice](bool marcado) {
            m_itemIndex = indice;
            Q_EMIT OnButtonClick(indice, marcado);
        });
        boton->show();
        m_botones.append(boton);
    }
    for (int i = 0; i < items.size(); ++i) {
        m_botones[i]->setText(items[i]);
        m_botones[i]->setChecked(false);
    }
    acomoda();
}

bool TSafeCheckGroup::marcado(int indice) const
{
    // An index outside the boxes gives a null box from QList::value, so the answer is false, and
    // setMarcado does nothing.
    const QCheckBox* b = boton(indice);
    return b && b->isChecked();
}

void TSafeCheckGroup::setMarcado(int indice, bool marcado)
{
    if (QCheckBox* b = boton(indice))
        b->setChecked(marcado);
}

void TSafeCheckGroup::resizeEvent(QResizeEvent* evento)
{
    QGroupBox::resizeEvent(evento);
    acomoda();
}

void TSafeCheckGroup::changeEvent(QEvent* evento)
{
    QGroupBox::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::LayoutDirectionChange)
        acomoda();
}

void TSafeCheckGroup::acomoda()
{
    const int n = int(m_botones.size());
    if (n == 0)
        return;
    const int alturaTexto = QFontMetrics(font()).height();
    // Items fill a column before moving on: 7 items in 3 columns give 3 rows, so item 4 sits in
    // column 1, row 1. A width of 310 gives columns 100 wide. The pixels left over after dividing
    // the usable height by the rows are split above the first row, and right to left mirrors each
    // column's x position.
    const int filas = (n + m_columnas - 1) / m_columnas;
    const int anchoColumna = std::max(0, (width() - 10) / m_columnas);
    const int alturaUtil = std::max(0, height() - alturaTexto - 5);
    const int alturaFila = alturaUtil / filas;
    const int primera = alturaTexto + 1 + (alturaUtil - alturaFila * filas) / 2;
    const bool derechaAIzquierda = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < n; ++i) {
        const int columna = i / filas;
        const int fila = i % filas;
        int izquierda = 5 + columna * anchoColumna;
        if (derechaAIzquierda)
            izquierda = width() - izquierda - anchoColumna;
        m_botones[i]->setGeometry(izquierda, primera + fila * alturaFila, anchoColumna, alturaFila);
    }
}
