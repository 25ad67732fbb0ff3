#pragma once

#include <QDate>

class Sesion;

// The sales orders the orders list benchmark lists: orders of type 'O' of
// one past year, far from the generated ERP's own documents (its last
// months), at every cash register, for a few hundred regular customers,
// with folios of the series "L" and dates spread over the year. Every
// second one has become a sale (series "LV", linked to it, recorded on the
// order's shadow row), so that reading orders with their sales has both
// kinds of row to build. Orders without lines: the list reads headers only.
struct OrdenesListaBench {
    static QDate inicio() { return QDate(2020, 1, 1); }
    static QDate fin() { return QDate(2020, 12, 31); }

    // Orders of type 'O' dated inside the year, ours or not.
    static int enPeriodo(Sesion& sesion);

    // Adds orders in one transaction until the year holds n; a rerun finds
    // them there and adds none. Returns how many it added. Throws db::Error
    // or std::runtime_error (the ERP lacks customers or cash registers).
    static int completa(Sesion& sesion, int n);
};
