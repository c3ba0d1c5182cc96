#include "exchange/files/ui/InvoiceFilesUi.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <exception>

#include "base/messages/MessageCatalog.h"
#include "common/office/DBF.h"
#include "docs/DocDialogs.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/receipts/PrhExchange.h"
#include "docs/ui/DocDialogsUi.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceFill.h"
#include "exchange/files/invoice/InvoiceImports.h"
#include "exchange/files/invoice/InvoiceQr.h"
#include "exchange/files/ui/FormEZDial.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "shell/WindowRegistry.h"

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

// The mini edition's order window through the registry (a placeholder names
// it until it is built); its "OrderFile" property once accepted.
QString lmMiniWindow(TNakl&) {
  shell::WindowRequest r;
  r.className = QStringLiteral("TFormLMMini");
  r.subsystem = 31;
  r.caption = QStringLiteral("Заказы");
  r.owner = QApplication::activeWindow();
  QObject* o = shell::windowRegistry().create(r);
  auto* d = qobject_cast<QDialog*>(o);
  QString path;
  if (d && d->exec() == QDialog::Accepted) path = d->property("OrderFile").toString();
  delete o;
  return path;
}

void showEZDial(const TEZDialRequest& r) {
  TFormEZDial d(QApplication::activeWindow());
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  d.Label3->setText(r.codeLabel);
  d.SetSheets(r.sheets);
  if (!r.sheets.isEmpty()) d.ComBoxCen->setEnabled(r.withPrices);
  d.exec();  // no cancel: the choice made when it closes counts
}

// The receipt's load asks the receipt dialog; its choice in the receipt's
// record.
TEZDialChoice receiptColumns(QObject* owner, const QStringList& sheets) {
  TFormEZDialPr d(qobject_cast<QWidget*>(owner));
  d.setAttribute(Qt::WA_DeleteOnClose, false);
  d.SetSheets(sheets);
  d.exec();
  const EZChoice& e = ezChoice();
  TEZDialChoice c;
  c.Sheet = e.SheetNo;
  c.FirstRow = e.FirstDataRow;
  c.Code = e.ColCode;
  c.Name = e.ColName;
  c.Kol = e.ColZ;
  c.Cen = e.ColCen;
  c.Cz = e.ColCenZ;
  c.Dop1 = e.ColCen1;
  c.Dop2 = e.ColCen2;
  c.Dop3 = e.ColCen3;
  c.Pst = e.ColPost;
  c.Gr = e.ColGrup;
  c.Sek = e.ColSek;
  c.Prim = e.ColName2;
  c.Country = e.ColName3;
  c.BarCode = e.ColName6;
  c.Name51 = e.ColName51;
  c.Name8 = e.ColName8;
  c.NameFs = e.ColNameFS;
  return c;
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
  ops[QStringLiteral("SetOfExcel")] = guarded([](TNakl& nk, bool p) { SetOfExcelKind(nk, TExcelKey::Code, p); });
  ops[QStringLiteral("SetOfExcelBarCode")] = guarded([](TNakl& nk, bool p) { SetOfExcelKind(nk, TExcelKey::BarCode, p); });
  ops[QStringLiteral("SetOfExcelSaleCode")] = guarded([](TNakl& nk, bool p) { SetOfExcelKind(nk, TExcelKey::SaleCode, p); });
  ops[QStringLiteral("SaveToFileOnName6")] = guarded([](TNakl& nk, bool cz) { SaveToFileOnName6(nk, cz); });
  ops[QStringLiteral("SetOfFileOnName6")] = guarded([](TNakl& nk, bool) { SetOfFileOnName6(nk); });
  ops[QStringLiteral("SetOfFileOnName5")] = guarded([](TNakl& nk, bool) { SetOfFileOnName5(nk); });
  ops[QStringLiteral("SetOfFileOnName5Minus")] = guarded([](TNakl& nk, bool) { SetOfFileOnName5Minus(nk); });
  ops[QStringLiteral("SetOfTxtFile")] = guarded([](TNakl& nk, bool) { SetOfTxtFile(nk); });
  ops[QStringLiteral("SetOfTxtFileNotControl")] = guarded([](TNakl& nk, bool) { SetOfTxtFileNotControl(nk); });
  // No menu item offers the mini edition's orders; the handler is here for
  // when one does.
  ops[QStringLiteral("MenuLMMiniClick")] = guarded([](TNakl& nk, bool) { MenuLMMiniClick(nk); });
  if (!ezDialog()) ezDialog() = showEZDial;
  if (!prhExcelColumns()) prhExcelColumns() = receiptColumns;
  if (!lmMiniOrderWindow()) lmMiniOrderWindow() = lmMiniWindow;
  if (!fillAskKeyShortage()) fillAskKeyShortage() = askKeyShortage;
  if (!qrPreview())
    qrPreview() = [](report::Report& r) {
      report::showPreviewDialog(QApplication::activeWindow(), &r, QStringLiteral("Приложение к накладной"));
    };
}

}  // namespace lmw::exchange
