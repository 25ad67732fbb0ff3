#pragma once

#include <QDate>
#include <QStringList>

#include <utility>

// The four ways the search dialogs choose the dates they list: a week of the
// year, one day, a month of a year, or a whole year. The weeks run Sunday to
// Saturday from the first Sunday of the year the dialog started in; days of
// January before that Sunday belong to no week.
struct SelectorFechas {
    enum Selector { Semana, Fecha, Mes, Anio };
    static constexpr int kPrimerAnio = 1990;
    static constexpr int kUltimoAnio = 9999;

    // As a dialog starts: each selector on today, by week.
    explicit SelectorFechas(const QDate& hoy);

    // The weeks listed, for the year the dialog started in ("01: 05-Ene - 11-Ene").
    QDate FechaBase;
    QStringList semanas;

    Selector selector = Semana;
    int semana = 0;  // index in semanas
    QDate fecha;
    int mes = 1;     // 1 to 12, of anioMes
    int anioMes = 0;
    int anio = 0;

    // First and last day of the chosen selector.
    std::pair<QDate, QDate> rango() const;
};

// The first Sunday on or after 1 January.
QDate PrimerDomingo(int anio);
// The entries of the weeks that start at fechaBase, while their Sunday is in its year.
QStringList SemanasDesde(const QDate& fechaBase);
// Index of the week that holds the day; the first week when none does.
int SemanaDe(const QDate& fechaBase, int semanas, const QDate& dia);
