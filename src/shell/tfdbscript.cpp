/*
 * Builds the schema update window and runs the update on demand. bActualizarClick hands the
 * session and a log callback to InstalacionEsquema::ejecuta, which reports each line through
 * AgregaBitacora while it runs. During the run the button is disabled and the hourglass shows;
 * afterwards any failure text from textoFalla is shown as a warning. The update can be run again,
 * and Cerrar rejects the dialog.
 */
#include "shell/tfdbscript.h"

#include "comun/mensaje.h"
#include "shell/instalacion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfDBScript::TfDBScript(Sesion& sesion, QWidget* parent)
    : QDialog(parent)
    , m_sesion(sesion)
{
    setWindowTitle(QStringLiteral("Actualizar base de datos"));
    Paginas = new QTabWidget(this);
    auto* pagina = new QWidget(Paginas);
    Paginas->addTab(pagina, QStringLiteral("Actualizar"));

    auto* aviso = new QLabel(QStringLiteral("Cierre todas las otras sesiones de Microsip y Quilvas que tenga abiertas\n"
                                            "antes de actualizar la base de datos"),
                             pagina);
    QFont negrita = aviso->font();
    negrita.setBold(true);
    aviso->setFont(negrita);
    bActualizar = new QPushButton(QStringLiteral("Actualizar DB"), pagina);
    // Enter starts the update: the window opens for that one purpose.
    bActualizar->setDefault(true);
    Log = new QPlainTextEdit(pagina);
    // Read-only: lines only come in through AgregaBitacora.
    Log->setReadOnly(true);

    auto* fila = new QHBoxLayout;
    fila->addWidget(aviso, 1);
    fila->addWidget(bActualizar, 0, Qt::AlignTop);
    auto* columna = new QVBoxLayout(pagina);
    columna->addLayout(fila);
    columna->addWidget(Log, 1);
    bCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(bCerrar);
    auto* marco = new QVBoxLayout(this);
    marco->addWidget(Paginas);
    marco->addLayout(botones);
    resize(620, 440);
    bActualizar->setFocus();

    connect(bActualizar, &QPushButton::clicked, this, &TfDBScript::bActualizarClick);
    connect(bCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfDBScript::AgregaBitacora(const QString& linea)
{
    Log->appendPlainText(linea);
    // The newest line is the one to read, also after the user scrolled up.
    Log->verticalScrollBar()->setValue(Log->verticalScrollBar()->maximum());
}

void TfDBScript::bActualizarClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled for the whole run, besides the user input excluded from processEvents in the
    // callback below.
    bActualizar->setEnabled(false);
    const auto resultado = InstalacionEsquema::ejecuta(m_sesion, [this](const QString& linea) {
        AgregaBitacora(linea);
        // The log is seen while the scripts run; the user cannot start anything else meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    bActualizar->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    // An empty text means the run succeeded: no message is shown and the log is the only result.
    const QString falla = InstalacionEsquema::textoFalla(resultado);
    if (!falla.isEmpty())
        Mensaje(falla, kAvisoSistema, mb::Ok | mb::IconWarning);
}
