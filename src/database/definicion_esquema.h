#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a column can hold: the characters of a CHAR or VARCHAR, the digits
// and decimals of a NUMERIC or DECIMAL; zero for other types.
struct TamanoColumna {
    int caracteres = 0;
    int digitos = 0;
    int decimales = 0;

    // Whether every value a column of `necesario` holds fits in this one.
    bool alcanza(const TamanoColumna& necesario) const
    {
        return caracteres >= necesario.caracteres && decimales >= necesario.decimales &&
               digitos - decimales >= necesario.digitos - necesario.decimales;
    }
};

// A column as the tables script declares it.
struct ColumnaDefinida {
    QString nombre;
    QString definicion; // everything after the name: type, NOT NULL, CHECK
    QString tipo;       // "VARCHAR(1000)", "NUMERIC(18,4)": the sized type; empty for other types
    TamanoColumna tamano;
};

struct TablaDefinida {
    QString nombre;
    QList<ColumnaDefinida> columnas;
};

// One right given by the grants script: privilegios holds the letters the
// server stores for it (ALL is S, I, U, D and R).
struct PermisoDefinido {
    QString privilegios;
    QString objeto;
    QString beneficiario;
    bool aRol = false;
};

// The objects that the installation scripts create, read from the scripts
// themselves: what a complete schema holds, kept in one place.
class DefinicionEsquema {
public:
    // The scripts compiled into the program, read once.
    static const DefinicionEsquema& instalada();

    // Reads the statements of scripts written as the installation scripts are.
    static DefinicionEsquema deScripts(const QStringList& scripts);

    QList<TablaDefinida> tablas;
    QStringList secuencias;
    QStringList indices;
    QStringList procedimientos;
    QStringList disparadores;
    QList<PermisoDefinido> permisos;
};
