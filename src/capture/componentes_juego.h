#pragma once

#include <QString>

#include <vector>

class LecturaArticulo;
class Sesion;

// One component of a kit added to the document (a row of mCompo).
struct ComponenteJuego {
    int ID_ART_JGO = 0;    // the kit
    int ID_ART = 0;        // the component
    double UNIDADES = 0;   // units in one kit
    QString ART_REMP;      // may be replaced
    QString MOD_UNI;       // its units may be changed
    QString CLVA_ART;      // the key named in the kit
    double EXIT_ACTUAL = 0;
    double EXIT_COMP = 0;
    double EXIT_DISP = 0;
    QString ArtNom;
};

// The components of the kits added since the window was shown (mCompo): a
// kit's components are read once, adding it again does not repeat them.
class ComponentesJuego {
public:
    explicit ComponentesJuego(Sesion& sesion);

    void vacia() { m_filas.clear(); }
    bool contieneJuego(int juegoId) const;
    // Reads the kit's components unless they are here already.
    void carga(int juegoId);
    // Stock of every component in the warehouse (when stock is checked).
    void actualizaExistencias(LecturaArticulo& lectura, int almacenId);

    const std::vector<ComponenteJuego>& filas() const { return m_filas; }
    void reemplaza(std::vector<ComponenteJuego> filas) { m_filas = std::move(filas); }

private:
    Sesion& m_sesion;
    std::vector<ComponenteJuego> m_filas;
};
