// One workstation for the concurrent save tests: a separate process on the
// demo ERP of a server folder, connected as SYSDBA. It says "listo" once it
// is ready, waits for a line on its standard input (so that every
// workstation starts at once) and then works:
//   estacion_guardado PREFIJO guardar N CLIENTE ARTICULO...
//       saves N orders on cash register 1, each with one unit of every
//       article; prints "id folio" per order. A save refused because another
//       workstation held a row is saved again, as the cashier would, and
//       prints "repetido" and the message's first word.
//   estacion_guardado PREFIJO bloquear ID
//       holds the order's row as a save in progress does, until the line.
//   estacion_guardado PREFIJO cotizar N CLIENTE ARTICULO...
//       saves N quotes, each with one unit of every article; prints each folio.
//   estacion_guardado PREFIJO convertir FOLIO
//       loads the quote into a new order and saves it; prints "orden ID",
//       or "rechazada" and the first message when the load or the save was
//       refused.
//   estacion_guardado PREFIJO diario CARPETA CLIENTE
//       a cashier at a capture window that keeps its journal in CARPETA,
//       typing what comes on the standard input, a command a line:
//       "clave K" (an article key), "cantidad FILA Q", "guarda". After each
//       it prints "ok" and lets the window catch up (the journal is written)
//       before it reads the next; after "guarda" it prints "guardada TOKEN"
//       (or "rechazada") and waits for a line before the window catches up,
//       so that a test can kill it between the save and the journal.
// A failure is printed on standard error and ends it with status 1.
#include "capture/captura_prueba.h"
#include "capture/captura.h"
#include "capture/diario_captura.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/test_databases.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace demo = testsupport::demo;

