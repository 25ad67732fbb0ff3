/*
 * Writes count customers into clientes, claves_clientes, dirs_clientes and RFCS_LCO, drawing every
 * varying value from the shared DemoRandom in a fixed order. Two blocks are reserved from
 * ID_CATALOGOS. The first holds the customer ids, so index i becomes first + i. The second holds
 * count * 4 ids, which the key, former key, address and tax rows take in the order they are
 * inserted. Index 0 is the walk-in customer with fixed values, and index 2 gets an address made
 * only of composed text.
 */
#include "customer_generator.h"

#include "customer_vocabulary.h"
#include "demo_random.h"
#include "insert_statement.h"

#include <QDateTime>

namespace {

const QString kMainAddress = QStringLiteral("Dirección principal");
const QString kGenericRfc = QStringLiteral("XAXX010101000");

// Builds count uppercase letters, each 'A' plus a draw from 0 to 25.
QString letters(DemoRandom& random, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QLatin1Char(char('A' + random.between(0, 25)));
    return s;
}

// Builds an RFC-shaped string: 4 letters for a person or 3 for a business, then the yyMMdd of a
// date up to about 45 years after 1955-01-01, then three characters from an alphabet without I, O
// or Q. For example, a person born 1978-03-09 gives four letters, then 780309, then three
// characters, 13 in all; a business gives 12.
QString rfc(DemoRandom& random, bool person)
{
    const QDate born = QDate(1955, 1, 1).addDays(random.between(0, 365 * 45));
    static const QString homoclave = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ0123456789");
    QString tail;
    for (int i = 0; i < 3; ++i)
        tail += homoclave[random.between(0, int(homoclave.size()) - 1)];
    return letters(random, person ? 4 : 3) + born.toString(QStringLiteral("yyMMdd")) + tail;
}

} // namespace

