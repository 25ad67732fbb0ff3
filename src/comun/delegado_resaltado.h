#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// Draws the cells of the list windows: the background, the text at a small
// fixed margin, and, in the searched column, each search word painted pale
// yellow over its place in the text (PosicionesResaltado).
class DelegadoResaltado : public QStyledItemDelegate {
    Q_OBJECT

public:
    static const QColor kColorResaltado;

    explicit DelegadoResaltado(QObject* parent = nullptr);

    void setPalabras(const QStringList& palabras) { m_palabras = palabras; }
    void setColumna(int columna) { m_columna = columna; } // -1: none
    // Text offset from the cell's left (or right, for right-aligned cells) and top.
    void setMargenes(int horizontal, int superior);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QStringList m_palabras;
    int m_columna = -1;
    int m_margenIzquierdo = 2;
    int m_margenDerecho = 4;
    int m_margenSuperior = 3;
};
