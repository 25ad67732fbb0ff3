#pragma once

#include "catalogs/catalogos_politica.h"
#include "catalogs/foco_politica.h"
#include "catalogs/niveles_politica.h"

#include <QDate>
#include <QString>

class ListaPoliticas;
class Sesion;

// The policy editor without its window: the policy shown (always the list's
// current row, or a new one), the edit mode and what the module's rights
// allow, the three tier grids, saving and deleting.
class EdicionPolitica {
public:
    // Bits of the module's access mask.
    static constexpr quint32 kConsulta = 1;
    static constexpr quint32 kNuevo = 2;
    static constexpr quint32 kModificar = 4;
    static constexpr quint32 kEliminar = 8;

    EdicionPolitica(Sesion& sesion, ListaPoliticas& lista, quint32 acceso);

    // The header as the window shows it.
    QString Nombre;
    bool Activa = false;
    bool Vigencia = false;
    QDate VigenciaIni;
    QDate VigenciaFin;

    // A new policy: one blank row per grid, in edit mode, valid from today
    // to tomorrow. The catalogs are read on the first opening.
    void Nuevo();
    // The list's current row, outside edit mode.
    void Abre();
    // Outside edit mode: the list's previous / next row; false at the edge.
    bool Arriba();
    bool Abajo();

    bool esNueva() const { return m_id == 0; }
    int id() const { return m_id; }

    bool Editando() const { return m_editando; }
    void setEditando(bool editando) { m_editando = editando; }
    bool PuedeEditar() const { return m_acceso & kModificar; }
    bool PuedeGuardar() const { return m_acceso & (kNuevo | kModificar); }
    bool PuedeGuardarYCerrar() const { return PuedeGuardar() && m_editando; }
    bool PuedeEliminar() const { return (m_acceso & kEliminar) && !esNueva(); }
    bool PuedeNavegar() const { return !m_editando; }

    NivelesPolitica& niveles(Pestana pestana);
    const NivelesPolitica& niveles(Pestana pestana) const;
    CatalogosPolitica& catalogos() { return m_catalogos; }

    // A key typed in "Clave" of the articles grid. An unknown key shows
    // "El artículo no existe." and changes nothing; an empty one clears the row.
    bool AsignaClave(int fila, const QString& clave);
    // The article chosen in the pick list (the current row of mArtNom).
    void AsignaArticuloElegido(int fila);

    // Validates and saves the policy with its tiers as one transaction;
    // rows left blank are dropped first. On a refusal (its message shown)
    // returns false with the place to focus, and nothing is written. The
    // list is reloaded in every case.
    bool Guarda(FocoPolitica* foco);
    // After "Guardar y nuevo": a new policy with empty grids and name.
    void PreparaNueva();
    // Asks, then deletes the policy (its tiers go with it); true when deleted.
    // The list is reloaded after the attempt.
    bool Elimina();

private:
    bool guardaEnTransaccion(FocoPolitica* foco);
    bool nombreExiste();
    void leeNiveles(Pestana pestana);
    void reiniciaEncabezado();

    Sesion& m_sesion;
    ListaPoliticas& m_lista;
    quint32 m_acceso;
    CatalogosPolitica m_catalogos;
    bool m_catalogosLeidos = false;
    NivelesPolitica mGrupos{Pestana::Grupos};
    NivelesPolitica mLineas{Pestana::Lineas};
    NivelesPolitica mArticulos{Pestana::Articulos};
    int m_id = 0;
    bool m_editando = false;
};
