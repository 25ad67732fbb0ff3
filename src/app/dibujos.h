#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn in code so that no image files ship with it.
enum class Dibujo {
    Ordenes,       // sales orders
    Cotizaciones,  // quotes
    Cascada,       // cascading prices
    Diseno,        // menu design
    Permisos,      // permissions
    BaseDatos,     // database update
    Configuracion, // settings
    AcercaDe,      // about
    Salir,         // exit
};

QIcon IconoDibujo(Dibujo dibujo);
QPixmap PixmapDibujo(Dibujo dibujo, int lado);

// The tile of the main window's background.
QPixmap MosaicoFondo();
// The two pictures of the splash window: the product mark and a counter.
QPixmap LogoQuilvas(int lado);
QPixmap DibujoMostrador(const QSize& tamano);
