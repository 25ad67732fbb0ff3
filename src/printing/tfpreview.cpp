/*
 * Shows a report preview whose pages come from a worker thread. On the first show a timer
 * maximizes the window and calls inicia. inicia starts a QThread that runs the generator with the
 * shared atomic m_cancelado and stores the pages in m_documento or the reason in m_error. The
 * thread's finished signal is queued to termina on the dialog's thread, which joins and deletes
 * the thread, reports any error and shows the first page. muestra renders the current page at the
 * zoom in force and habilita sets the controls from that state. Cancel, Esc and the destructor set
 * the flag and wait for the worker.
 */
#include "printing/tfpreview.h"

#include "comun/mensaje.h"
#include "printing/dibujo_reporte.h"
#include "printing/error_reporte.h"

#include <QAction>
#include <QApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kZoomMinimo = 10;
constexpr int kZoomMaximo = 800;
// Example: a width of 210 gives about 793.7 pixels at 100 %.
constexpr double kPixelesPorMm = 96.0 / 25.4; // the page at 100 %

} // namespace

TfPreview::TfPreview(Generacion genera, Impresion imprime, QWidget* parent)
    : QDialog(parent)
    , m_genera(std::move(genera))
    , m_imprime(std::move(imprime))
{
    setWindowTitle(QStringLiteral("Vista previa"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 700);

    auto* barra = new QToolBar(this);
    const auto accion = [&](QStyle::StandardPixmap icono, const QString& texto) {
        return barra->addAction(style()->standardIcon(icono), texto);
    };
    bImprimir = accion(QStyle::SP_DialogSaveButton, QStringLiteral("Imprimir"));
    barra->addSeparator();
    bPaginaCompleta = accion(QStyle::SP_TitleBarNormalButton, QStringLiteral("Página completa"));
    bAnchoPagina = accion(QStyle::SP_TitleBarMaxButton, QStringLiteral("Ancho de página"));
    b100 = accion(QStyle::SP_FileDialogDetailedView, QStringLiteral("100 %"));
    barra->addSeparator();
    bPrimera = accion(QStyle::SP_MediaSkipBackward, QStringLiteral("Primera página"));
    bAnterior = accion(QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"));
    bSiguiente = accion(QStyle::SP_MediaSeekForward, QStringLiteral("Página siguiente"));
    bUltima = accion(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"));
    barra->addSeparator();
    barra->addWidget(new QLabel(QStringLiteral(" Zoom: "), barra));
    vZoom = new QLineEdit(barra);
    vZoom->setMaximumWidth(60);
    vZoom->setToolTip(QStringLiteral("Porcentaje de zoom (Enter para aplicarlo)"));
    barra->addWidget(vZoom);
    barra->addWidget(new QLabel(QStringLiteral(" Página: "), barra));
    vPagina = new QLineEdit(barra);
    vPagina->setMaximumWidth(50);
    // Any number up to 99999 is accepted here; irAPagina then limits it to the real page count.
    vPagina->setValidator(new QIntValidator(1, 99999, vPagina));
    vPagina->setToolTip(QStringLiteral("Página a mostrar (Enter para ir)"));
    barra->addWidget(vPagina);
    barra->addSeparator();
    bCancelar = accion(QStyle::SP_BrowserStop, QStringLiteral("Cancelar"));
    // Moving and fitting go by their icons (their names in the tips), so the
    // boxes fit in the bar; printing and cancelling say what they do.
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* a : {bImprimir, b100, bCancelar})
        if (auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_hoja = new QLabel;
    m_hoja->setAlignment(Qt::AlignCenter);
    m_area = new QScrollArea(this);
    m_area->setWidget(m_hoja);
    m_area->setWidgetResizable(true);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    sbEstado = new QStatusBar(this);
    sbEstado->setSizeGripEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(barra);
    columna->addWidget(m_area, 1);
    columna->addWidget(sbEstado);

    connect(bImprimir, &QAction::triggered, this, &TfPreview::bImprimirClick);
    connect(bPaginaCompleta, &QAction::triggered, this, [this] { fijaAjuste(Ajuste::PaginaCompleta); });
    connect(bAnchoPagina, &QAction::triggered, this, [this] { fijaAjuste(Ajuste::AnchoPagina); });
    connect(b100, &QAction::triggered, this, [this] { fijaZoom(100); });
    connect(bPrimera, &QAction::triggered, this, [this] { irAPagina(0); });
    connect(bAnterior, &QAction::triggered, this, [this] { irAPagina(m_pagina - 1); });
    connect(bSiguiente, &QAction::triggered, this, [this] { irAPagina(m_pagina + 1); });
    connect(bUltima, &QAction::triggered, this, [this] { irAPagina(paginas() - 1); });
    // Typing a zoom switches to the fixed Zoom mode, so resizing no longer refits the page.
    // Example: "150 %" gives 150. Text that is not a number gives 100. Values outside 10–800 are
    // clamped.
    connect(vZoom, &QLineEdit::returnPressed, this, [this] {
        bool numero = false;
        const int porcentaje = vZoom->text().remove(QLatin1Char('%')).trimmed().toInt(&numero);
        fijaZoom(numero ? porcentaje : 100);
    });
    // An empty box gives toInt 0, so the call gets -1 and irAPagina clamps it to the first page.
    connect(vPagina, &QLineEdit::returnPressed, this, [this] { irAPagina(vPagina->text().toInt() - 1); });
    // This only raises the flag. Generation stops when the generator notices it and throws.
    connect(bCancelar, &QAction::triggered, this, [this] { m_cancelado = true; });
    habilita();
}

TfPreview::~TfPreview()
{
    // Before the members go away, the worker is told to stop and joined, and termina deletes the
    // thread and restores the cursor.
    if (m_trabajo) {
        m_cancelado = true;
        m_trabajo->wait();
        termina();
    }
}

void TfPreview::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_activada)
        return;
    m_activada = true;
    // The 50 ms delay lets the dialog appear before it maximizes and starts. m_activada keeps a
    // later show from starting a second generation.
    QTimer::singleShot(50, this, [this] {
        showMaximized();
        inicia();
    });
}

void TfPreview::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // In the fit modes the zoom depends on the viewport, so it is recomputed on every resize.
    if (m_ajuste != Ajuste::Zoom)
        muestra();
}

