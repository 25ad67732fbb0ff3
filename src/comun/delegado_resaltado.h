#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// Draws the cells of the list windows: the background, the text centred in
// the row at a small fixed margin from the side, and, in the searched
// column, each search word painted pale yellow over its place in the text
// (PosicionesResaltado), also where the text has the word with accents.
class DelegadoResaltado : public QStyledItemDelegate {
    Q_OBJECT

public:
    static const QColor kColorResaltado;

    explicit DelegadoResaltado(QObject* parent = nullptr);

    void setPalabras(const QStringList& palabras) { m_palabras = palabras; }
    void setColumna(int columna) { m_columna = columna; } // -1: none

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The column whose words are painted in the row of index.
    virtual int columnaResaltada(const QModelIndex& index) const;

private:
    QStringList m_palabras;
    int m_columna = -1;

    // Text offset from the cell's left, or right for right-aligned cells.
    static constexpr int kMargenIzquierdo = 2;
    static constexpr int kMargenDerecho = 4;
};
