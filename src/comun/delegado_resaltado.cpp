/*
 * Paints a list cell in passes. The style draws the background, selection and focus with the text
 * removed. The text is then drawn by hand at a fixed margin so its pixel positions are known.
 * Finally each match from PosicionesResaltado gets a pale yellow box with its word redrawn on top.
 * setPalabras and setColumna feed the last pass, and a subclass can pick the column per row
 * through columnaResaltada.
 */
#include "comun/delegado_resaltado.h"

#include "comun/busqueda_palabras.h"

#include <QApplication>
#include <QPainter>

const QColor DelegadoResaltado::kColorResaltado(246, 253, 153);

DelegadoResaltado::DelegadoResaltado(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void DelegadoResaltado::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString texto = opt.text;
    // Clearing the text stops the style from drawing it, which keeps x under this code's control
    // for the highlight boxes.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* estilo = widget ? widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // background, selection, focus

    const bool seleccionada = opt.state & QStyle::State_Selected;
    const QPalette::ColorRole rolTexto = seleccionada ? QPalette::HighlightedText : QPalette::Text;
    const QFontMetrics metricas(opt.font);
    const int ancho = metricas.horizontalAdvance(texto);
    const bool derecha = opt.displayAlignment & Qt::AlignRight;
    // Example: a right-aligned cell whose right edge is 200 with text 50 wide gives x = 200 - 4 -
    // 50 = 146.
    const int x = derecha ? opt.rect.right() - kMargenDerecho - ancho : opt.rect.left() + kMargenIzquierdo;
    const int alto = metricas.height();
    // Centred vertically: a row 20 high with a font 14 high puts the text 3 pixels below the top.
    const int y = opt.rect.top() + (opt.rect.height() - alto) / 2;

    painter->save();
    painter->setClipRect(opt.rect);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Normal, rolTexto));
    // Clipping to opt.rect cuts long text at the cell's edge.
    painter->drawText(QRect(x, y, ancho + 1, alto), Qt::AlignLeft | Qt::AlignTop, texto);

    // Nothing is highlighted without words; with the default column of -1, no valid index's column
    // matches.
    if (!m_palabras.isEmpty() && index.column() == columnaResaltada(index)) {
        painter->setPen(opt.palette.color(QPalette::Normal, QPalette::WindowText));
        // Positions found in TextoBusqueda(texto) are used to cut texto itself, so both texts must
        // line up character for character.
        for (const Resaltado& r : PosicionesResaltado(TextoBusqueda(texto), m_palabras)) {
            const QString palabra = texto.mid(r.posicion, r.longitud);
            // Each box starts at x plus the width of the text before the match; the word is
            // redrawn in WindowText whether or not the row is selected.
            const QRect caja(x + metricas.horizontalAdvance(texto.left(r.posicion)), y,
                             metricas.horizontalAdvance(palabra), alto);
            painter->fillRect(caja, kColorResaltado);
            painter->drawText(caja, Qt::AlignLeft | Qt::AlignTop, palabra);
        }
    }
    painter->restore();
}

int DelegadoResaltado::columnaResaltada(const QModelIndex&) const
{
    return m_columna;
}
