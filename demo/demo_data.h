#pragma once

#include "demo_options.h"

#include <QString>

#include <functional>

namespace db {
class Attachment;
}

// Fills the company database of the demo with its generated data, stage by
// stage, each in its own committed transaction.
class DemoData {
public:
    using Log = std::function<void(const QString&)>;

    DemoData(db::Attachment& company, const DemoOptions& options) : m_company(company), m_options(options) {}

    void generate(const Log& log);

private:
    db::Attachment& m_company;
    DemoOptions m_options;
};
