/*
 * Builds a dialog where the user chooses the printer and the report format for a document.
 * SeleccionForma holds the format list, the remembered choice and the generation. The public
 * reference fields alias its members, so what the caller writes there reaches it directly.
 * Choosing a format, from the list or by clicking the format field, sets the field's text, and
 * that enables the buttons. Printing, preview and PDF all run through preparaSalida, which
 * remembers the choice and fetches the template, and then through genera on the caller's
 * transaction.
 */
#include "printing/tfimprimirformat.h"

#include "comun/mensaje.h"
#include "printing/dibujo_reporte.h"
#include "printing/error_reporte.h"
#include "printing/estado_impresora.h"
#include "printing/tfpreview.h"
#include "shell/sesion.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The text is set before textChanged is connected, so showing it does not enable the buttons.
const QString kSinForma = QStringLiteral(" < Seleccione una forma >");

// Restores the cursor however the work ends.
struct CursorEspera {
    // Set when the object is made and undone in its destructor, so an exception still restores the
    // cursor.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString TfImprimirFormat::TextoEstado(QPrinter::PrinterState estado)
{
    // What the platform reports, as the spooler values of the table.
    switch (estado) {
    case QPrinter::Idle:
        return TextoEstadoImpresora(0);
    case QPrinter::Active:
        return TextoEstadoImpresora(1024);
    case QPrinter::Aborted:
    case QPrinter::Error:
        return TextoEstadoImpresora(2);
    }
    // A printer state not listed in the switch gives an empty text.
    return {};
}

// Binding a reference only takes the member's address, which is why these references can come
// before m_seleccion in the initializer list.
TfImprimirFormat::TfImprimirFormat(Sesion& sesion, db::Transaction& transaccion, int folderId, QWidget* parent)
    : QDialog(parent)
    , Sistema(m_seleccion.Sistema)
    , Ventana(m_seleccion.Ventana)
    , Documento(m_seleccion.Documento)
    , ID(m_seleccion.ID)
    , FolderID(m_seleccion.FolderID)
    , CorreoCli(m_seleccion.CorreoCli)
    , bNom(m_seleccion.bNom)
    , m_transaccion(transaccion)
    , m_seleccion(sesion)
    , m_impresora(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Imprimir"));

    pcFormas = new QTabWidget(this);
    // The page is kept so that modoCorreo can find and remove its tab.
    m_tabImpresora = creaImpresora();
    pcFormas->addTab(m_tabImpresora, QStringLiteral("Impresora"));
    pcFormas->addTab(creaForma(), QStringLiteral("Forma"));

    vForma = new QLineEdit(kSinForma, this);
    vForma->setReadOnly(true);
    vForma->setCursor(Qt::PointingHandCursor);
    vForma->setStyleSheet(QStringLiteral("color: gray;"));
    // The read-only field works like a button: the filter sends a click on it to the format tab.
    vForma->installEventFilter(this);
    auto* filaForma = new QHBoxLayout;
    filaForma->addWidget(new QLabel(QStringLiteral("Forma:"), this));
    filaForma->addWidget(vForma, 1);

    bImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    bVista = new QPushButton(QStringLiteral("Vista previa"), this);
    bEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // "Enviar" appears only after modoCorreo. All three action buttons wait for FormaCambio.
    bEnviar->hide();
    for (QPushButton* b : {bImprimir, bVista, bEnviar})
        b->setEnabled(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    for (QPushButton* b : {bImprimir, bVista, bEnviar, bCancelar})
        botones->addWidget(b);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(pcFormas, 1);
    columna->addLayout(filaForma);
    columna->addLayout(botones);
    resize(460, 330);

    connect(bImprimir, &QPushButton::clicked, this, &TfImprimirFormat::bImprimirClick);
    connect(bVista, &QPushButton::clicked, this, &TfImprimirFormat::bVistaClick);
    connect(bEnviar, &QPushButton::clicked, this, &TfImprimirFormat::bEnviarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(vForma, &QLineEdit::textChanged, this, &TfImprimirFormat::FormaCambio);

    // Printers, the system's current one first shown.
    const QString actual = QPrinterInfo::defaultPrinterName();
    cbImpresora->addItems(QPrinterInfo::availablePrinterNames());
    // The connection is made after addItems, so filling the combo calls nothing. Example: the
    // default printer is at row 3. setCurrentIndex(3) emits and the call below repeats the
    // refresh. When the default is at row 0, or not found (-1, raised to 0 by qMax), the index
    // does not change and only the explicit call refreshes the details.
    connect(cbImpresora, &QComboBox::currentIndexChanged, this, &TfImprimirFormat::ImpresoraCambio);
    if (cbImpresora->count() > 0) {
        const int indice = cbImpresora->findText(actual);
        cbImpresora->setCurrentIndex(qMax(0, indice));
        ImpresoraCambio(cbImpresora->currentIndex());
    }

    // A db::Error thrown here leaves the constructor.
    m_seleccion.CargaFormas(folderId);
    for (const SeleccionForma::Forma& f : m_seleccion.mForma())
        lbFormas->addItem(f.Nombre);
    // Setting the text fires FormaCambio, so a format that was found is ready at once.
    // setCurrentRow runs before the lambda below is connected, so it does not call setActual
    // again.
    if (m_seleccion.bNom) {
        vForma->setText(m_seleccion.nombreEncontrado());
        lbFormas->setCurrentRow(m_seleccion.actual());
    }
    connect(lbFormas, &QListWidget::currentRowChanged, this, [this](int fila) {
        m_seleccion.setActual(fila);
        // The field follows the list only while the format tab is shown; lbFormas' parent is that
        // tab's page.
        if (fila >= 0 && pcFormas->currentWidget() == lbFormas->parentWidget())
            vForma->setText(lbFormas->item(fila)->text());
    });
}

TfImprimirFormat::~TfImprimirFormat() = default;

QWidget* TfImprimirFormat::creaImpresora()
{
    auto* hoja = new QWidget;
    cbImpresora = new QComboBox(hoja);
    lEstado = new QLabel(hoja);
    lTipo = new QLabel(hoja);
    lUbicacion = new QLabel(hoja);
    lComentario = new QLabel(hoja);
    bPropiedades = new QPushButton(QStringLiteral("&Propiedades"), hoja);
    auto* filaImpresora = new QHBoxLayout;
    filaImpresora->addWidget(cbImpresora, 1);
    filaImpresora->addWidget(bPropiedades);
    auto* forma = new QFormLayout(hoja);
    forma->addRow(QStringLiteral("Nombre:"), filaImpresora);
    forma->addRow(QStringLiteral("Estado:"), lEstado);
    forma->addRow(QStringLiteral("Tipo:"), lTipo);
    forma->addRow(QStringLiteral("Ubicación:"), lUbicacion);
    forma->addRow(QStringLiteral("Comentario:"), lComentario);
    connect(bPropiedades, &QPushButton::clicked, this, &TfImprimirFormat::bPropiedadesClick);
    return hoja;
}

QWidget* TfImprimirFormat::creaForma()
{
    auto* hoja = new QWidget;
    lSeleccione = new QLabel(QStringLiteral("Seleccione la forma en la que desea imprimir:"), hoja);
    lbFormas = new QListWidget(hoja);
    auto* columna = new QVBoxLayout(hoja);
    columna->addWidget(lSeleccione);
    columna->addWidget(lbFormas, 1);
    return hoja;
}

bool TfImprimirFormat::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vForma && evento->type() == QEvent::MouseButtonPress) {
        pcFormas->setCurrentWidget(lbFormas->parentWidget());
        lbFormas->setFocus();
        // With no row chosen, selecting row 0 fires the lambda above; the tab is already current,
        // so the field gets that row's name. Otherwise the current row's name is copied in. The
        // event is not consumed.
        if (lbFormas->currentRow() < 0 && lbFormas->count() > 0)
            lbFormas->setCurrentRow(0);
        else if (lbFormas->currentItem())
            vForma->setText(lbFormas->currentItem()->text());
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfImprimirFormat::ImpresoraCambio(int indice)
{
    // -1 arrives when the combo has no current item.
    if (indice < 0)
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(cbImpresora->itemText(indice));
    // m_impresora follows the combo, so "Imprimir" uses the printer shown.
    m_impresora.setPrinterName(info.printerName());
    lEstado->setText(TextoEstado(info.state()));
    lTipo->setText(info.makeAndModel());
    lUbicacion->setText(info.location());
    lComentario->setText(info.description());
}

void TfImprimirFormat::bPropiedadesClick()
{
    // The platform print dialog only edits m_impresora's settings, with printing to a file turned
    // off.
    QPrintDialog dialogo(&m_impresora, this);
    dialogo.setWindowTitle(QStringLiteral("Propiedades de la impresora"));
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialogo.exec() == QDialog::Accepted) {
        const int indice = cbImpresora->findText(m_impresora.printerName());
        // A different printer picked in that dialog moves the combo. That fires ImpresoraCambio
        // and refreshes the details.
        if (indice >= 0 && indice != cbImpresora->currentIndex())
            cbImpresora->setCurrentIndex(indice);
    }
}

void TfImprimirFormat::FormaCambio()
{
    // m_formaElegida is set here and nothing in this file reads it.
    m_formaElegida = true;
    vForma->setStyleSheet({});
    for (QPushButton* b : {bImprimir, bVista, bEnviar})
        b->setEnabled(true);
}

std::optional<QByteArray> TfImprimirFormat::preparaSalida()
{
    // The choice is remembered before the template is fetched, so it stays stored even when
    // PreparaReporte returns nothing or throws.
    m_seleccion.GuardaForma(vForma->text());
    return m_seleccion.PreparaReporte();
}

void TfImprimirFormat::imprime(const DocumentoReporte& documento)
{
    // An output file set through impresora() counts as a destination even when there is no printer
    // name.
    if (m_impresora.printerName().isEmpty() && m_impresora.outputFileName().isEmpty())
        throw std::runtime_error("No hay una impresora instalada");
    m_impresora.setDocName(Documento);
    DibujoReporte::pinta(documento, m_impresora);
    // The state is read after painting, so a refusal by the printer becomes an exception after the
    // pages were sent.
    if (m_impresora.printerState() == QPrinter::Error || m_impresora.printerState() == QPrinter::Aborted)
        throw std::runtime_error("La impresora no aceptó el documento");
}

bool TfImprimirFormat::Imprimir()
{
    const std::optional<QByteArray> plantilla = preparaSalida();
    if (!plantilla)
        return false;
    // Errors from genera or imprime leave through the exception, and the dialog closes only after
    // printing succeeded.
    imprime(m_seleccion.genera(*plantilla, m_transaccion));
    accept();
    return true;
}

void TfImprimirFormat::bImprimirClick()
{
    try {
        // The cursor lives inside the try block, so it is restored before any error message
        // appears.
        CursorEspera espera;
        Imprimir();
    } catch (const ErrorReporte& e) {
        Mensaje(e.texto(), kError, mb::Ok | mb::IconError);
    } catch (const std::exception& e) {
        Mensaje(QString::fromUtf8(e.what()), kError, mb::Ok | mb::IconError);
    }
}

void TfImprimirFormat::bVistaClick()
{
    try {
        m_seleccion.GuardaForma(vForma->text());
        std::optional<QByteArray> plantilla;
        {
            CursorEspera espera;
            // Only fetching the template runs under the wait cursor. The preview shows its own
            // cursor while it generates.
            plantilla = m_seleccion.PreparaReporte();
        }
        if (!plantilla)
            return;
        // The lambda keeps its own copy of the template, because genera runs on the preview's
        // worker thread. imprime runs on this thread.
        const QByteArray datos = *plantilla;
        TfPreview vista(
            [this, datos](const std::atomic_bool& cancelado) { return m_seleccion.genera(datos, m_transaccion, &cancelado); },
            [this](const DocumentoReporte& documento) { imprime(documento); },
            this);
        // The preview closes with OK only after it printed, so this dialog closes as well.
        if (vista.exec() == QDialog::Accepted)
            accept();
    } catch (const std::exception& e) {
        Mensaje(QString::fromUtf8(e.what()), kError, mb::Ok | mb::IconError);
    }
}

void TfImprimirFormat::modoCorreo()
{
    // Call this before the dialog is shown. With the printer tab gone, the format tab is the one
    // shown, so the list's lambda keeps the field in step. "Enviar" is enabled even before a
    // format is chosen.
    pcFormas->removeTab(pcFormas->indexOf(m_tabImpresora));
    bImprimir->hide();
    bVista->hide();
    bEnviar->show();
    bEnviar->setEnabled(true);
    lSeleccione->setText(QStringLiteral("Seleccione la forma en la que desea mandar el documento:"));
}

void TfImprimirFormat::bEnviarClick()
{
    try {
        // Without alEnviar nothing happens. A false result leaves the dialog open.
        if (alEnviar && alEnviar())
            accept();
    } catch (const ErrorReporte& e) {
        Mensaje(e.texto(), kError, mb::Ok | mb::IconError);
    } catch (const std::exception& e) {
        Mensaje(QString::fromUtf8(e.what()), kError, mb::Ok | mb::IconError);
    }
}

void TfImprimirFormat::GeneraPdf(const QString& ruta)
{
    const std::optional<QByteArray> plantilla = preparaSalida();
    // The notice has already been shown by PreparaReporte. The throw lets the caller tell that no
    // file was written.
    if (!plantilla)
        throw ErrorReporte(QStringLiteral("La forma seleccionada fue eliminada, seleccione una diferente"));
    DibujoReporte::guardaPdf(m_seleccion.genera(*plantilla, m_transaccion), ruta);
}
