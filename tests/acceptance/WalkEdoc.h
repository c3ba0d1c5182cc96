#pragma once
// The walk's step of the tax e-documents: the day's invoice written as the
// transfer document for the document operator.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// The sales invoices item (the cash-sale form the till chose), the invoice
// of that number reached with the previous-document button, its menu
// "Экспорт XML" → "Экспорт УПД (XML/СБИС)": refused first, for the firm's
// card, the buyer's INN and the signer a first day lacks; those filled in
// through the directories and "Настройки (СБИС)", the folder chosen. The file
// written, empty when none.
QString TransferDocument(Walk& walk, shell::TMainF& m, int invoice, const QString& folder);

}  // namespace lmw::test
