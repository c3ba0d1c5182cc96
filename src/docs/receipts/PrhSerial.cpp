// Serial numbers of a receipt line in the SQL register, batch serials of the
// lines' goods and dates with their labels, and line ordinals.
#include "docs/receipts/PrhSerial.h"

#include <algorithm>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "db/dm/Trade.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/ReceiptStorage.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Query.h"
#include "platform/report/Report.h"

namespace lmw {

// Only fills the fields; FormShow has to follow before numbers are read or added, since it finds
// the database rows.
void TSnEdit::SetParam(int32_t NewDocNom, TDateTime NewDocDat, int32_t NewSKUCode, const QString& NewDocInfo,
                       const QString& NewDocPrim, const QString& NewSKUName, const QString& NewGTD,
                       const QString& NewRegion, int32_t NewArt3, bool FlagEdit) {
  DocNom = NewDocNom;
  DocDat = NewDocDat;
  SKUCode = NewSKUCode;
  DocInfo = NewDocInfo;
  DocPrim = NewDocPrim;
  SKUName = NewSKUName;
  GTD = NewGTD;
  Region = NewRegion;
  Art3 = NewArt3;
  FEdit = FlagEdit;
}

void TSnEdit::FormShow() {
  // The order matters: the item row is looked up under the document's ID, and the list under the
  // item's ID.
  SelDocID = DataModTrade().SelectDocID(DocNom, DocDat, DocInfo, DocPrim);
  SelItemsID = DataModTrade().SelectItemsID(SelDocID, SKUName, GTD, Region, SKUCode, Art3);
  LoadList();
}

void TSnEdit::LoadList() {
  // Emptied before the query is asked for, so a missing query shows an empty list and not the
  // previous item's numbers.
  List.clear();
  fb::Query* q = DataModTrade().SelectSN(SelItemsID);
  if (!q) return;
  try {
    for (q->open(); !q->eof(); q->next())
      List.push_back(TRecSN::CreateNew(q->asInt(QStringLiteral("ID")), q->asText(QStringLiteral("SN"))));
    q->close();
  } catch (const std::exception&) {
    // A read that breaks off halfway drops the rows already taken, so a partial list is not shown
    // as the whole one.
    List.clear();
  }
  // Row indexes passed to SetSN and DelNum refer to this order.
  std::sort(List.begin(), List.end(), [](const TRecSN& a, const TRecSN& b) { return a.ID < b.ID; });
}

// Number 15 of 3 February 2024 reads "Номер 15 от 03.02.2024 " followed by DocInfo.
QString TSnEdit::LabInfo() const {
  return QStringLiteral("Номер ") + QString::number(DocNom) + QStringLiteral(" от ") +
         toQDate(DocDat).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + DocInfo;
}
QString TSnEdit::LabName() const { return SKUName + QStringLiteral("   Код - ") + QString::number(SKUCode); }
QString TSnEdit::LabRegionGTD() const {
  QString s = QStringLiteral("Страна - ") + Region + QStringLiteral("   ГТД - ") + GTD;
  // The two flags are tested separately, so both marks can stand in one label.
  if (HasSNFlag(Art3, 1)) s += QStringLiteral("   ДК");
  if (HasSNFlag(Art3, 2)) s += QStringLiteral("   ДM");  // a Latin M, as the labels always read
  return s;
}

// Rereads the list, so row indexes taken before the call may no longer fit; the same holds after
// DelNum.
void TSnEdit::AddNum() {
  DataModTrade().InsertSN(SelItemsID);
  LoadList();
}

bool TSnEdit::SetSN(int i, const QString& sn) {
  if (!FEdit || i < 0 || i >= static_cast<int>(List.size())) return false;
  // Cut to 255 characters in the list first, and the cut text is what goes to the database, so
  // both hold the same value. Without FEdit, or for a row outside the list, nothing changes and
  // false is returned.
  List[static_cast<size_t>(i)].SN = sn.left(255);
  DataModTrade().UpdateSN(List[static_cast<size_t>(i)].ID, List[static_cast<size_t>(i)].SN);
  return true;
}

void TSnEdit::DelNum(int i) {
  if (i < 0 || i >= static_cast<int>(List.size())) return;
  DataModTrade().DeleteSN(List[static_cast<size_t>(i)].ID);
  LoadList();
}

// ---- The receipt's batch serials and ordinals ----

void TPrh::SetSerial() {
  // The batch register lives in the database: in file mode nothing could be
  // stored, and saying it was done would be false.
  if (!receiptStorage().HasBatchRegister()) {
    ShowMessCode(300);
    return;
  }
  for (int i = 0; i < StGBody().Count(); ++i) {
    const Prihod_2& t = BodyItem(i)->tl;
    // The register is keyed by the whole part of nn: 1234.7 is looked up as 1234.
    const int32_t nn = static_cast<int32_t>(std::trunc(t.nn()));
    const TDateTime dat = PackDateToDate(t.dt_r()), datPr = PackDateToDate(t.dt_pr());
    // A negative result means no serial yet, and only then is a new one stored. Running the
    // command again keeps existing serials, and two lines with the same goods and dates share one,
    // because the second finds what the first stored.
    if (DataModTrade().SelectSerial(nn, dat, datPr) < 0) DataModTrade().UpdateSerial(DataModTrade().GetUniverID(), nn, dat, datPr);
  }
  StGBody().GridRefresh();
  MesInfo(QStringLiteral("Присвоение серийных номеров выполнено."));
}

std::shared_ptr<report::Report> TPrh::SerialReport() {
  auto r = std::make_shared<report::Report>();
  // The memos are 277 wide, the 297 of the page less two margins of 10. One band of 120 fits into
  // the 190 left in height; two would need 240.
  r->loadFromXml(QByteArrayLiteral(
      R"(<Report title="Серийные номера"><Page width="297" height="210" orientation="landscape" left="10" top="10" right="10" bottom="10">)"
      R"(<Band kind="MasterData" dataset="FRDataSetT" height="120">)"
      R"(<Memo left="0" top="0" width="277" height="14" font="Arial" size="29" bold="1" align="center" frame="8">[FRDataSetT."name"]</Memo>)"
      R"(<Memo left="0" top="16" width="277" height="48" font="Arial" size="113" align="center" frame="8">[FRDataSetT."serial"] до [FRDataSetT."dt_r"]</Memo>)"
      R"(<Memo left="0" top="66" width="277" height="34" font="Arial" size="80" bold="1" align="center" frame="8">[FRDataSetT."name5"]</Memo>)"
      R"(</Band></Page></Report>)"));
  // The row count is fixed now, while the values are fetched later through this editor. The editor
  // must therefore outlive the report, and its lines should not change before prepare() has run.
  r->addDataSet({QStringLiteral("FRDataSetT"), StGBody().Count(),
                 [this](int rec, const QString& var, QVariant& v) { FRDataSetTGetValue(*this, rec, var, v); }});
  return r;
}

void TPrh::PrintSerial() {
  std::shared_ptr<report::Report> r = SerialReport();
  // Preparing fetches the values; on failure the report's own error is shown and the preview is
  // not opened.
  if (!r->prepare()) {
    MesError(r->lastError());
    return;
  }
  if (showSerialReport) showSerialReport(r);
}

void TPrh::SetLineNum() {
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = BodyItem(i)->tl;
    // Codes up to 1 count as not numbered: 0 and 1 get a new number, 57 stays. This makes the
    // command repeatable, unlike SetLineNumNew, which replaces existing numbers too.
    if (t.size_code() <= 1) t.setSize_code(DataModTrade().GetUniverID());
  }
  StGBody().GridRefresh();
  MesInfo(QStringLiteral("Создание порядковых номеров завершено."));
}

void TPrh::SetLineNumNew() {
  for (int i = 0; i < StGBody().Count(); ++i) BodyItem(i)->tl.setSize_code(DataModTrade().GetUniverID());
  StGBody().GridRefresh();
  MesInfo(QStringLiteral("Создание новых порядковых номеров завершено."));
}

// A row outside the lines is ignored without a message. The new number is set in the editor's line
// and reaches the storage when the receipt is written.
void TPrh::SetOneLineNum(int row) {
  if (StGBody().Count() == 0 || row < 0 || row >= StGBody().Count()) return;
  BodyItem(row)->tl.setSize_code(DataModTrade().GetUniverID());
  StGBody().GridRefresh();
  MesInfo(QStringLiteral("Создание порядкового номера завершено."));
}

}  // namespace lmw
