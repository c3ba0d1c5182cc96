#include "exchange/files/ui/InvoiceFilesUi.h"

#include <QApplication>
#include <exception>

#include "base/MessageCatalog.h"
#include "common/office/DBF.h"
#include "docs/DocDialogs.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/ui/DocDialogsUi.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceFill.h"
#include "exchange/files/invoice/InvoiceQr.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"

namespace lmw::exchange {

namespace {

// An operation's failure reaches the operator as the error box says it.
NaklExchangeOp guarded(std::function<void(TNakl&, bool)> op) {
  return [op = std::move(op)](TNakl& nk, bool flag) {
    try {
      op(nk, flag);
    } catch (const dbf::ED& e) {
      MesError(e.text());
    } catch (const std::exception& e) {
      MesError(QString::fromUtf8(e.what()));
    }
  };
}

double askKeyShortage(const QString& name, const QString& key, double need, double shortage) {
  TShortageTexts t = ShortageTexts(name, 0, need, shortage);
  t.name = QStringLiteral("Наименование ") + key + QLatin1Char(' ') + name;
  TFormQZ w(t);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.ShowModal();
  return w.Result;
}

}  // namespace

void InstallInvoiceFileOps() {
  auto& ops = naklExchangeOps();
  for (int layout = 1; layout <= 4; ++layout)
    ops[QStringLiteral("ExportToDBF") + QString::number(layout)] =
        guarded([layout](TNakl& nk, bool) { ExportToDBF(nk, layout); });
  ops[QStringLiteral("ExportToTxt")] = guarded([](TNakl& nk, bool) { ExportToTxt(nk); });
  ops[QStringLiteral("ExportToEDI")] = guarded([](TNakl& nk, bool) { ExportToEDI(nk); });
  ops[QStringLiteral("ExportToTorizel")] = guarded([](TNakl& nk, bool) { ExportToTorizel(nk); });
  ops[QStringLiteral("ExportToDQV")] = guarded([](TNakl& nk, bool) { ExportToDQV(nk); });
  ops[QStringLiteral("ExportToPelvar")] = guarded([](TNakl& nk, bool) { ExportToPelvar(nk); });
  ops[QStringLiteral("ExportToKanta")] = guarded([](TNakl& nk, bool) { ExportToKanta(nk); });
  ops[QStringLiteral("ExportToQR")] = guarded([](TNakl& nk, bool) { ExportToQR(nk); });
  if (!fillAskKeyShortage()) fillAskKeyShortage() = askKeyShortage;
  if (!qrPreview())
    qrPreview() = [](report::Report& r) {
      report::showPreviewDialog(QApplication::activeWindow(), &r, QStringLiteral("Приложение к накладной"));
    };
}

}  // namespace lmw::exchange
