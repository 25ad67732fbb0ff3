#include "comun/carga_tabla_memoria.h"

#include "comun/tabla_memoria.h"
#include "db/query.h"

#include <QSignalBlocker>

#include <vector>

void CargaTablaMemoria(TablaMemoria& tabla, db::Query& consulta)
{
    consulta.execute();
    const int columnas = consulta.fieldCount();
    std::vector<QVariantList> filas;
    while (consulta.next()) {
        QVariantList fila;
        fila.reserve(columnas);
        for (int c = 0; c < columnas; ++c)
            fila.append(consulta.value(c));
        filas.push_back(std::move(fila));
    }

    {
        const QSignalBlocker silencio(tabla);
        if (tabla.numeroCampos() == 0) {
            for (int c = 0; c < columnas; ++c) {
                QMetaType::Type tipo = QMetaType::QString;
                for (const QVariantList& fila : filas) {
                    if (!fila.at(c).isNull()) {
                        tipo = QMetaType::Type(fila.at(c).typeId());
                        break;
                    }
                }
                tabla.agregaCampo(consulta.fieldName(c), tipo);
            }
        }
        tabla.vacia();
        for (const QVariantList& fila : filas)
            tabla.agregaRegistro(fila);
    }
    tabla.refresca();
}
