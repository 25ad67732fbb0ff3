#pragma once

#include <QString>

#include <vector>

// Printing of benchmark figures: one line each, with its target, and
// whether every figure met its target (the command's exit status).
class Figuras {
public:
    // A line of its own, flushed at once (a long run shows its progress).
    static void imprime(const QString& texto);
    static double mediana(std::vector<double> valores);

    // "texto: valor unidad (objetivo < limite unidad)"; a miss is marked and remembered.
    void menorQue(const QString& texto, double valor, double limite, const QString& unidad, int decimales);
    // The same with the target "<= limite".
    void hasta(const QString& texto, double valor, double limite, const QString& unidad, int decimales);
    // The same with the target ">= limite" (a rate).
    void alMenos(const QString& texto, double valor, double limite, const QString& unidad, int decimales);

    bool cumplen() const { return m_fallas == 0; }

private:
    void figura(const QString& texto, double valor, bool cumple, const QString& objetivo, const QString& unidad,
                int decimales);

    int m_fallas = 0;
};
