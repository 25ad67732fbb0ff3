#pragma once

#include <QStringList>

#include <random>

// Deterministic randomness: the same options give the same demo data.
class DemoRandom {
public:
    explicit DemoRandom(unsigned seed = 20250601u) : m_engine(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_engine); }
    bool chance(double probability) { return real(0.0, 1.0) < probability; }
    const QString& pick(const QStringList& list) { return list[between(0, int(list.size()) - 1)]; }
    // A value spread evenly on a logarithmic scale: many cheap, few dear.
    double logBetween(double low, double high);

private:
    std::mt19937 m_engine;
};
