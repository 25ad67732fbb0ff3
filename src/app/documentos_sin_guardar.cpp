/*
 * Walks the capture journal of the logged-in user, company and database. Journals that cannot be
 * read are only reported. Documents already saved under their token are reported and their journal
 * is deleted. Each remaining document is offered with a Yes/No question whose default is No.
 */
#include "app/documentos_sin_guardar.h"

#include "app/despachador.h"
#include "capture/diario_captura.h"
#include "capture/guardado_por_token.h"
#include "comun/mensaje.h"
#include "lists/tflista_documentos.h"
#include "shell/sesion.h"

namespace {

constexpr int kOrdenes = 30;
constexpr int kCotizaciones = 31;

} // namespace

void OfreceDocumentosSinGuardar(Sesion& sesion, Despachador& despachador)
{
    // The owner of a journal: user, company name and the path of the company database.
    const DiarioCaptura::Dueno dueno{sesion.Usuario, sesion.NomEmp, sesion.fbDatabase.params().database};
    const DiarioCaptura::Revision revision = DiarioCaptura::revisa(dueno);
    for (const QString& apartado : revision.apartados)
        Mensaje(QStringLiteral("Un documento sin guardar no se pudo leer (su archivo está dañado); se apartó como %1.")
                    .arg(apartado),
                kAvisoSistema);
    for (const DiarioCaptura::Pendiente& p : revision.pendientes) {
        const DocumentoCaptura& d = p.documento;
        const QString cual = d.Cotizacion ? QStringLiteral("una cotización") : QStringLiteral("una orden");
        const QString cuando = p.escrito.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        if (const auto guardado = GuardadoPorToken(sesion, d.Cotizacion, d.token, d.PrecIVA)) {
            Mensaje(QStringLiteral("Se encontró %1 sin guardar del %2, pero ya se había guardado con el folio %3.")
                        .arg(cual, cuando, guardado->folio),
                    kAvisoSistema);
            DiarioCaptura::elimina(p.archivo);
            continue;
        }
        const int respuesta = Mensaje(QStringLiteral("Se recuperó %1 sin guardar del %2: ¿Desea abrirla?").arg(cual, cuando),
                                      QStringLiteral("Documento sin guardar"),
                                      mb::YesNo | mb::IconQuestion | mb::DefButton2);
        // Any answer but Yes sets the journal aside as descartado instead of deleting it.
        if (respuesta != mb::IdYes) {
            DiarioCaptura::aparta(p.archivo, QStringLiteral("descartado"));
            continue;
        }
        const int modulo = d.Cotizacion ? kCotizaciones : kOrdenes;
        // The first call opens or shows the list window; the second finds that window open and
        // hands it the journal key through DoIt.
        despachador.AbreModulo(modulo, QString());
        despachador.AbreModulo(modulo, TfLista_documentos::claveDiario(p.archivo));
    }
}
