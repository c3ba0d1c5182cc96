#pragma once
// The sales invoice's file imports and exports installed into the invoice
// menus' operations by name, with their dialogs.
namespace lmw::exchange {

// Installs every operation, the key shortage question, the column dialog
// and the QR preview; once is enough, again changes nothing.
void InstallInvoiceFileOps();

}  // namespace lmw::exchange
