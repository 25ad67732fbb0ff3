#pragma once

#include "printing/documento_reporte.h"

#include <QDialog>

#include <atomic>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStatusBar;
class QThread;

// "Vista previa": the pages of a report as they are generated, with the tool
// bar to move and zoom, print, or cancel the generation. Closes with OK when
// the user printed from it.
class TfPreview : public QDialog {
    Q_OBJECT

public:
    // genera runs on a worker thread and must throw ReporteCancelado when it
    // sees the flag set; imprime prints the pages (on this thread) and throws on failure.
    using Generacion = std::function<DocumentoReporte(const std::atomic_bool& cancelado)>;
    using Impresion = std::function<void(const DocumentoReporte&)>;

    TfPreview(Generacion genera, Impresion imprime, QWidget* parent = nullptr);
    ~TfPreview() override;

    enum class Ajuste { Zoom, PaginaCompleta, AnchoPagina };

    bool generando() const { return m_generando; }
    int paginas() const { return int(m_documento.paginas.size()); }
    int pagina() const { return m_pagina; }
    int zoom() const { return m_zoom; }
    void irAPagina(int pagina);
    void fijaZoom(int porcentaje);
    void fijaAjuste(Ajuste ajuste);
    // Esc or closing: a generation under way is cancelled and waited for.
    void reject() override;

    QAction* bImprimir = nullptr;
    QAction* bPaginaCompleta = nullptr;
    QAction* bAnchoPagina = nullptr;
    QAction* b100 = nullptr;
    QAction* bPrimera = nullptr;
    QAction* bAnterior = nullptr;
    QAction* bSiguiente = nullptr;
    QAction* bUltima = nullptr;
    QLineEdit* vZoom = nullptr;
    QLineEdit* vPagina = nullptr;
    QAction* bCancelar = nullptr;
    QStatusBar* sbEstado = nullptr;

Q_SIGNALS:
    // The generation ended (with pages, an error or cancelled).
    void generacionTerminada();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void inicia();
    void termina();
    void muestra();
    void habilita();
    void bImprimirClick();

    Generacion m_genera;
    Impresion m_imprime;
    QScrollArea* m_area = nullptr;
    QLabel* m_hoja = nullptr;
    QThread* m_trabajo = nullptr;
    std::atomic_bool m_cancelado{false};
    bool m_generando = false;
    bool m_activada = false;
    DocumentoReporte m_documento;
    QString m_error;
    int m_pagina = 0;
    int m_zoom = 100;
    Ajuste m_ajuste = Ajuste::PaginaCompleta;
};
