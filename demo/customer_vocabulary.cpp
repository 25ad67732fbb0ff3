/*
 * Keeps fixed Spanish word lists for demo names and addresses, each a function-local static built
 * on first call and returned by reference. personName and businessName turn an integer into a name
 * by mixed-radix indexing over these lists. A caller that passes increasing counters gets distinct
 * names until the combinations run out. After that, the same names come back with a number added.
 */
#include "customer_vocabulary.h"

// 40 first names, some of them compound. Their count sets the lowest digit of personName.
const QStringList& CustomerVocabulary::firstNames()
{
    static const QStringList list = {
        QStringLiteral("José Luis"), QStringLiteral("María Guadalupe"), QStringLiteral("Juan Carlos"),
        QStringLiteral("Ana María"), QStringLiteral("Francisco Javier"), QStringLiteral("Verónica"),
        QStringLiteral("Miguel Ángel"), QStringLiteral("Patricia"), QStringLiteral("Jesús"), QStringLiteral("Alejandra"),
        QStringLiteral("Roberto"), QStringLiteral("Leticia"), QStringLiteral("Jorge"), QStringLiteral("Gabriela"),
        QStringLiteral("Ricardo"), QStringLiteral("Adriana"), QStringLiteral("Fernando"), QStringLiteral("Claudia"),
        QStringLiteral("Arturo"), QStringLiteral("Rosa María"), QStringLiteral("Eduardo"), QStringLiteral("Silvia"),
        QStringLiteral("Sergio"), QStringLiteral("Norma Angélica"), QStringLiteral("Raúl"), QStringLiteral("Martha Elena"),
        QStringLiteral("Salvador"), QStringLiteral("Karla"), QStringLiteral("Héctor"), QStringLiteral("Yolanda"),
        QStringLiteral("Armando"), QStringLiteral("Lucía"), QStringLiteral("Alfredo"), QStringLiteral("Mónica"),
        QStringLiteral("Ramón"), QStringLiteral("Laura"), QStringLiteral("Enrique"), QStringLiteral("Teresa"),
        QStringLiteral("Óscar"), QStringLiteral("Elizabeth"),
    };
    return list;
}

// 60 surnames, used for both the first and the second surname.
const QStringList& CustomerVocabulary::surnames()
{
    static const QStringList list = {
        QStringLiteral("Hernández"), QStringLiteral("García"), QStringLiteral("Martínez"), QStringLiteral("López"),
        QStringLiteral("González"), QStringLiteral("Rodríguez"), QStringLiteral("Pérez"), QStringLiteral("Sánchez"),
        QStringLiteral("Ramírez"), QStringLiteral("Cruz"), QStringLiteral("Flores"), QStringLiteral("Gómez"),
        QStringLiteral("Morales"), QStringLiteral("Vázquez"), QStringLiteral("Reyes"), QStringLiteral("Jiménez"),
        QStringLiteral("Torres"), QStringLiteral("Díaz"), QStringLiteral("Gutiérrez"), QStringLiteral("Ruiz"),
        QStringLiteral("Mendoza"), QStringLiteral("Aguilar"), QStringLiteral("Ortiz"), QStringLiteral("Moreno"),
        QStringLiteral("Castillo"), QStringLiteral("Romero"), QStringLiteral("Álvarez"), QStringLiteral("Méndez"),
        QStringLiteral("Chávez"), QStringLiteral("Rivera"), QStringLiteral("Juárez"), QStringLiteral("Ramos"),
        QStringLiteral("Domínguez"), QStringLiteral("Herrera"), QStringLiteral("Medina"), QStringLiteral("Castro"),
        QStringLiteral("Vargas"), QStringLiteral("Guzmán"), QStringLiteral("Velázquez"), QStringLiteral("Muñoz"),
        QStringLiteral("Rojas"), QStringLiteral("Contreras"), QStringLiteral("Salazar"), QStringLiteral("Luna"),
        QStringLiteral("Ortega"), QStringLiteral("Cervantes"), QStringLiteral("Padilla"), QStringLiteral("Navarro"),
        QStringLiteral("Orozco"), QStringLiteral("Estrada"), QStringLiteral("Cárdenas"), QStringLiteral("Ibarra"),
        QStringLiteral("Becerra"), QStringLiteral("Villalobos"), QStringLiteral("Zúñiga"), QStringLiteral("Macías"),
        QStringLiteral("Partida"), QStringLiteral("Ochoa"), QStringLiteral("Quintero"), QStringLiteral("Solís"),
    };
    return list;
}

// 15 business kinds, the lowest digit of businessName.
const QStringList& CustomerVocabulary::businessKinds()
{
    static const QStringList list = {
        QStringLiteral("Construcciones"), QStringLiteral("Ferretería"), QStringLiteral("Materiales"),
        QStringLiteral("Grupo Constructor"), QStringLiteral("Inmobiliaria"), QStringLiteral("Instalaciones Eléctricas"),
        QStringLiteral("Plomería y Gas"), QStringLiteral("Acabados"), QStringLiteral("Herrería"),
        QStringLiteral("Carpintería"), QStringLiteral("Pinturas"), QStringLiteral("Mantenimiento Industrial"),
        QStringLiteral("Servicios Agrícolas"), QStringLiteral("Impermeabilizaciones"), QStringLiteral("Desarrollos"),
    };
    return list;
}

