/*
 * Fills the company database in a fixed sequence of stages, each in its own transaction that
 * commits before the next stage starts. All the stages share one seeded DemoRandom, so the same
 * options give the same rows. Reordering a stage that uses random, or adding one before it,
 * changes every value generated after it. Index statistics are refreshed after the article and
 * customer inserts.
 */
#include "demo_data.h"

#include "article_generator.h"
#include "comprobantes_demo.h"
#include "counter_article_generator.h"
#include "customer_generator.h"
#include "demo_random.h"
#include "erp_document_generator.h"
#include "index_statistics.h"
#include "pos_document_generator.h"
#include "promotion_generator.h"
#include "week_document_generator.h"

#include "db/attachment.h"
#include "db/transaction.h"

#include <QElapsedTimer>

void DemoData::generate(const Log& log)
{
    DemoRandom random;
    const auto stage = [&](const QString& text, const std::function<void(db::Transaction&)>& work) {
        QElapsedTimer timer;
        timer.start();
        // Each stage gets a new transaction on the same attachment.
        db::Transaction transaction(m_company, db::TransactionKind::Default);
        db::UpdateScope scope(transaction);
        work(transaction);
        // The commit runs only after the work returns, so a stage that throws is neither committed
        // nor logged.
        scope.commit();
        log(QStringLiteral("%1 (%2 s)").arg(text).arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    };
    const auto statistics = [&](db::Transaction& tr) { refreshIndexStatistics(m_company, tr); };
    stage(QStringLiteral("Artículos: %1, con sus claves y juegos").arg(m_options.articles),
          [&](db::Transaction& tr) {
              ArticleGenerator(m_company, tr, random)
                  .generateCatalog(m_options.articles - CounterArticleGenerator::count());
              CounterArticleGenerator(m_company, tr).generate();
          });
    stage(QStringLiteral("Estadísticas de los índices"), statistics);
    stage(QStringLiteral("Precios, impuestos, localizaciones e inventario inicial"),
          [&](db::Transaction& tr) { ArticleGenerator(m_company, tr, random).generateDerivedRows(); });
    stage(QStringLiteral("Clientes: %1, con clave, dirección y RFC").arg(m_options.customers),
          [&](db::Transaction& tr) { CustomerGenerator(m_company, tr, random).generate(m_options.customers); });
    stage(QStringLiteral("Estadísticas de los índices"), statistics);
    stage(QStringLiteral("Ofertas, políticas de descuento y precios especiales"),
          [&](db::Transaction& tr) { PromotionGenerator(m_company, tr).generate(); });
    stage(QStringLiteral("Órdenes y ventas del punto de venta: %1 órdenes").arg(m_options.orders),
          [&](db::Transaction& tr) { PosDocumentGenerator(m_company, tr, random).generate(m_options.orders); });
    stage(QStringLiteral("Otros documentos del ERP y cuentas por cobrar"),
          [&](db::Transaction& tr) { ErpDocumentGenerator(m_company, tr, random).generate(); });
    stage(QStringLiteral("Facturas electrónicas de ventas y de compras"),
          [&](db::Transaction& tr) { ComprobantesDemo(m_company, tr).generate(); });
    stage(QStringLiteral("Documentos de todas las clases con fecha de hoy"),
          [&](db::Transaction& tr) { WeekDocumentGenerator(m_company, tr).generate(); });
}
