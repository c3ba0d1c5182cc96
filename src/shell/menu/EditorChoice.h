#pragma once
// Which sales invoice editor the program modification opens: the first
// setting that holds among OptNkl, UseOptCen, UseFastOpt, UseNal, UseNal4 and
// UseNkVal, else the plain editor. The main menu, the journals and the
// registers all ask here.
#include <QString>

namespace lmw::shell {

QString SaleInvoiceEditorClass();
// The subsystem of that class (12 for the cash-mode editors, else 7).
int SaleInvoiceEditorSubsystem(const QString& cls);

}  // namespace lmw::shell