namespace {

constexpr int kIntentos = 200;

db::ConnectionParams params(const QString& prefijo, const QString& archivo)
{
    db::ConnectionParams p;
    p.database = prefijo + archivo;
    p.user = QStringLiteral("SYSDBA");
    p.password = testsupport::serverPassword();
    return p;
}

void listo()
{
    std::printf("listo\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);
}

bool vuelveAGuardar(const QString& texto)
{
    return texto.startsWith(QStringLiteral("Bloqueo de datos, vuelva a guardar en un momento"))
           || texto.startsWith(QStringLiteral("Conflicto de datos, vuelva a guardar en un momento"));
}

ContextoCaptura contexto()
{
    return contextoCaja1();
}

int guarda(Sesion& sesion, const QStringList& args)
{
    const int ordenes = args.value(3).toInt();
    const int cliente = args.value(4).toInt();
    const QStringList articulos = args.mid(5);
    ScriptedMensaje mensajes;
    Captura captura(sesion, contexto());
    captura.muestra();
    listo();
    for (int i = 0; i < ordenes; ++i) {
        captura.NuevoDocumento(false);
        if (!captura.SeleccionaCliente(cliente))
            throw std::runtime_error("el cliente fue rechazado");
        for (const QString& articulo : articulos)
            captura.AgregaArtDoc(articulo.toInt(), 1);
        for (int intento = 1;; ++intento) {
            mensajes.mostrados.clear();
            if (captura.Guarda(false))
                break;
            const QString texto = mensajes.textos().join(QLatin1Char('|'));
            if (!vuelveAGuardar(texto) || intento == kIntentos)
                throw std::runtime_error(texto.toStdString());
            std::printf("repetido %s\n", qPrintable(texto.section(QLatin1Char(' '), 0, 0)));
        }
        std::printf("%d %s\n", captura.encabezado().FolioInt, qPrintable(captura.encabezado().FolioFact));
    }
    return 0;
}

int cotiza(Sesion& sesion, const QStringList& args)
{
    const int cotizaciones = args.value(3).toInt();
    const int cliente = args.value(4).toInt();
    ScriptedMensaje mensajes;
    ContextoCaptura c = contexto();
    c.modulo = 31;
    c.EsOV = false;
    c.Cotizacion = true;
    Captura captura(sesion, c);
    captura.muestra();
    listo();
    for (int i = 0; i < cotizaciones; ++i) {
        captura.NuevoDocumento(false);
        if (!captura.SeleccionaCliente(cliente))
            throw std::runtime_error("el cliente fue rechazado");
        for (const QString& articulo : args.mid(5))
            captura.AgregaArtDoc(articulo.toInt(), 1);
        if (!captura.Guarda(false))
            throw std::runtime_error(mensajes.textos().join(QLatin1Char('|')).toStdString());
        std::printf("%d\n", captura.encabezado().FolioInt);
    }
    return 0;
}

int convierte(Sesion& sesion, const QStringList& args)
{
    ScriptedMensaje mensajes;
    ContextoCaptura c = contexto();
    const int folio = args.value(3).toInt();
    c.eligeCotizacion = [folio] { return std::optional<int>(folio); };
    Captura captura(sesion, c);
    captura.muestra();
    listo();
    if (captura.Cotizar() && captura.Guarda(false))
        std::printf("orden %d\n", captura.encabezado().FolioInt);
    else
        std::printf("rechazada %s\n", qPrintable(mensajes.textos().value(0)));
    return 0;
}

int diario(Sesion& sesion, const QStringList& args)
{
    ScriptedMensaje mensajes;
    Captura captura(sesion, contexto());
    DiarioCaptura journal(captura, {sesion.Usuario, sesion.NomEmp, sesion.fbDatabase.params().database}, args.value(3));
    captura.muestra();
    captura.ajustes().OrdenSinImp = true;
    if (!captura.SeleccionaCliente(args.value(4).toInt()))
        throw std::runtime_error("el cliente fue rechazado");
    QCoreApplication::processEvents();
    listo();
    for (std::string texto; std::getline(std::cin, texto);) {
        const QStringList orden = QString::fromStdString(texto).split(QLatin1Char(' '));
        if (orden.value(0) == QLatin1String("clave")) {
            captura.mDetalle().irA(captura.mDetalle().filas() - 1);
            if (captura.mDetalle().actual()->tieneArticulo())
                captura.mDetalle().agregaBlanco();
            captura.ValidaClave(orden.value(1));
        } else if (orden.value(0) == QLatin1String("cantidad")) {
            captura.ValidaCantidad(orden.value(1).toInt(), orden.value(2));
        } else if (orden.value(0) == QLatin1String("guarda")) {
            const bool guardada = captura.Guarda(false);
            std::printf(guardada ? "guardada %s\n" : "rechazada %s\n",
                        qPrintable(guardada ? captura.token() : mensajes.textos().join(QLatin1Char('|'))));
            std::fflush(stdout);
            std::getline(std::cin, texto);
        }
        QCoreApplication::processEvents();
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}

int bloquea(Sesion& sesion, const QStringList& args)
{
    db::Transaction guardado(sesion.fbDatabase, db::TransactionKind::ReadCommitted);
    guardado.start();
    db::Query q(sesion.fbDatabase, guardado);
    q.exec(QStringLiteral("select folio from doctos_pv where docto_pv_id = :id for update of docto_pv_id with lock"),
           {{QStringLiteral("id"), args.value(3).toInt()}});
    if (!q.next())
        throw std::runtime_error("la orden no existe");
    listo();
    q.close();
    guardado.rollback();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int estado = 1;
    try {
        Sesion sesion;
        sesion.fbConfig.setParams(params(args.value(1), QStringLiteral("System/Config.fdb")));
        sesion.fbMetadatos.setParams(params(args.value(1), QStringLiteral("System/Metadatos.fdb")));
        sesion.fbDatabase.setParams(params(args.value(1), QStringLiteral("DEMO.fdb")));
        sesion.fbConfig.connect();
        sesion.fbMetadatos.connect();
        sesion.fbDatabase.connect();
        sesion.Usuario = QStringLiteral("SYSDBA");
        sesion.Usuario_Id = QStringLiteral("0");
        sesion.AccesoModulos.fill(kTodosLosPermisos);
        const QString orden = args.value(2);
        sesion.NomEmp = QStringLiteral("DEMO");
        estado = orden == QLatin1String("bloquear")    ? bloquea(sesion, args)
                 : orden == QLatin1String("diario")    ? diario(sesion, args)
                 : orden == QLatin1String("cotizar")   ? cotiza(sesion, args)
                 : orden == QLatin1String("convertir") ? convierte(sesion, args)
                                                       : guarda(sesion, args);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%ld %s\n", e.code(), qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    std::fflush(stdout);
    db::shutdown();
    return estado;
}
