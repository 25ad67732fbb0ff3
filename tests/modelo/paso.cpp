/*
 * Turns steps into readable text for the test's records: the workstation numbered from 1, the
 * action's name, its seed and any pick kept from the first run. textoPasos writes the whole
 * sequence one numbered step a line.
 */
#include "paso.h"

#include <QStringList>

QString nombreAccion(Accion accion)
{
    // A value outside the listed actions gets an empty name.
    switch (accion) {
    case Accion::Nuevo: return QStringLiteral("Nuevo");
    case Accion::Clave: return QStringLiteral("Clave");
    case Accion::Juego: return QStringLiteral("Juego");
    case Accion::Cantidad: return QStringLiteral("Cantidad");
    case Accion::Precio: return QStringLiteral("Precio");
    case Accion::Descuento: return QStringLiteral("Descuento");
    case Accion::Ofertas: return QStringLiteral("Ofertas (F1)");
    case Accion::Guardar: return QStringLiteral("Guardar y cerrar");
    case Accion::GuardarYNuevo: return QStringLiteral("Guardar y nuevo");
    case Accion::GuardarCotizacion: return QStringLiteral("Guardar como cotización");
    case Accion::AbrirOrden: return QStringLiteral("Abrir orden de la lista");
    case Accion::AbrirCotizacion: return QStringLiteral("Abrir cotización de la lista");
    case Accion::Arriba: return QStringLiteral("Arriba");
    case Accion::Abajo: return QStringLiteral("Abajo");
    case Accion::Editar: return QStringLiteral("Editar");
    case Accion::Imprimir: return QStringLiteral("Imprimir");
    case Accion::Correo: return QStringLiteral("Correo");
    case Accion::Convertir: return QStringLiteral("Cargar cotización");
    case Accion::Importar: return QStringLiteral("Importar documento");
    case Accion::Cerrar: return QStringLiteral("Cerrar");
    case Accion::BajaCliente: return QStringLiteral("Baja de cliente en el ERP");
    }
    return QString();
}

QString textoPaso(const Paso& paso)
{
    // Workstation 0 prints as 1: workstation 0, Guardar, seed 42 gives "estación 1: Guardar y
    // cerrar (42)".
    QString texto =
        QStringLiteral("estación %1: %2 (%3)").arg(paso.estacion + 1).arg(nombreAccion(paso.accion)).arg(paso.semilla);
    // The pick is shown in brackets only once a step has made one.
    if (!paso.eleccion.isEmpty())
        texto += QStringLiteral(" [") + paso.eleccion + QLatin1Char(']');
    return texto;
}

QString textoPasos(const std::vector<Paso>& pasos)
{
    QStringList lineas;
    for (size_t i = 0; i < pasos.size(); ++i)
        lineas << QStringLiteral("%1. %2").arg(i + 1).arg(textoPaso(pasos[i]));
    return lineas.join(QLatin1Char('\n'));
}