// 30 business name parts, the middle digit of businessName.
const QStringList& CustomerVocabulary::businessNames()
{
    static const QStringList list = {
        QStringLiteral("del Bajío"), QStringLiteral("La Providencia"), QStringLiteral("San José"),
        QStringLiteral("de Occidente"), QStringLiteral("El Roble"), QStringLiteral("Santa Fe"), QStringLiteral("Tapatía"),
        QStringLiteral("Los Altos"), QStringLiteral("La Esperanza"), QStringLiteral("del Valle"), QStringLiteral("Atemajac"),
        QStringLiteral("El Pedregal"), QStringLiteral("San Miguel"), QStringLiteral("La Huerta"), QStringLiteral("Chapala"),
        QStringLiteral("Tequila"), QStringLiteral("Nueva Galicia"), QStringLiteral("El Mirador"), QStringLiteral("Las Águilas"),
        QStringLiteral("Del Norte"), QStringLiteral("Moderna"), QStringLiteral("Real"), QStringLiteral("Unión"),
        QStringLiteral("Alianza"), QStringLiteral("Integral"), QStringLiteral("Hermanos Ruiz"),
        QStringLiteral("Hermanos Navarro"), QStringLiteral("Ortega e Hijos"), QStringLiteral("Zamora"),
        QStringLiteral("Universal"),
    };
    return list;
}

// Each form starts with ", " so it attaches directly to the name. The empty fourth entry yields a
// business name with no legal form.
const QStringList& CustomerVocabulary::legalForms()
{
    static const QStringList list = {QStringLiteral(", S.A. de C.V."), QStringLiteral(", S. de R.L. de C.V."),
                                     QStringLiteral(", S.A.S. de C.V."), QString()};
    return list;
}

const QStringList& CustomerVocabulary::streets()
{
    static const QStringList list = {
        QStringLiteral("Av. Juárez"), QStringLiteral("Av. Hidalgo"), QStringLiteral("Calle Morelos"),
        QStringLiteral("Av. Vallarta"), QStringLiteral("Calle Independencia"), QStringLiteral("Av. Revolución"),
        QStringLiteral("Calle Allende"), QStringLiteral("Av. López Mateos"), QStringLiteral("Calle Zaragoza"),
        QStringLiteral("Av. Patria"), QStringLiteral("Calle Pedro Moreno"), QStringLiteral("Av. de las Américas"),
        QStringLiteral("Calle Niños Héroes"), QStringLiteral("Av. Chapultepec"), QStringLiteral("Calle Colón"),
        QStringLiteral("Av. Federalismo"), QStringLiteral("Calle Reforma"), QStringLiteral("Av. Álvaro Obregón"),
    };
    return list;
}

const QStringList& CustomerVocabulary::neighbourhoods()
{
    static const QStringList list = {
        QStringLiteral("Col. Centro"), QStringLiteral("Col. Americana"), QStringLiteral("Col. Chapalita"),
        QStringLiteral("Col. Providencia"), QStringLiteral("Col. Jardines del Bosque"), QStringLiteral("Col. Oblatos"),
        QStringLiteral("Col. Santa Tere"), QStringLiteral("Col. Las Águilas"), QStringLiteral("Col. Del Fresno"),
        QStringLiteral("Col. Tlaquepaque Centro"), QStringLiteral("Col. Atemajac"), QStringLiteral("Col. Huentitán"),
    };
    return list;
}

// The two empty entries make roughly two in seven addresses lack a reference.
const QStringList& CustomerVocabulary::references()
{
    static const QStringList list = {
        QStringLiteral("Entre calle Libertad y Mina"), QStringLiteral("Frente al mercado"),
        QStringLiteral("Junto a la farmacia"), QStringLiteral("Esquina con Av. Central"),
        QStringLiteral("Portón negro"), QString(), QString(),
    };
    return list;
}

QString CustomerVocabulary::personName(int n)
{
    // Walk the three lists with different strides so that names stay distinct.
    const int f = int(firstNames().size());
    const int s = int(surnames().size());
    // One cycle covers 40 * 60 * 60 = 144000 names. n must not be negative, since a negative n
    // gives negative indices.
    const int i = n % (f * s * s);
    // i splits into a, b and c, with i = a + 40b + 2400c. The first surname is b and the second is
    // (b + c) mod 60, so each i in the cycle gives a different triple. For example, n = 2411 gives
    // a = 11, b = 0 and c = 1: Leticia Hernández García.
    QString name = firstNames()[i % f] + QLatin1Char(' ') + surnames()[(i / f) % s] + QLatin1Char(' ')
        + surnames()[(i / f / s + i / f) % s];
    // Past the first cycle the same triple returns with the cycle number: n = 144011 gets " 2"
    // after the second surname.
    const int repeat = n / (f * s * s);
    return repeat == 0 ? name : name + QStringLiteral(" %1").arg(repeat + 1);
}

QString CustomerVocabulary::businessName(int n)
{
    const int k = int(businessKinds().size());
    const int b = int(businessNames().size());
    const int l = int(legalForms().size());
    // One cycle covers 15 * 30 * 4 = 1800 names. Kind is i mod 15, name part is (i / 15) mod 30
    // and legal form is (i / 450) mod 4.
    const int i = n % (k * b * l);
    // For example, n = 31 gives kind 1, part 2 and form 0: "Ferretería San José, S.A. de C.V.".
    QString name = businessKinds()[i % k] + QLatin1Char(' ') + businessNames()[(i / k) % b] + legalForms()[(i / k / b) % l];
    const int repeat = n / (k * b * l);
    // Repeats put the cycle number before the legal form, so n = 1800 gives "Construcciones del
    // Bajío 2, S.A. de C.V.".
    return repeat == 0 ? name : businessKinds()[i % k] + QLatin1Char(' ') + businessNames()[(i / k) % b]
            + QStringLiteral(" %1").arg(repeat + 1) + legalForms()[(i / k / b) % l];
}
