/*
 * Takes numbered screenshots when QUILVAS_CAPTURA names a folder, which is created if missing;
 * without the variable no filter is installed. Each visible top-level window that is shown or
 * retitled schedules a grab of the primary screen 400 ms later.
 */
#include "app/captura_pantalla.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kEsperaPintadoMs = 400;

} // namespace

CapturaPantalla::CapturaPantalla(QObject* parent)
    : QObject(parent)
    , m_carpeta(qEnvironmentVariable("QUILVAS_CAPTURA"))
{
    if (m_carpeta.isEmpty())
        return;
    QDir().mkpath(m_carpeta);
    qApp->installEventFilter(this);
}

CapturaPantalla::~CapturaPantalla()
{
    qApp->removeEventFilter(this);
}

bool CapturaPantalla::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::Show || tipo == QEvent::WindowTitleChange) && objeto->isWidgetType()
        && static_cast<QWidget*>(objeto)->isWindow() && static_cast<QWidget*>(objeto)->isVisible()) {
        const QString nombre = QString::fromLatin1(objeto->metaObject()->className());
        QTimer::singleShot(kEsperaPintadoMs, this, [this, nombre] { captura(nombre); });
    }
    return false;
}

void CapturaPantalla::captura(const QString& nombre)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    // The counter is padded to two digits, so a third capture of TfMain is "03-TfMain.png"; after
    // 99 it grows to three digits.
    const QString archivo = QStringLiteral("%1/%2-%3.png").arg(m_carpeta).arg(++m_numero, 2, 10, QLatin1Char('0')).arg(nombre);
    // Window id 0 grabs the whole screen, not only the window that triggered it.
    pantalla->grabWindow(0).save(archivo);
}
