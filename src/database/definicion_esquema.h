#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A column as the tables script declares it.
struct ColumnaDefinida {
    QString nombre;
    QString definicion;    // everything after the name: type, NOT NULL, CHECK
    QString tipoTexto;     // "VARCHAR(1000)" of a CHAR or VARCHAR column; empty for other types
    int longitudTexto = 0; // its characters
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
