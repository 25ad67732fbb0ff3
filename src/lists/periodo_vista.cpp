/*
 * Turns a list's viewing period into its caption, its query bounds and its stored text, and reads
 * that text back. Dates travel as day numbers counted from kDiaCero, so NumeroDia and
 * FechaDeNumero undo each other for valid dates. TituloRango picks the shortest caption that
 * describes a range exactly.
 */
#include "lists/periodo_vista.h"

#include <QStringList>

namespace {

// Day 0 of the ERP's day numbers, so 1 January 2025 is day 45658.
const QDate kDiaCero(1899, 12, 30);

const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                              "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
const char* const kMesesCortos[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                    "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

QDate ultimoDelMes(const QDate& f)
{
    return QDate(f.year(), f.month(), f.daysInMonth());
}

int entero(const QString& texto)
{
    return texto.trimmed().toInt(); // 0 when empty or not a number
}

} // namespace

QString NombreMes(int mes)
{
    // mes must be 1 to 12; it indexes the table from zero.
    return QString::fromUtf8(kMeses[mes - 1]);
}

QString MesCorto(int mes)
{
    return QString::fromUtf8(kMesesCortos[mes - 1]);
}

int NumeroDia(const QDate& fecha)
{
    // A null or invalid date gives 0, the stored form of no date.
    return fecha.isValid() ? int(kDiaCero.daysTo(fecha)) : 0;
}

QDate FechaDeNumero(int dia)
{
    return kDiaCero.addDays(dia);
}

QDate FechaDeTexto(const QString& texto, const QDate& hoy)
{
    const QStringList partes = texto.split(QLatin1Char('/'));
    // Fewer than three pieces means no full date was typed, and today stands in.
    if (partes.size() < 3)
        return hoy;
    bool okDia = false, okMes = false, okAnio = false;
    const int dia = partes.at(0).trimmed().toInt(&okDia);
    const int mesNumero = partes.at(1).trimmed().toInt(&okMes);
    // Everything after the second slash is the year, so "1/2/2025/9" reads "2025/9" as the year
    // and fails to a null date.
    const int anio = partes.mid(2).join(QLatin1Char('/')).trimmed().toInt(&okAnio);
    if (!okDia || !okMes || !okAnio)
        return {};
    // 31/2/2025 passes the number checks, but QDate gives a null date for it.
    return QDate(anio, mesNumero, dia); // null when it is no date
}

QString FechaCorta(const QDate& fecha)
{
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(MesCorto(fecha.month()))
        .arg(fecha.year());
}

QString TituloRango(const QDate& a, const QDate& b)
{
    // Checks run from the narrowest caption out: one day, one whole month, one whole year, a run
    // of whole months, else two dates.
    if (a == b)
        return FechaCorta(a);
    const bool primeroDeMes = a.day() == 1;
    // 1 Mar 2025 to 31 Mar 2025 gives "Marzo del 2025".
    if (primeroDeMes && b == ultimoDelMes(a))
        return NombreMes(a.month()) + QStringLiteral(" del ") + QString::number(a.year());
    // A whole year; several whole years fall to the month range below.
    if (a.month() == 1 && primeroDeMes && b == QDate(a.year(), 12, 31))
        return QString::number(a.year());
    // 1 Feb 2025 to 30 Apr 2025 gives "Feb/2025 a Abr/2025"; 3 Feb to 30 Apr falls through to
    // "03/Feb/2025 al 30/Abr/2025".
    if (primeroDeMes && b == ultimoDelMes(b))
        return MesCorto(a.month()) + QLatin1Char('/') + QString::number(a.year()) + QStringLiteral(" a ")
             + MesCorto(b.month()) + QLatin1Char('/') + QString::number(b.year());
    return FechaCorta(a) + QStringLiteral(" al ") + FechaCorta(b);
}

QString PeriodoVista::MuestraPeriodo(const QDate& hoy)
{
    switch (cPeriodo) {
    case Todos:
        return QStringLiteral("Todos los meses");
    case Meses:
        return cMeses == 1 ? QStringLiteral("Último mes") : QStringLiteral("Últimos %1 meses").arg(cMeses);
    case Rango:
        return TituloRango(cfecha1, cfecha2);
    case Dias:
        return cDias == 1 ? QStringLiteral("Último día") : QStringLiteral("Últimos %1 días").arg(cDias);
    case Captura:
        if (pfecha1.isValid() && pfecha2.isValid() && NumeroDia(pfecha1) > 0 && NumeroDia(pfecha2) > 0)
            return TituloRango(pfecha1, pfecha2);
        cPeriodo = Todos;
        return QStringLiteral(" ");
    case Hoy:
        return QStringLiteral("Hoy: ") + FechaCorta(hoy);
    default:
        return QString();
    }
}

std::optional<std::pair<QDate, QDate>> PeriodoVista::limites(const QDate& hoy) const
{
    switch (cPeriodo) {
    case Meses:
        // Each month counts as 30 days: three months back from 31 March 2025 is 31 December 2024.
        return std::pair{hoy.addDays(-30LL * cMeses), hoy};
    case Rango:
        return std::pair{cfecha1, cfecha2};
    case Dias:
        return std::pair{hoy.addDays(-qint64(cDias)), hoy};
    case Captura:
        // The company's dates are handed over as they are, null ones included.
        return std::pair{pfecha1, pfecha2};
    case Hoy:
        return std::pair{hoy, hoy};
    default:
        return std::nullopt;
    }
}

QString PeriodoVista::textoGuardado() const
{
    // Range dates are stored only for Rango, and any other kind writes 0 for both. A March 2025
    // range with counts of one month and one day is "2;1;1;45717;45747".
    const bool rango = cPeriodo == Rango;
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(cPeriodo)
        .arg(cMeses)
        .arg(cDias)
        .arg(rango ? NumeroDia(cfecha1) : 0)
        .arg(rango ? NumeroDia(cfecha2) : 0);
}

bool PeriodoVista::interpreta(const QString& valor, const QDate& hoy)
{
    const QStringList partes = valor.split(QLatin1Char(';'));
    if (partes.size() < 3)
        return false;
    cPeriodo = entero(partes.at(0));
    cMeses = entero(partes.at(1));
    cDias = entero(partes.at(2));
    if (cPeriodo < Todos || cPeriodo > Hoy)
        cPeriodo = Todos;
    const int dia1 = partes.size() >= 5 ? entero(partes.at(3)) : 0;
    const int dia2 = partes.size() >= 5 ? entero(partes.at(4)) : 0;
    // The dates need all five parts and a positive first day number; otherwise the range starts
    // and ends today.
    if (dia1 > 0) {
        cfecha1 = FechaDeNumero(dia1);
        cfecha2 = FechaDeNumero(dia2);
    } else {
        cfecha1 = hoy;
        cfecha2 = hoy;
    }
    return true;
}
