/*
 * Builds a ribbon on QTabWidget in three steps. AgregaPestana adds a tab whose row layout ends in
 * a stretch. AgregaGrupo inserts a framed group before that stretch. AgregaBoton puts a tool
 * button for an action into a group's "botones" container. Calls must follow that order, since
 * each step finds what the previous one built. Optional Alt shortcuts switch to a tab or trigger a
 * button's action.
 */
#include "app/cinta.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Light grey ribbon with a soft gradient.
const char* const kEstilo = R"(
QTabWidget#cinta::pane {
    border: 1px solid #a7afbb;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #dfe3e9);
    top: -1px;
}
QTabWidget#cinta QTabBar::tab {
    padding: 4px 16px;
    margin-right: 2px;
    border: 1px solid transparent;
    color: #243040;
}
QTabWidget#cinta QTabBar::tab:selected {
    background: #fbfcfd;
    border: 1px solid #a7afbb;
    border-bottom-color: #fbfcfd;
}
QTabWidget#cinta QTabBar::tab:hover:!selected { background: #e8ecf1; }
QFrame#grupoCinta { border: none; border-right: 1px solid #bcc3cd; }
QLabel#tituloGrupo { color: #505a68; }
QTabWidget#cinta QToolButton {
    border: 1px solid transparent;
    border-radius: 3px;
    padding: 2px 6px;
    color: #1d2733;
}
QTabWidget#cinta QToolButton:hover { background: #fdeab0; border-color: #e2c062; }
QTabWidget#cinta QToolButton:pressed { background: #f8d474; }
QTabWidget#cinta QToolButton:disabled { color: #98a0aa; }
)";

} // namespace

Cinta::Cinta(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("cinta"));
    // The style sheet's selectors depend on the object names "cinta", "grupoCinta" and
    // "tituloGrupo" set in this file.
    setStyleSheet(QString::fromLatin1(kEstilo));
    setDocumentMode(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QKeySequence Cinta::TeclaAlt(QChar tecla)
{
    // Letter key codes are the uppercase code points, so 'a' and 'A' both give Alt+A.
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(tecla.toUpper().unicode())));
}

QWidget* Cinta::AgregaPestana(const QString& titulo, QChar tecla)
{
    auto* pestana = new QWidget(this);
    auto* fila = new QHBoxLayout(pestana);
    fila->setContentsMargins(4, 3, 4, 1);
    fila->setSpacing(0);
    // The trailing stretch keeps the groups packed to the left; AgregaGrupo inserts every group
    // before it.
    fila->addStretch(1);
    const int indice = addTab(pestana, titulo);
    if (!tecla.isNull()) {
        setTabToolTip(indice, TeclaAlt(tecla).toString(QKeySequence::NativeText));
        // Parented to the ribbon, so the shortcut lives as long as the ribbon and switches to the
        // tab from anywhere in its window.
        auto* atajo = new QShortcut(TeclaAlt(tecla), this);
        connect(atajo, &QShortcut::activated, this, [this, pestana] { setCurrentWidget(pestana); });
    }
    return pestana;
}

QWidget* Cinta::AgregaGrupo(QWidget* pestana, const QString& titulo)
{
    auto* grupo = new QFrame(pestana);
    grupo->setObjectName(QStringLiteral("grupoCinta"));
    auto* botones = new QWidget(grupo);
    botones->setObjectName(QStringLiteral("botones"));
    auto* filaBotones = new QHBoxLayout(botones);
    filaBotones->setContentsMargins(2, 0, 2, 0);
    filaBotones->setSpacing(2);
    auto* etiqueta = new QLabel(titulo, grupo);
    etiqueta->setObjectName(QStringLiteral("tituloGrupo"));
    etiqueta->setAlignment(Qt::AlignCenter);
    auto* columna = new QVBoxLayout(grupo);
    columna->setContentsMargins(4, 0, 6, 0);
    columna->setSpacing(1);
    columna->addWidget(botones, 1);
    columna->addWidget(etiqueta);
    // Assumes the layout AgregaPestana created. count() - 1 is the stretch's index, so groups keep
    // the order they were added: the first goes in at 0, the second at 1.
    auto* fila = static_cast<QHBoxLayout*>(pestana->layout());
    fila->insertWidget(fila->count() - 1, grupo);
    return grupo;
}

QToolButton* Cinta::AgregaBoton(QWidget* grupo, QAction* accion, QChar tecla)
{
    // grupo must come from AgregaGrupo; otherwise no "botones" child exists.
    auto* botones = grupo->findChild<QWidget*>(QStringLiteral("botones"));
    auto* boton = new QToolButton(botones);
    boton->setDefaultAction(accion);
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setIconSize(QSize(32, 32));
    boton->setMinimumWidth(72);
    boton->setAutoRaise(true);
    botones->layout()->addWidget(boton);
    // A lone tool button does not follow the visibility of its action.
    boton->setVisible(accion->isVisible());
    connect(accion, &QAction::changed, boton, [boton, accion] { boton->setVisible(accion->isVisible()); });
    if (!tecla.isNull()) {
        auto* atajo = new QShortcut(TeclaAlt(tecla), this);
        // The shortcut fires whatever the action's state, so the action is triggered only while it
        // is enabled and visible.
        connect(atajo, &QShortcut::activated, accion, [accion] {
            if (accion->isEnabled() && accion->isVisible())
                accion->trigger();
        });
    }
    return boton;
}
