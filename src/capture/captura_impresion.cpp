// Printing the document under capture: the document is handed to the
// formats through one row of ZRT_DATOSRB on the update transaction, which the
// formats' views read before it is committed (and emptied by the commit).
#include "capture/captura.h"

#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/entrega_documento.h"
#include "shell/formatos_instalados.h"
#include "shell/sesion.h"

bool Captura::Imprime()
{
    // A sale is only printed: neither checked as an order to save nor saved.
    const bool valido = soloLectura() || ValidaDocumento();
    if (m_detalle.partidas() == 0) {
        Mensaje(QStringLiteral("No hay datos a imprimir"), kAvisoSistema);
        return false;
    }
    if (!soloLectura() && (Modificado || m_edicion)) {
        // A document that does not pass its checks is not saved to be printed.
        return valido && GuardaDocumento(true);
    }
    imprimeDocumento();
    return true;
}

void Captura::RegistraImpresion(bool llenar)
{
    db::Query& q = m_sesion.Query();
    if (!llenar) {
        RetiraDocumentos(q);
        return;
    }
    EntregaDocumento(q, {m_contexto.Cotizacion ? DocumentoImpreso::Tipo::Cotizacion : DocumentoImpreso::Tipo::Orden,
                         m_enc.FolioInt, m_enc.vFolio});
}

void Captura::imprimeDocumento()
{
    try {
        Actualizacion impresion(m_sesion);
        const int carpeta = FolderID();
        RegistraImpresion(false);
        RegistraImpresion(true);
        if (abreImpresion)
            abreImpresion(carpeta, m_ajustes.FastPrint);
        RegistraImpresion(false);
        impresion.Confirma();
    } catch (const std::exception& e) {
        const auto* deBase = dynamic_cast<const db::Error*>(&e);
        const QString texto = deBase ? deBase->message() : QString::fromUtf8(e.what());
        Mensaje(QStringLiteral("Error al insertar datos para el reporte:") + QLatin1Char('\r') + texto, kError,
                mb::Ok | mb::IconError);
    }
    rebloqueaCotizacion();
}

// "Formas" under "Órdenes Quilvas" under the root folder "Quilvas".
int Captura::FolderID()
{
    if (!m_FolderID) {
        m_sesion.IniciaConfig();
        auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
        m_FolderID = CarpetaFormas(*q);
    }
    return *m_FolderID;
}
