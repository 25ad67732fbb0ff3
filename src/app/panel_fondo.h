#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's client area: a tiled picture with the company name, and
// the parent of the hosted module windows, which it keeps maximised.
class PanelFondo : public QWidget {
    Q_OBJECT

public:
    explicit PanelFondo(QWidget* parent = nullptr);

    void setNomEmp(const QString& nombre);
    const QString& NomEmp() const { return m_nomEmp; }

    QPixmap BackImage;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void PintaFondo(QPainter& p);

    QString m_nomEmp;
};
