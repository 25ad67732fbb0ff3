#pragma once

#include <QString>
#include <QStringList>

// A local ini file read and written the way Windows does it for the
// programs of the ERP: section and key names without regard to case; the
// value is all the text after the first "=", blanks around it removed (and
// one pair of quotes around it), so "1,2" is one text, not a list. Lines
// starting with ";" are comments; where a section or key is repeated, the
// first one counts.
//
// Writing changes the key's line in place, or adds the key at the end of its
// section, or the section at the end of the file; every other line is kept
// as it was. The file is read as UTF-8, or as Latin-1 when it is not valid
// UTF-8 (as Windows programs write it), and saved the same way.
class ArchivoIni {
public:
    // Reads the file when it exists.
    explicit ArchivoIni(const QString& ruta);

    QString valor(const QString& seccion, const QString& clave, const QString& porOmision = QString()) const;
    void asigna(const QString& seccion, const QString& clave, const QString& valor);
    // Throws std::runtime_error when the file cannot be written.
    void guarda() const;

private:
    int lineaSeccion(const QString& seccion) const;              // -1 when absent
    int lineaClave(int lineaSeccion, const QString& clave) const; // -1 when absent
    int finSeccion(int lineaSeccion) const;                       // the line after its last entry

    QString m_ruta;
    QStringList m_lineas;
    bool m_latin1 = false;
    bool m_crlf = false;
};
