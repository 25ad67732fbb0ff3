/*
 * Prints benchmark figures one line each and counts the ones that miss their target. menorQue,
 * hasta and alMenos differ only in the comparison and the target text they hand to figura, which
 * formats the line and counts misses for cumplen.
 */
#include "figuras.h"

#include <algorithm>
#include <cstdio>

void Figuras::imprime(const QString& texto)
{
    std::fputs(qPrintable(texto + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Takes the vector by value, so sorting leaves the caller's copy untouched. An empty vector gives
// 0.
double Figuras::mediana(std::vector<double> valores)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    // An odd count takes the middle value. An even count averages the two middle ones, so
    // {9,1,4,2} sorts to {1,2,4,9} and gives (2+4)/2 = 3.
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

void Figuras::menorQue(const QString& texto, double valor, double limite, const QString& unidad, int decimales)
{
    figura(texto, valor, valor < limite, QStringLiteral("< ") + QString::number(limite), unidad, decimales);
}

void Figuras::hasta(const QString& texto, double valor, double limite, const QString& unidad, int decimales)
{
    figura(texto, valor, valor <= limite, QStringLiteral("<= ") + QString::number(limite), unidad, decimales);
}

void Figuras::alMenos(const QString& texto, double valor, double limite, const QString& unidad, int decimales)
{
    figura(texto, valor, valor >= limite, QStringLiteral(">= ") + QString::number(limite), unidad, decimales);
}

void Figuras::figura(const QString& texto, double valor, bool cumple, const QString& objetivo, const QString& unidad,
                     int decimales)
{
    // The unit follows both the value and the target after one space, or is left out when it is
    // empty.
    const QString sufijo = unidad.isEmpty() ? QString() : QLatin1Char(' ') + unidad;
    if (!cumple)
        ++m_fallas;
    // With unit "ms" and 2 decimals this gives, for example, "Guardar: 72.50 ms (objetivo < 60 ms)
    // NO CUMPLE".
    imprime(QStringLiteral("%1: %2%3 (objetivo %4%3)%5")
                .arg(texto, QString::number(valor, 'f', decimales), sufijo, objetivo,
                     cumple ? QString() : QStringLiteral("  NO CUMPLE")));
}