void CustomerGenerator::generate(int count)
{
    // Customer ids form one contiguous block, which lets the loop derive each id from its index.
    const int first = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count);
    // Key, address and tax row of each customer, and a former key of some.
    const int firstOther = reserveIds(m_attachment, m_transaction, QStringLiteral("ID_CATALOGOS"), count * 4);
    // At most four rows per customer draw from this counter: the key, the possible former key, the
    // address and the possible tax row.
    int otherId = firstOther;
    InsertStatement customer(m_attachment, m_transaction, QStringLiteral("clientes"),
                             {QStringLiteral("cliente_id"), QStringLiteral("nombre"), QStringLiteral("contacto1"),
                              QStringLiteral("estatus"), QStringLiteral("causa_susp"), QStringLiteral("limite_credito"),
                              QStringLiteral("moneda_id"), QStringLiteral("cond_pago_id"),
                              QStringLiteral("tipo_cliente_id"), QStringLiteral("zona_cliente_id"),
                              QStringLiteral("cobrar_impuestos"), QStringLiteral("vendedor_id"),
                              QStringLiteral("usuario_creador"), QStringLiteral("fecha_hora_creacion"),
                              QStringLiteral("usuario_aut_creacion"), QStringLiteral("usuario_ult_modif"),
                              QStringLiteral("fecha_hora_ult_modif")});
    InsertStatement key(m_attachment, m_transaction, QStringLiteral("claves_clientes"),
                        {QStringLiteral("clave_cliente_id"), QStringLiteral("clave_cliente"),
                         QStringLiteral("cliente_id"), QStringLiteral("rol_clave_cli_id")});
    InsertStatement address(m_attachment, m_transaction, QStringLiteral("dirs_clientes"),
                            {QStringLiteral("dir_cli_id"), QStringLiteral("cliente_id"), QStringLiteral("nombre_consig"),
                             QStringLiteral("calle"), QStringLiteral("nombre_calle"), QStringLiteral("num_exterior"),
                             QStringLiteral("num_interior"), QStringLiteral("colonia"), QStringLiteral("referencia"),
                             QStringLiteral("ciudad_id"), QStringLiteral("estado_id"), QStringLiteral("pais_id"),
                             QStringLiteral("codigo_postal"), QStringLiteral("telefono1"), QStringLiteral("email"),
                             QStringLiteral("rfc_curp"), QStringLiteral("es_dir_ppal"),
                             QStringLiteral("usar_para_envios"), QStringLiteral("usar_para_facturar"),
                             QStringLiteral("Tipo_Persona"), QStringLiteral("Clave_Regimen_Fiscal")});
    InsertStatement fiscal(m_attachment, m_transaction, QStringLiteral("RFCS_LCO"),
                           {QStringLiteral("RFC_LCO_ID"), QStringLiteral("RFC"), QStringLiteral("NOMBRE_FISCAL"),
                            QStringLiteral("DOMICILIO_FISCAL"), QStringLiteral("ESTATUS_VERIFICACION")});

    // City id -> state id of the seed catalog.
    static const int stateOfCity[] = {0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    static const QStringList personRegimes = {QStringLiteral("612"), QStringLiteral("626"), QStringLiteral("605"),
                                              QStringLiteral("621")};
    static const QStringList businessRegimes = {QStringLiteral("601"), QStringLiteral("626"), QStringLiteral("623")};
    // Customers are created two years back, each 600 seconds after the previous one.
    const QDateTime start = QDateTime::currentDateTime().addDays(-730);
    int people = 0;
    int businesses = 0;
    // Ensures that only the first tax row written gets a null verification status.
    bool unverifiedDone = false;
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        const bool walkIn = i == 0;
        const bool person = walkIn || m_random.chance(0.7);
        // People take personName(11), personName(48), personName(85) and so on, a stride of 37.
        // Businesses take businessName(0), businessName(1) and so on.
        const QString name = walkIn ? QStringLiteral("Público en General")
                             : person ? CustomerVocabulary::personName(people++ * 37 + 11)
                                      : CustomerVocabulary::businessName(businesses++);
        // Status: most active; some inactive, some suspended for credit or for sales.
        QString status = QStringLiteral("A");
        QString reason;
        if (!walkIn) {
            // Draws 1 to 4 give B, 5 to 8 give C and 9 to 11 give V; anything higher stays A.
            const int r = m_random.between(1, 100);
            if (r <= 4) {
                status = QStringLiteral("B");
                reason = QStringLiteral("Cliente sin movimientos");
            } else if (r <= 8) {
                status = QStringLiteral("C");
                reason = QStringLiteral("Adeudo vencido");
            } else if (r <= 11) {
                status = QStringLiteral("V");
                reason = QStringLiteral("Documentación pendiente");
            }
        }
        // Payment conditions: cash for the walk-in customer and most people.
        const bool credit = !walkIn && m_random.chance(person ? 0.25 : 0.75);
        const int condition = credit ? m_random.between(2, 5) : (m_random.chance(0.85) ? 1 : 6);
        const double limit = credit ? m_random.between(1, 40) * 5000.0 : 0.0;
        const int type = walkIn ? 1 : (person ? (m_random.chance(0.6) ? 1 : 2) : m_random.between(2, 4));
        const int zone = m_random.between(1, 4);
        // Because || short-circuits, the walk-in customer consumes no random draw here. Reordering
        // any draw shifts every value generated after it.
        const QVariant salesperson = walkIn || m_random.chance(0.3) ? QVariant() : QVariant(m_random.between(1, 5));
        const QDateTime created = start.addSecs(qint64(i) * 600);
        const QDateTime modified = created.addDays(m_random.between(0, 200));
        // People have no contact, while businesses get personName(i) as their contact. About 0.5%
        // of customers other than the walk-in have taxes disabled (N).
        customer.insert({id, name, person ? QVariant() : QVariant(CustomerVocabulary::personName(i)), status,
                         reason.isEmpty() ? QVariant() : QVariant(reason), limit, 1, condition, type, zone,
                         walkIn || m_random.chance(0.995) ? QStringLiteral("S") : QStringLiteral("N"), salesperson,
                         QStringLiteral("SYSDBA"), created, QStringLiteral("SYSDBA"), QStringLiteral("SYSDBA"),
                         modified});
        // Index 0 gets key C00001, index 41 gets C00042.
        const QString mainKey = QStringLiteral("C%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        key.insert({otherId++, mainKey, id, 1});
        // Some customers keep the key they had before, added after the main one.
        if (i % 10 == 5)
            key.insert({otherId++, QStringLiteral("ANT-") + mainKey, id, 2});

        // city 1 to 14 indexes stateOfCity, whose entry 0 is never used.
        const int city = walkIn ? 1 : m_random.between(1, 14);
        const QString street = m_random.pick(CustomerVocabulary::streets());
        const QString number = QString::number(m_random.between(10, 3999));
        const QString inner = m_random.chance(0.2) ? QStringLiteral("Int. %1").arg(m_random.between(1, 12)) : QString();
        const QString colony = m_random.pick(CustomerVocabulary::neighbourhoods());
        const QString reference = m_random.pick(CustomerVocabulary::references());
        // Joins the lines with CRLF. Without an interior number the first line ends in a space,
        // and the reference can be an empty entry of the list.
        const QString composed = street + QLatin1Char(' ') + number + QLatin1Char(' ') + inner + QStringLiteral("\r\n")
            + colony + QStringLiteral("\r\n") + reference;
        // Some people never gave an RFC; the walk-in customer has the generic one.
        const QString taxId = walkIn ? kGenericRfc : (person && m_random.chance(0.15) ? QString() : rfc(m_random, person));
        // Postal codes fall between 44100 and 45900.
        const QString postalCode = QString::number(44100 + m_random.between(0, 1800));
        const QString phone = QStringLiteral("33 %1 %2").arg(m_random.between(1000, 3999)).arg(m_random.between(1000, 9999));
        const QString mail = walkIn || m_random.chance(0.3)
            ? QString()
            : QStringLiteral("cliente%1@correo.example").arg(i + 1);
        // One address from before the ERP kept its parts: only the composed text.
        const bool composedOnly = i == 2;
        // Gives a null value for every separate part of that one address, and the text itself for
        // all others.
        const auto part = [composedOnly](const QString& text) { return composedOnly ? QVariant() : QVariant(text); };
        address.insert({otherId++, id, kMainAddress, composed, part(street), part(number), part(inner), part(colony),
                        part(reference), city,
                        stateOfCity[city], 1, postalCode, phone, mail, taxId, QStringLiteral("S"), QStringLiteral("S"),
                        QStringLiteral("S"), person ? QStringLiteral("F") : QStringLiteral("M"),
                        walkIn ? QStringLiteral("616")
                               : (person ? m_random.pick(personRegimes) : m_random.pick(businessRegimes))});
        // The first tax row was never verified.
        if (!taxId.isEmpty() && !walkIn) {
            fiscal.insert({otherId++, taxId, name.toUpper(), postalCode,
                           unverifiedDone ? QVariant(QStringLiteral("C")) : QVariant()});
            unverifiedDone = true;
        }
    }
}
