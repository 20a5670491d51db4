#pragma once
// The inquiries, quotations, gift contracts and invoices of the
// demonstration set within the default query range: an inquiry to a
// supplier, a quotation to a customer, a gift contract whose first line a
// sale drew in part, and an invoice by goods over half of a receipt's line.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddContractDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
