#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class Sesion;
class TablaMemoria;

// The menu and security design without its window: the menu entries
// (zrt_menusistema), the modules placed under an entry (zrt_menubotones) and
// the numbered options of a module (zrt_menubotondef), and every change to
// them. Each change is one save of its own; a failure is shown with the
// operation's message and leaves the tables as they were.
class DisenoSeguridad {
public:
    // Bits of the window's mask.
    static constexpr quint32 kNuevo = 2;
    static constexpr quint32 kModificar = 4;
    static constexpr quint32 kBorrar = 8;
    static constexpr quint32 kAgregaModulo = 16;
    static constexpr quint32 kQuitaModulo = 64;

    struct Entrada {
        int Clave = 0;
        QString Titulo;
        int Depende = 0;
    };
    enum class Resultado { SinTitulo, Fallido, Guardado };

    explicit DisenoSeguridad(Sesion& sesion);
    ~DisenoSeguridad();
    DisenoSeguridad(const DisenoSeguridad&) = delete;
    DisenoSeguridad& operator=(const DisenoSeguridad&) = delete;

    quint32 Acceso = 0;

    // The fixed catalogue of module numbers offered when placing a module:
    // fields Tag (text) and Titulo, 31 rows.
    void LlenaTags();
    TablaMemoria& mTags() { return *m_tags; }

    // Reads every menu entry into mSistema. Database errors reach the caller.
    void CargaMenus();
    // The entries under a parent (0: the top level), in the order read.
    QList<Entrada> Hijos(int depende) const;
    int Entradas() const { return int(m_sistema.size()); }

    // Modes: browsing, renaming the selected entry, adding one.
    bool Editing() const { return m_editing; }
    bool Adding() const { return m_adding; }
    bool Navegando() const { return !m_editing && !m_adding; }
    int Depende() const { return m_depende; }
    // Starts adding an entry under depende (0: top level); returns the key
    // proposed, which is not taken until the entry is saved.
    int Agrega(int depende);
    void Modifica();
    void Cancela();
    // Saves the entry being renamed (the selected one, claveSeleccionada) or
    // added. The title is trimmed in place; a blank one is refused and the
    // mode stays; otherwise browsing follows, saved or not. The key of an
    // added entry goes to *claveNueva.
    Resultado Guarda(QString& titulo, int claveSeleccionada, int* claveNueva = nullptr);
    // Asks, then deletes the entry and every entry under it; returns the keys
    // deleted (none when not confirmed or failed).
    QList<int> Borra(int clave, const QString& titulo);

    // What the mask and the mode allow.
    bool PuedeAgregar() const { return Navegando() && (Acceso & kNuevo); }
    bool PuedeModificar(bool hayEntradas) const { return Navegando() && (Acceso & kModificar) && hayEntradas; }
    bool PuedeBorrar(bool hayEntradas) const { return PuedeModificar(hayEntradas) && (Acceso & kBorrar); }
    bool PuedeAgregarModulo() const { return Navegando() && m_abiertos && (Acceso & kAgregaModulo); }
    bool PuedeQuitarModulo() const;

    // The modules of an entry (fields tag, titulo) and the options of the
    // current module (fields titulo, lugar). Reopening keeps the row number.
    TablaMemoria& btnQuery() { return *m_modulos; }
    TablaMemoria& qTags() { return *m_opciones; }
    void RefrescaModulos(int clave);
    void CierraModulos();
    bool ModulosAbiertos() const { return m_abiertos; }
    // Rereads the options of the module grid's current row.
    void RefrescaOpciones();
    // The TAG of the module grid's current row; null when there is none.
    QVariant TagActual() const;
    // The LUGAR of the option grid's current row; null when there is none.
    QVariant LugarActual() const;

    bool AgregaModulo(int clave, int tag, const QString& titulo);
    // Asks first; false when not confirmed or failed.
    bool QuitaModulo(int clave, int tag);

    // A blank option name is refused with its message.
    static bool NombreOpcionValido(const QString& nombre);
    // The new option takes the position after the highest one.
    bool AgregaOpcion(int tag, const QString& nombre);
    bool BorraOpcion(int tag, int lugar);
    bool RenombraOpcion(int tag, int lugar, const QString& nombre);

private:
    bool claveUsada(int clave);
    int claveLibre();

    Sesion& m_sesion;
    std::unique_ptr<TablaMemoria> m_tags;
    std::unique_ptr<TablaMemoria> m_modulos;
    std::unique_ptr<TablaMemoria> m_opciones;
    QList<Entrada> m_sistema;
    bool m_editing = false;
    bool m_adding = false;
    bool m_abiertos = false;
    int m_depende = 0;
};
