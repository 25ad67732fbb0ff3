#pragma once

#include "lists/periodo_vista.h"

#include <QDate>
#include <QString>

class Sesion;

// A list window's viewing period and where it is kept: the user's choice in
// the ERP configuration database (registry: user / Inventarios /
// VisorENTRADAS / Período), the company's capture period in the company
// database (registry: PreferenciasEmpresa / Inventarios / PeriodoCaptura del
// Registry). The caption is what the period box shows.
class PeriodoLista {
public:
    explicit PeriodoLista(Sesion& sesion);

    PeriodoVista& periodo() { return m_periodo; }
    const PeriodoVista& periodo() const { return m_periodo; }
    const QString& titulo() const { return m_titulo; }
    std::optional<std::pair<QDate, QDate>> limites() const { return m_periodo.limites(hoy()); }

    // Reads the capture period and the stored choice. Throws db::Error.
    void carga();

    // A choice from the period dialog: it is in force at once; then stored.
    // False, with the message shown, when it could not be stored.
    struct Eleccion {
        int tipo = PeriodoVista::Todos;
        int meses = 1;
        int dias = 1;
        QDate inicial, final;
    };
    bool elige(const Eleccion& eleccion);

    // The registry row nombre under padre, inserted when missing (the ERP
    // gives its id). On the configuration transaction. Throws db::Error.
    int BuscaCreaElemento(int padre, const QString& nombre, const QString& tipo);

    // Today, for tests that need another day.
    void setHoy(const QDate& hoy) { m_hoy = hoy; }
    QDate hoy() const { return m_hoy.isValid() ? m_hoy : QDate::currentDate(); }

private:
    void guarda();

    Sesion& m_sesion;
    PeriodoVista m_periodo;
    QString m_titulo;
    QDate m_hoy;
};
