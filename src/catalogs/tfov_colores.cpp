/*
 * Edits a copy of the capture colours, read from the file at `m_ruta` when the window is built,
 * and shows it on three sample labels. Each control writes its change into `m_colores` and then
 * calls `muestra`, which repaints all three samples from it. These controls are the size spin box,
 * the font dialog, the six colour dialogs and the restore button. Nothing reaches the file until
 * "Guardar", which emits `coloresGuardados` only when the save through `EjecutaConAviso` succeeds.
 * Each colour button carries a pointer to a member of `ColoresCaptura`, so one `eligeColor` serves
 * every colour.
 */
#include "catalogs/tfov_colores.h"

#include "comun/ejecuta_con_aviso.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The font is set through `setFont`, and both colours go into a style sheet as `QColor::name()`.
// That is the `#rrggbb` form, so any alpha in a colour is not shown.
void pinta(QLabel* etiqueta, const QString& fuente, int tam, const QColor& texto, const QColor& fondo)
{
    QFont f(fuente);
    f.setPointSize(tam);
    etiqueta->setFont(f);
    etiqueta->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid palette(mid);"
                                           " padding: 6px; }")
                                .arg(texto.name(), fondo.name()));
}

} // namespace

Tfov_colores::Tfov_colores(const QString& tienda, const QString& ruta, QWidget* parent)
    : QDialog(parent)
    , m_ruta(ruta)
    , m_colores(LeeColoresCaptura(ruta, palette()))
{
    setWindowTitle(QStringLiteral("Cambiar colores"));
    lMuestra = new QLabel(tienda + QStringLiteral(" AaBbCcDdEeFfGg 0123456789"), this);
    lContado = new QLabel(QStringLiteral("Importe de contado $12345.00"), this);
    lCredito = new QLabel(QStringLiteral("Importe de crédito $12345.00"), this);

    eTamano = new QSpinBox(this);
    // The range is set before the value, so a stored size outside `kTamMinimo`..`kTamMaximo` is
    // clamped by the spin box. The clamped size then reaches `m_colores` through the
    // `valueChanged` handler below.
    eTamano->setRange(ColoresCaptura::kTamMinimo, ColoresCaptura::kTamMaximo);
    eTamano->setValue(m_colores.fuente_tam);
    bFuente = new QPushButton(this);
    bFuente->setMinimumWidth(160);
    auto* lTamano = new QLabel(QStringLiteral("Tamaño de la fuente:"), this);
    lTamano->setBuddy(eTamano);
    auto* lFuente = new QLabel(QStringLiteral("Fuente:"), this);
    lFuente->setBuddy(bFuente);
    auto* fuente = new QHBoxLayout;
    fuente->addWidget(lTamano);
    fuente->addWidget(eTamano);
    fuente->addSpacing(16);
    fuente->addWidget(lFuente);
    fuente->addWidget(bFuente);
    fuente->addStretch(1);

    bRestaurar = new QPushButton(QStringLiteral("&Restaurar los valores predeterminados"), this);
    bGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    auto* bCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    auto* botones = new QHBoxLayout;
    botones->addWidget(bRestaurar);
    botones->addStretch(1);
    botones->addWidget(bGuardar);
    botones->addWidget(bCerrar);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(fuente);
    columna->addWidget(creaMuestra(lMuestra, QStringLiteral("Detalle"), &ColoresCaptura::fuente_color,
                                   &ColoresCaptura::fondo_color));
    columna->addWidget(creaMuestra(lContado, QStringLiteral("Total de contado"), &ColoresCaptura::contado_fuente_color,
                                   &ColoresCaptura::contado_color));
    columna->addWidget(creaMuestra(lCredito, QStringLiteral("Total de crédito"), &ColoresCaptura::credito_fuente_color,
                                   &ColoresCaptura::credito_color));
    columna->addLayout(botones);

    // This handler also runs when `bRestaurarClick` calls `setValue`. That is how a restored size
    // gets into `m_colores`.
    connect(eTamano, &QSpinBox::valueChanged, this, [this](int tam) {
        m_colores.fuente_tam = tam;
        muestra();
    });
    connect(bFuente, &QPushButton::clicked, this, &Tfov_colores::bFuenteClick);
    connect(bRestaurar, &QPushButton::clicked, this, &Tfov_colores::bRestaurarClick);
    connect(bGuardar, &QPushButton::clicked, this, &Tfov_colores::bGuardarClick);
    connect(bCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // No signal fires for the values loaded in the initialiser, so the samples must be painted
    // once here.
    muestra();
}

// `texto` and `fondo` are pointers to members of `ColoresCaptura`. Each lambda captures its own
// pointer by value, so each button edits only its own field.
QWidget* Tfov_colores::creaMuestra(QLabel* muestra, const QString& titulo, QColor ColoresCaptura::*texto,
                                   QColor ColoresCaptura::*fondo)
{
    auto* grupo = new QGroupBox(titulo, this);
    auto* bTexto = new QPushButton(QStringLiteral("Color de la &fuente"), grupo);
    auto* bFondo = new QPushButton(QStringLiteral("Color d&el fondo"), grupo);
    muestra->setMinimumSize(380, 44);
    auto* botones = new QVBoxLayout;
    botones->addWidget(bTexto);
    botones->addWidget(bFondo);
    auto* fila = new QHBoxLayout(grupo);
    fila->addWidget(muestra, 1);
    fila->addLayout(botones);
    connect(bTexto, &QPushButton::clicked, this, [this, texto] { eligeColor(texto); });
    connect(bFondo, &QPushButton::clicked, this, [this, fondo] { eligeColor(fondo); });
    return grupo;
}

void Tfov_colores::eligeColor(QColor ColoresCaptura::*campo)
{
    // `getColor` opens on the current value of the field. A cancelled dialog returns an invalid
    // colour, which leaves `m_colores` unchanged.
    const QColor color = QColorDialog::getColor(m_colores.*campo, this, windowTitle());
    if (!color.isValid())
        return;
    m_colores.*campo = color;
    muestra();
}

void Tfov_colores::muestra()
{
    const ColoresCaptura& c = m_colores;
    // The font button shows the family name. All three samples share one family and one size.
    bFuente->setText(c.fuente);
    pinta(lMuestra, c.fuente, c.fuente_tam, c.fuente_color, c.fondo_color);
    pinta(lContado, c.fuente, c.fuente_tam, c.contado_fuente_color, c.contado_color);
    pinta(lCredito, c.fuente, c.fuente_tam, c.credito_fuente_color, c.credito_color);
}

void Tfov_colores::bFuenteClick()
{
    bool elegida = false;
    // The dialog starts from the sample's current font. Only the family is kept, because the point
    // size stays under the spin box's control.
    const QFont fuente = QFontDialog::getFont(&elegida, lMuestra->font(), this, QStringLiteral("Fuente"));
    if (!elegida)
        return;
    m_colores.fuente = fuente.family();
    muestra();
}

// Only the general sample goes back; the font name and the totals' colours stay.
void Tfov_colores::bRestaurarClick()
{
    const ColoresCaptura d = ColoresCaptura::predeterminados(palette());
    m_colores.fuente_color = d.fuente_color;
    m_colores.fondo_color = d.fondo_color;
    // The size goes through the spin box so its signal copies it into `m_colores`. `muestra` still
    // runs afterwards because the colours change, and `setValue` emits nothing when the size is
    // already the default.
    eTamano->setValue(d.fuente_tam);
    muestra();
}

void Tfov_colores::bGuardarClick()
{
    // On failure `m_colores` keeps the unsaved edits, so "Guardar" can be pressed again.
    if (EjecutaConAviso([this] { GuardaColoresCaptura(m_ruta, m_colores); }))
        Q_EMIT coloresGuardados(m_colores);
}
