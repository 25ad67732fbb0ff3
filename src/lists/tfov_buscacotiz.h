#pragma once

#include "lists/dialogo_busqueda.h"

#include <optional>

class BusquedaCotizaciones;
class QAction;
class Sesion;

// "Seleccione una cotización": picks one of the system's quotes by a range
// of dates and words of its folio, customer or observations, showing the
// lines of the focused one; quotes can be deleted from here too.
class Tfov_BuscaCOTIZ : public DialogoBusqueda {
    Q_OBJECT

public:
    // Throws db::Error when the settings cannot be read.
    explicit Tfov_BuscaCOTIZ(Sesion& sesion, QWidget* parent = nullptr, const QDate& hoy = QDate::currentDate());
    ~Tfov_BuscaCOTIZ() override;

    // Shows the dialog modally: the folio of the chosen quote, none when
    // cancelled. Throws db::Error when the settings cannot be read.
    static std::optional<int> elige(Sesion& sesion, QWidget* parent, const QDate& hoy = QDate::currentDate());

    BusquedaCotizaciones& busqueda() const;
    // The quote of the current row.
    std::optional<int> FOLIO() const;

    QPushButton* bEliminar = nullptr;
    QAction* mEliminar = nullptr; // the quotes grid's context menu

private:
    void bEliminarClick();
};
