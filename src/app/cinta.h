#pragma once

#include <QTabWidget>

class QAction;
class QToolButton;

// The main window's ribbon: tabs of titled groups of large buttons, each
// button showing an action. Key tips are Alt + letter.
class Cinta : public QTabWidget {
    Q_OBJECT

public:
    explicit Cinta(QWidget* parent = nullptr);

    QWidget* AgregaPestana(const QString& titulo, QChar tecla = QChar());
    QWidget* AgregaGrupo(QWidget* pestana, const QString& titulo);
    QToolButton* AgregaBoton(QWidget* grupo, QAction* accion, QChar tecla = QChar());

    static QKeySequence TeclaAlt(QChar tecla);
};
