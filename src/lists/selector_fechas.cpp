/*
 * Works out the week list, the starting choice and the date range of the search dialogs' date
 * selector. The constructor relies on FechaBase, semanas and semana being declared in that order,
 * since each is built from the one before.
 */
#include "lists/selector_fechas.h"

#include "comun/texto.h"
#include "lists/periodo_vista.h"

namespace {

QString diaMes(const QDate& dia)
{
    return DosDigitos(dia.day()) + QLatin1Char('-') + MesCorto(dia.month());
}

} // namespace

QDate PrimerDomingo(int anio)
{
    const QDate primero(anio, 1, 1);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). 1 January 2025 is a Wednesday, 3, so 4 days
    // are added to reach 5 January; a Sunday adds 0.
    return primero.addDays((Qt::Sunday - primero.dayOfWeek()) % 7);
}

QStringList SemanasDesde(const QDate& fechaBase)
{
    QStringList semanas;
    // Stops at the first Sunday of the next year, giving 52 or 53 weeks.
    for (QDate domingo = fechaBase; domingo.year() == fechaBase.year(); domingo = domingo.addDays(7))
        semanas << DosDigitos(int(semanas.size()) + 1) + QStringLiteral(": ") + diaMes(domingo) + QStringLiteral(" - ")
                       + diaMes(domingo.addDays(6));
    return semanas;
}

int SemanaDe(const QDate& fechaBase, int semanas, const QDate& dia)
{
    const qint64 dias = fechaBase.daysTo(dia);
    const qint64 semana = dias / 7;
    // Days before fechaBase, or past the last listed week, give week 0.
    return dias >= 0 && semana < semanas ? int(semana) : 0;
}

SelectorFechas::SelectorFechas(const QDate& hoy)
    : FechaBase(PrimerDomingo(hoy.year()))
    , semanas(SemanasDesde(FechaBase))
    , semana(SemanaDe(FechaBase, int(semanas.size()), hoy))
    , fecha(hoy)
    , mes(hoy.month())
    , anioMes(hoy.year())
    , anio(hoy.year())
{
}

std::pair<QDate, QDate> SelectorFechas::rango() const
{
    switch (selector) {
    case Semana: {
        const QDate domingo = FechaBase.addDays(7LL * semana);
        return {domingo, domingo.addDays(6)};
    }
    case Fecha:
        return {fecha, fecha};
    case Mes: {
        const QDate primero(anioMes, mes, 1);
        return {primero, QDate(anioMes, mes, primero.daysInMonth())};
    }
    case Anio:
        return {QDate(anio, 1, 1), QDate(anio, 12, 31)};
    }
    // Reached only for a selector value outside the enum.
    return {fecha, fecha};
}
