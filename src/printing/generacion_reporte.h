#pragma once

#include "printing/documento_reporte.h"

#include <QVariant>

#include <atomic>

class DatosReporte;
class ScriptReporte;
struct BandaReporte;
struct ElementoReporte;
struct PlantillaReporte;
struct VistaDatos;

// Lays a template's bands out on pages with the data of one run. Two passes:
// the first counts the pages, the second lays them out again knowing the
// count, so that "page n of m" can be written. The page header and footer
// go on every page, the title on the first, the summary once after the last
// row; a group footer closes each run of rows with the same group value.
class GeneracionReporte {
public:
    GeneracionReporte(const PlantillaReporte& plantilla, const DatosReporte& datos, ScriptReporte& script);

    // Throws ErrorReporte naming the format and the element at fault.
    DocumentoReporte genera();
    // Seen before each band is placed: throws ReporteCancelado once set.
    void setCancelado(const std::atomic_bool* cancelado) { m_cancelado = cancelado; }

private:
    // The rows a band stands for: the one whose values it shows, and the
    // range its sums cover.
    struct Contexto {
        int fila = -1;
        int desde = 0;
        int hasta = 0;
    };

    void valida();
    void pasada(int totalPaginas);
    void abrePagina();
    void cierraPagina();
    void coloca(const BandaReporte& banda, const Contexto& contexto);
    void emite(const BandaReporte& banda, double y, const Contexto& contexto);
    QVariant valor(const ElementoReporte& e, const Contexto& contexto);
    // The picture an expression gives (CfdGetQRCode's); null when it gives nothing.
    QImage imagenDeExpresion(const ElementoReporte& e, const Contexto& contexto);
    QVariant suma(const ElementoReporte& e, const VistaDatos& vista, int desde, int hasta) const;
    const VistaDatos& vistaDe(const ElementoReporte& e) const;
    [[noreturn]] void falla(const ElementoReporte& e, const QString& que) const;
    bool rompeGrupo(int nivel, int fila) const;

    const PlantillaReporte& m_plantilla;
    const DatosReporte& m_datos;
    ScriptReporte& m_script;
    const std::atomic_bool* m_cancelado = nullptr;
    const VistaDatos* m_detalle = nullptr;
    std::vector<int> m_columnasGrupo;

    DocumentoReporte m_documento;
    int m_totalPaginas = 0;
    double m_y = 0;
    int m_filaActual = 0;
};
