#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

// The viewing period of the document lists: its kind, its counts and dates,
// the caption shown beside the period button and the date bounds of the
// list query. A null date stands for "no date" (stored as 0).
struct PeriodoVista {
    enum Tipo { Todos = 0, Meses = 1, Rango = 2, Dias = 3, Captura = 4, Hoy = 5 };

    int cPeriodo = Todos;
    int cMeses = 0;
    int cDias = 0;
    QDate cfecha1, cfecha2; // the chosen range (kind 2)
    QDate pfecha1, pfecha2; // the company's capture period

    // The caption of the period box. A capture period that the company does
    // not have turns the kind into Todos.
    QString MuestraPeriodo(const QDate& hoy);

    // First and last day listed; none for Todos.
    std::optional<std::pair<QDate, QDate>> limites(const QDate& hoy) const;

    // The stored text "kind;months;days;date1;date2" (dates as day numbers,
    // 0 unless the kind is Rango), and its reading. False when the text has
    // fewer than three parts (nothing stored): the period is left as it is.
    QString textoGuardado() const;
    bool interpreta(const QString& valor, const QDate& hoy);
};

// Month names, 1 to 12: "Enero" ... "Diciembre" and "Ene" ... "Dic".
QString NombreMes(int mes);
QString MesCorto(int mes);

// Day numbers as the ERP stores dates: days since 30 December 1899.
int NumeroDia(const QDate& fecha);
QDate FechaDeNumero(int dia);

// A date written day/month/year. Today when a "/" is missing; a null date
// when the pieces are not numbers or do not form a date.
QDate FechaDeTexto(const QString& texto, const QDate& hoy);

// 05/Mar/2025.
QString FechaCorta(const QDate& fecha);
// The caption of a range of dates (Marzo del 2025, 2025, Feb/2025 a Abr/2025, ...).
QString TituloRango(const QDate& a, const QDate& b);
