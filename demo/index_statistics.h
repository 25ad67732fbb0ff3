#pragma once

namespace db {
class Attachment;
class Transaction;
} // namespace db

// Recomputes the selectivity of every index of the database. Indexes made on
// empty tables claim perfect selectivity, and after a bulk load the optimizer
// would then walk, say, the foreign key of a price list for every article.
void refreshIndexStatistics(db::Attachment& attachment, db::Transaction& transaction);
