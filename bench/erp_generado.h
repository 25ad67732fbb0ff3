#pragma once

#include <QString>

// A demo ERP of benchmark size, made by quilvas-demo in a folder of its own.
// Its connection settings go beside the folder ("<carpeta>-ajustes"), out
// of the user's.
struct ErpGenerado {
    QString carpeta; // absolute
    int articulos = 100000;
    int clientes = 50000;

    QString empresa() const { return carpeta + QStringLiteral("/DEMO.fdb"); }
    QString config() const { return carpeta + QStringLiteral("/System/Config.fdb"); }
    QString metadatos() const { return carpeta + QStringLiteral("/System/Metadatos.fdb"); }
    bool existe() const;

    // Builds it, replacing what the folder holds; returns the seconds taken.
    // Throws std::runtime_error when quilvas-demo fails.
    double genera() const;
};
