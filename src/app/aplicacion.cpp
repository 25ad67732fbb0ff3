/*
 * Runs the desktop program: builds the QApplication, loads Qt translations and the number format,
 * installs the dialog presenter and the access request, then runs the event loop with the main
 * window. The nested scopes end the window before the presenter is uninstalled, and destroy the
 * session and the QApplication before db::shutdown.
 */
#include "app/aplicacion.h"

#include "app/captura_pantalla.h"
#include "app/tfmain.h"
#include "comun/formato_numerico.h"
#include "comun/mensaje_dialogo.h"
#include "comun/traducciones_qt.h"
#include "db/attachment.h"
#include "shell/sesion.h"
#include "shell/tfacceso.h"

#include <QApplication>

int EjecutaQuilvas(int argc, char* argv[])
{
    int resultado = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quilvas"));
        CargaTraduccionesQt();
        FijaFormatoNumerico();
        CapturaPantalla captura;

        PresentadorMensajesDialogo presentador;
        instalaPresentadorMensajes(&presentador);
        Sesion sesion;
        {
            TfMain principal(sesion);
            presentador.setVentana(&principal);
            TfAcceso acceso(&principal);
            instalaSolicitudAcceso(&acceso);
            principal.show();
            resultado = app.exec();
            // Uninstalled while acceso still exists, before the inner scope destroys it.
            instalaSolicitudAcceso(nullptr);
        }
        instalaPresentadorMensajes(nullptr);
    }
    db::shutdown();
    return resultado;
}
