#include "comun/delegado_resaltado.h"

#include "comun/busqueda_palabras.h"

#include <QApplication>
#include <QPainter>

const QColor DelegadoResaltado::kColorResaltado(246, 253, 153);

DelegadoResaltado::DelegadoResaltado(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void DelegadoResaltado::setMargenes(int horizontal, int superior)
{
    m_margenIzquierdo = horizontal;
    m_margenDerecho = horizontal;
    m_margenSuperior = superior;
}

void DelegadoResaltado::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString texto = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* estilo = widget ? widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // background, selection, focus

    const bool seleccionada = opt.state & QStyle::State_Selected;
    const QPalette::ColorRole rolTexto = seleccionada ? QPalette::HighlightedText : QPalette::Text;
    const QFontMetrics metricas(opt.font);
    const int ancho = metricas.horizontalAdvance(texto);
    const bool derecha = opt.displayAlignment & Qt::AlignRight;
    const int x = derecha ? opt.rect.right() - m_margenDerecho - ancho : opt.rect.left() + m_margenIzquierdo;
    const int y = opt.rect.top() + m_margenSuperior;

    painter->save();
    painter->setClipRect(opt.rect);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Normal, rolTexto));
    const int alto = metricas.height();
    painter->drawText(QRect(x, y, ancho + 1, alto), Qt::AlignLeft | Qt::AlignTop, texto);

    if (index.column() == m_columna && !m_palabras.isEmpty()) {
        const QString mayusculas = texto.toUpper();
        painter->setPen(opt.palette.color(QPalette::Normal, QPalette::WindowText));
        for (const Resaltado& r : PosicionesResaltado(mayusculas, m_palabras)) {
            const QString palabra = texto.mid(r.posicion, r.longitud);
            const QRect caja(x + metricas.horizontalAdvance(texto.left(r.posicion)), y,
                             metricas.horizontalAdvance(palabra), alto);
            painter->fillRect(caja, kColorResaltado);
            painter->drawText(caja, Qt::AlignLeft | Qt::AlignTop, palabra);
        }
    }
    painter->restore();
}
