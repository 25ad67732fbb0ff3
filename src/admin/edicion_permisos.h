#pragma once

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <set>

class Sesion;
class TablaMemoria;

// The permissions window without its window: the menu tree of the system's
// menu tables, the ERP users offered, the masks of the chosen user for
// modules 1 to 31 and their save. Rows of zrt_permisos for other module
// numbers are never shown nor written.
class EdicionPermisos {
public:
    static constexpr quint32 kModificarPermisos = 2; // "Modificar permisos" of module 2

    struct EntradaMenu {
        int Clave = 0;
        QString Nombre;
        int Depende = 0;
    };
    struct Opcion {
        QString Titulo;
        int Lugar = 0; // the option's bit is Lugar - 1
    };
    struct ModuloMenu {
        int Tag = 0;
        QString Titulo;
        QList<Opcion> Opciones;
    };

    explicit EdicionPermisos(Sesion& sesion);
    ~EdicionPermisos();
    EdicionPermisos(const EdicionPermisos&) = delete;
    EdicionPermisos& operator=(const EdicionPermisos&) = delete;

    // The logged-in user's mask for the window.
    quint32 Acceso = 0;
    bool PuedeModificar() const { return (Acceso & kModificarPermisos) != 0; }

    // Reads the menu entries that hold modules of this system (and "Sistema").
    // Database errors reach the caller.
    void CargaMenus();
    const QList<EntradaMenu>& mMenus() const { return m_menus; }
    // The entries under a parent (0: the top level), by name.
    QList<EntradaMenu> Hijos(int depende) const;
    // The modules of a menu entry with their options, in the order of the
    // list shown; modules without options or outside 1..31 are left out.
    QList<ModuloMenu> Modulos(int clave) const;

    // The ERP users (field Nombre), read once per window from the
    // configuration database; filtered for the lookup list.
    void CargaUsuarios();
    bool Cargado() const { return m_cargado; }
    TablaMemoria& mUsuarios() { return *m_usuarios; }

    // Chooses the user and loads its masks.
    void EligeUsuario(const QString& nombre);
    const QString& CveEmp() const { return m_cveEmp; }
    void CargaValores();

    quint32 Valor(int modulo) const;
    quint32 ValorTemp(int modulo) const;
    bool Marcado(int modulo, int lugar) const { return (Valor(modulo) >> (lugar - 1)) & 1u; }
    // A click on an option's box: sets its bit and records the module.
    void Marca(int modulo, int lugar, bool marcado);
    const std::set<int>& ListModified() const { return m_modificados; }

    // "Modificar": remembers the masks as they are and starts recording changes.
    void Modificar();
    bool Editando() const { return m_editando; }
    // "Guardar": writes the masks of the changed modules in one save. A
    // failure is shown and rolls the whole save back; the masks stay as
    // they were being saved. Editing ends either way.
    bool Guarda();

private:
    static bool enRango(int modulo);

    Sesion& m_sesion;
    QList<EntradaMenu> m_menus;
    std::unique_ptr<TablaMemoria> m_usuarios;
    bool m_cargado = false;
    QString m_cveEmp;
    std::array<quint32, 32> m_valor{};
    std::array<quint32, 32> m_valorTemp{};
    std::set<int> m_modificados;
    bool m_editando = false;
};
