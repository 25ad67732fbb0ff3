#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QCheckBox;

// A framed group of check boxes, one per item, laid out in columns the way
// a radio group lays out its buttons: items run down a column, then on to
// the next one.
class TSafeCheckGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TSafeCheckGroup(QWidget* parent = nullptr);

    int Columns() const { return m_columnas; }
    void setColumns(int columnas); // 1 to 16
    const QStringList& Items() const { return m_items; }
    void setItems(const QStringList& items);
    int ItemIndex() const { return m_itemIndex; } // the item clicked last; -1 none

    QCheckBox* boton(int indice) const { return m_botones.value(indice); }
    bool marcado(int indice) const;
    // Sets a box without counting as a click.
    void setMarcado(int indice, bool marcado);

Q_SIGNALS:
    void OnButtonClick(int indice, bool marcado);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void acomoda();

    int m_columnas = 1;
    QStringList m_items;
    QList<QCheckBox*> m_botones;
    int m_itemIndex = -1;
};
