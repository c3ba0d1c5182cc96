#pragma once
// The accounting export on the main road, done through the windows.
#include <QStringList>

class QWidget;

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// "Экспорт в 1С" switched on in the configuration (2) and the operator given
// the extra rights 51 and 92 in "Список пользователей": both hold from the
// next start of the program.
void SwitchOnAccountingExport(Walk& walk, shell::TMainF& m);
// The posted invoice on screen added to the batch by its editor's "Экспорт
// документа в 1С"; gives the buyer and the goods lines of the batch as the
// independent reader of the transfer files finds them ("name kol price").
QStringList AddInvoiceTo1CBatch(Walk& walk, QWidget* invoice);
// The selected-documents window (Сервис › Экспорт в 1С) run into a folder of
// the work folder; gives the same lines as read from the copied files.
QStringList CopyBatchTo1C(Walk& walk, shell::TMainF& m);

}  // namespace lmw::test
