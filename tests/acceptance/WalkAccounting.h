#pragma once
// The accounting export on the main road, done through the windows.
#include <QStringList>

class QWidget;

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// "Экспорт в 1С" switched on in the configuration, then the posted invoice
// on screen added to the batch by its editor's "Экспорт документа в 1С";
// gives the buyer and the goods lines of the batch as the independent
// reader of the transfer files finds them ("name kol price").
QStringList AddInvoiceTo1CBatch(Walk& walk, shell::TMainF& m, QWidget* invoice);

}  // namespace lmw::test
