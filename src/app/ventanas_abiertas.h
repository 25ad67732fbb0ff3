#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The module windows open in the main window: one window per key (class
// name + title suffix), so a module is never opened twice. The windows are
// not owned; an entry whose window was destroyed reads as absent.
class VentanasAbiertas {
public:
    QObject* busca(const QString& clave) const;
    void agrega(const QString& clave, QObject* ventana);
    // Removes the entry of the window; false when it was not registered.
    bool quita(QObject* ventana);
    // Removes the entry of the key and returns its window (or nullptr).
    QObject* quita(const QString& clave);

    int cuenta() const { return int(m_claves.size()); }
    const QStringList& claves() const { return m_claves; }

private:
    QStringList m_claves;
    QList<QPointer<QObject>> m_ventanas; // same indexes as m_claves
};