void TfPreview::inicia()
{
    m_generando = true;
    m_cancelado = false;
    // termina restores this cursor, whichever way the generation ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sbEstado->showMessage(QStringLiteral("Generando el reporte..."));
    habilita();
    m_trabajo = QThread::create([this] {
        try {
            // The worker writes only m_documento or m_error. The dialog's thread reads the result
            // after termina has joined the thread.
            m_documento = m_genera(m_cancelado);
        } catch (const ReporteCancelado& e) {
            m_error = e.texto();
        } catch (const ErrorReporte& e) {
            m_error = e.texto();
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    });
    // Queued, so termina runs on the dialog's thread and not on the worker's.
    connect(m_trabajo, &QThread::finished, this, &TfPreview::termina, Qt::QueuedConnection);
    m_trabajo->start();
}

// Back on this thread once the worker ended; the pages or the reason there are none.
void TfPreview::termina()
{
    // reject and the destructor may run termina themselves. The queued call that comes later finds
    // no thread and returns.
    if (!m_trabajo)
        return;
    // In the reject and destructor paths this blocks until the generator returns after seeing the
    // flag.
    m_trabajo->wait();
    delete m_trabajo;
    m_trabajo = nullptr;
    m_generando = false;
    QApplication::restoreOverrideCursor();
    const bool cancelado = m_cancelado;
    // A cancellation shows no error box, but its reason still replaces the page counter in the
    // status bar below.
    if (!m_error.isEmpty() && !cancelado)
        Mensaje(m_error, kError, mb::Ok | mb::IconError);
    m_pagina = 0;
    muestra();
    if (!m_error.isEmpty())
        sbEstado->showMessage(m_error);
    Q_EMIT generacionTerminada();
}

void TfPreview::reject()
{
    if (m_trabajo) {
        m_cancelado = true;
        // termina runs before QDialog::reject, so the dialog closes only after the worker has
        // ended.
        termina();
    }
    QDialog::reject();
}

void TfPreview::irAPagina(int pagina)
{
    if (paginas() == 0)
        return;
    // Example: with 5 pages, irAPagina(7) shows page index 4 and irAPagina(-1) shows index 0.
    m_pagina = qBound(0, pagina, paginas() - 1);
    muestra();
}

void TfPreview::fijaZoom(int porcentaje)
{
    m_ajuste = Ajuste::Zoom;
    m_zoom = qBound(kZoomMinimo, porcentaje, kZoomMaximo);
    muestra();
}

void TfPreview::fijaAjuste(Ajuste ajuste)
{
    m_ajuste = ajuste;
    muestra();
}

// The current page at the zoom in force; the boxes and the status follow it.
void TfPreview::muestra()
{
    if (paginas() > 0 && m_ajuste != Ajuste::Zoom) {
        // Example: a viewport of 816×1016 leaves 800×1000. Paper of 210×297 is 793.7×1122.5
        // pixels, which gives a width factor of 1.008 and a height factor of 0.891. AnchoPagina
        // then shows 100 % and PaginaCompleta shows 89 %.
        const QSize vista = m_area->viewport()->size() - QSize(16, 16);
        const double ancho = m_documento.papel.width() * kPixelesPorMm;
        const double alto = m_documento.papel.height() * kPixelesPorMm;
        double factor = vista.width() / ancho;
        if (m_ajuste == Ajuste::PaginaCompleta)
            factor = qMin(factor, vista.height() / alto);
        m_zoom = qBound(kZoomMinimo, int(factor * 100), kZoomMaximo);
    }
    if (paginas() > 0) {
        // The zoom becomes the resolution of the page image. Example: 89 % gives qRound(85.44) =
        // 85 dots per inch.
        const int ppp = qRound(96.0 * m_zoom / 100.0);
        m_hoja->setPixmap(QPixmap::fromImage(DibujoReporte::imagenPagina(m_documento, m_pagina, ppp)));
        vPagina->setText(QString::number(m_pagina + 1));
        sbEstado->showMessage(QStringLiteral("Página %1 de %2").arg(m_pagina + 1).arg(paginas()));
    } else {
        m_hoja->clear();
        vPagina->clear();
    }
    vZoom->setText(QString::number(m_zoom) + QLatin1Char('%'));
    habilita();
}

void TfPreview::habilita()
{
    // Nothing that needs pages is enabled while generation runs or when it produced none. Cancel
    // is enabled only during generation.
    const bool listo = !m_generando && paginas() > 0;
    bImprimir->setEnabled(listo);
    for (QAction* a : {bPaginaCompleta, bAnchoPagina, b100})
        a->setEnabled(listo);
    bPrimera->setEnabled(listo && m_pagina > 0);
    bAnterior->setEnabled(listo && m_pagina > 0);
    bSiguiente->setEnabled(listo && m_pagina < paginas() - 1);
    bUltima->setEnabled(listo && m_pagina < paginas() - 1);
    vZoom->setEnabled(!m_generando);
    vPagina->setEnabled(!m_generando);
    bCancelar->setEnabled(m_generando);
}

void TfPreview::bImprimirClick()
{
    try {
        // When printing fails the preview stays open; closing with OK tells the caller that the
        // document was printed.
        m_imprime(m_documento);
        accept();
    } catch (const ErrorReporte& e) {
        Mensaje(e.texto(), kError, mb::Ok | mb::IconError);
    } catch (const std::exception& e) {
        Mensaje(QString::fromUtf8(e.what()), kError, mb::Ok | mb::IconError);
    }
}
