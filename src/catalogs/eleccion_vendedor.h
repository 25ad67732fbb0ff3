#pragma once

#include <QString>

class Sesion;

// The salesperson of a document, chosen by typing the salesperson's key and
// confirming it. Any change of the key forgets the salesperson found.
class EleccionVendedor {
public:
    explicit EleccionVendedor(Sesion& sesion);

    void CambiaClave();
    // Looks the key up; an unknown key shows "El vendedor no existe".
    bool ConfirmaClave(const QString& clave);
    // True with a salesperson found; otherwise says "Escriba la clave del vendedor".
    bool Acepta() const;

    int ID = 0; // 0: none
    QString Nombre;

private:
    Sesion& m_sesion;
};
