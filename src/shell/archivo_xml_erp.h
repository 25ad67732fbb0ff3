#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One of the ERP's settings files ("ProgramData.xml"), read in the encoding
// it declares and changed in place: a change rewrites only the bytes of what
// it changes, so the rest of the file stays exactly as the ERP wrote it.
//
// Elements are numbered in document order; 0 is the root "ProgramData".
// Paths are lists of element names below the root.
class ArchivoXmlErp {
public:
    // A settings file is a handful of levels deep; a deeper one is refused
    // rather than read.
    static constexpr int kProfundidadMaxima = 64;

    // Reads the file. A missing file gives an empty one in the ERP's layout
    // (ISO-8859-1) that guarda() creates. Throws std::runtime_error, with a
    // message for the user, when the file cannot be read, is not well-formed
    // XML, nests deeper than kProfundidadMaxima, is not in the encoding it
    // declares or its root is not "ProgramData".
    explicit ArchivoXmlErp(const QString& ruta);
    // An empty file in the ERP's layout that replaces whatever is at ruta.
    static ArchivoXmlErp nuevo(const QString& ruta);

    const QString& ruta() const { return m_ruta; }
    bool existe() const { return m_existe; }

    // The element at the path, or -1.
    int elemento(const QStringList& camino) const;
    QList<int> hijos(int elemento) const;
    // The first child of that name, or -1.
    int hijo(int padre, const QString& nombre) const;
    QString nombre(int elemento) const;
    // The element's own text (entities resolved).
    QString texto(int elemento) const;
    // The text of the child of that name, or empty.
    QString textoHijo(int elemento, const QString& nombre) const;

    // Sets the text of the element at the path, adding the elements that are
    // missing. Throws when the element holds other elements.
    void fijaTexto(const QStringList& camino, const QString& valor);
    // Removes an element other than the root, with the blanks before it.
    void quita(int elemento);

    // Writes the file (replacing it at once), creating its folder when missing.
    void guarda() const;

private:
    struct Elemento {
        QString nombre;
        int padre = -1;
        int profundidad = 0;
        qsizetype inicio = 0;         // '<' of the start tag
        qsizetype finApertura = 0;    // after the start tag's '>'
        qsizetype inicioCierre = 0;   // '<' of the end tag
        qsizetype fin = 0;            // after the end tag (finApertura for <x/>)
        bool tieneHijos = false;
        QString texto;
    };

    ArchivoXmlErp() = default;
    void carga(const QByteArray& bytes);
    void analiza();
    QString escapa(const QString& valor) const;
    QString sangria(int profundidad) const;
    // Replaces a range of the text, keeping the bytes around it untouched.
    void reemplaza(qsizetype desde, qsizetype hasta, const QString& nuevo);
    QByteArray codifica(const QString& texto) const;

    QString m_ruta;
    bool m_existe = false;
    QByteArray m_bom;
    QByteArray m_bytes;       // the file without its byte-order mark
    QString m_codificacion;   // as declared
    QString m_texto;          // m_bytes decoded
    QList<Elemento> m_elementos;
};
