/*
 * Keeps two parallel lists, keys and guarded window pointers, that share indexes. Every lookup is
 * a linear search by key or by window.
 */
#include "app/ventanas_abiertas.h"

QObject* VentanasAbiertas::busca(const QString& clave) const
{
    const qsizetype i = m_claves.indexOf(clave);
    // A destroyed window reads as null through its QPointer, even though its entry is still in the
    // lists.
    return i < 0 ? nullptr : m_ventanas.at(i).data();
}

void VentanasAbiertas::agrega(const QString& clave, QObject* ventana)
{
    const qsizetype i = m_claves.indexOf(clave);
    // A duplicate key replaces its window in place, so each key appears once.
    if (i >= 0) {
        m_ventanas[i] = ventana;
        return;
    }
    m_claves.append(clave);
    m_ventanas.append(ventana);
}

bool VentanasAbiertas::quita(QObject* ventana)
{
    for (qsizetype i = 0; i < m_ventanas.size(); ++i) {
        if (m_ventanas.at(i) == ventana) {
            // Both lists lose the same index, which keeps them aligned. Only the first matching
            // entry is removed.
            m_claves.removeAt(i);
            m_ventanas.removeAt(i);
            return true;
        }
    }
    return false;
}

QObject* VentanasAbiertas::quita(const QString& clave)
{
    const qsizetype i = m_claves.indexOf(clave);
    if (i < 0)
        return nullptr;
    QObject* ventana = m_ventanas.at(i).data();
    m_claves.removeAt(i);
    m_ventanas.removeAt(i);
    return ventana;
}
