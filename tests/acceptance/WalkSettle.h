#pragma once
// The settlement steps of the main road: the card of a client and the
// clients' debts, through their windows.
#include <QString>
#include <functional>

class QWidget;

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Отчеты › Отчеты по расчетам с клиентами › Карточка взаиморасчетов: the
// client picked in its group, the card run; gives its grid's rows as
// "date|number/kind|expense|income|balance" and its printed text.
QString SettlementCard(Walk& walk, shell::TMainF& m, const QString& group, const QString& client, QStringList& rows);
// The same card window with "Акт сверки взаиморасчетов" ticked: the act's
// printed text; the act printed through the program's PDF printer to `pdf`,
// its text read back by pdftotext into `pdfText`.
QString ReconciliationAct(Walk& walk, shell::TMainF& m, const QString& group, const QString& client, const QString& pdf,
                          QString& pdfText);
// … › Долги клиентов of a client group picked in the directory; gives the
// printed list.
// `look` sees the window with its results before it is closed.
QString ClientDebts(Walk& walk, shell::TMainF& m, const QString& group,
                    const std::function<void(QWidget*)>& look = {});
// A settlement sheet from its menu item on the report client chosen last;
// gives its printed text.
QString SettlementSheet(Walk& walk, shell::TMainF& m, const char* item, const QString& cls, const QString& shot);

}  // namespace lmw::test
