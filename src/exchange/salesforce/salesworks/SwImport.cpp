// The SalesWorks processing run: the order tables of "\IN" into order
// packages of "\SW_zakaz\<merchandiser>", each order once through the
// registry, and the payment tables into one payment package a merchandiser
// in "\SW_money\<merchandiser>".
#include <QDir>
#include <map>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "common/FileCopy.h"
#include "common/office/DBF.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

namespace {

// An incoming table opened for this run alone, its texts read as
// Windows-1251, its fields found by name.
class SwInTable {
 public:
  explicit SwInTable(const QString& path) {
    db_.SetTableName(path);
    db_.SetExclusive(true);
    db_.Open();
    db_.SetCodePage(dbf::WIN);
  }
  ~SwInTable() {
    try {
      if (db_.Active()) db_.Close();
    } catch (...) {  // closing after a failed read: the read's error is the one told
    }
  }
  int count() const { return db_.RecordCount(); }
  void go(int r) { db_.GoToRecord(r); }
  // The field whose stored name is the name upper-cased (from 1), 0 when none.
  int FieldIndexByName(const char* name) const {
    const QString want = QString::fromLatin1(name).toUpper();
    for (int i = 1; i <= db_.FieldCount(); ++i)
      if (db_.GetFieldName(i) == want) return i;
    return 0;
  }
  QString value(int field) const { return field > 0 ? cp::fromCp1251(db_.GetFieldData(field)) : QString(); }

 private:
  dbf::TDBF db_;
};

// The file of a name in a folder, the letters' case aside (a peer's tables
// come as it names them); empty when there is none.
QString swFindTable(const QString& dir, const QString& name) {
  for (const QString& n : QDir(dir).entryList(QDir::Files))
    if (n.compare(name, Qt::CaseInsensitive) == 0) return QDir(dir).filePath(n);
  return {};
}

double swNumber(const QString& v) { return StrToFloatDefDot(v, 0); }

// A merchandiser code names a folder: a plain name only.
void swMerchFolders(const SwState& s, const QString& root) {
  QDir().mkpath(root);
  for (const auto& [code, m] : s.ListMerch)
    if (IsPlainNamePart(code)) QDir().mkpath(root + QLatin1Char('/') + code);
}

}  // namespace

QString SwImport::RegistryPath() const {
  return globals().DirCommon + QLatin1Char('/') + QLatin1String(SfaMemberOf(Member::SalesWorks).registry);
}

void SwImport::ProcessIncoming() {
  s_.Log(QStringLiteral("Обработка запущена."));
  const DocRegistry reg(RegistryPath());
  reg.Ensure();
  {
    FlatStoreLocker lock(FlatLockRead);
    SwExport(s_).LoadGoodsList();
    s_.ListOrder = reg.Load();
  }
  const QString in = s_.InBox();
  const QString heads = swFindTable(in, QStringLiteral("OLORDERH.DBF")), lines = swFindTable(in, QStringLiteral("OLORDERD.DBF"));
  if (!heads.isEmpty() && !lines.isEmpty()) {
    swMerchFolders(s_, s_.SWDir());
    s_.Log(QStringLiteral("***  Обнаружены заказы"));
    s_.Log(QStringLiteral("***  Обработка заказов"));
    ImportOrders(heads, lines);
  }
  const QString pays = swFindTable(in, QStringLiteral("PAYMENTS.DBF")), invs = swFindTable(in, QStringLiteral("INVPAYS.DBF"));
  if (!pays.isEmpty() && !invs.isEmpty()) {
    swMerchFolders(s_, s_.SWMoneyDir());
    s_.Log(QStringLiteral("***  Обнаружены оплаты"));
    s_.Log(QStringLiteral("***  Обработка оплат"));
    ImportPayments(pays, invs);
  }
  s_.Log(QStringLiteral("Обработка завершена."));
}

namespace {

struct SwOrderHead {
  QString no, merch, ol, exec, op, comment;
};
struct SwOrderLine {
  QString code, qty, price, vat, discount;
};

}  // namespace

// The tables are read whole and closed again before any package is
// written: a second workstation processing the same tables meanwhile is
// not shut out, and the registry decides which of the two takes an order.
void SwImport::ImportOrders(const QString& headPath, const QString& linePath) {
  std::vector<SwOrderHead> heads;
  std::map<QString, std::vector<SwOrderLine>> byOrder;
  {
    SwInTable h(headPath), d(linePath);
    if (h.count() < 1) return;
    const int no = d.FieldIndexByName("Order_No"), code = d.FieldIndexByName("LOCALCODE"),
              qty = d.FieldIndexByName("Qty"), price = d.FieldIndexByName("Price"), vat = d.FieldIndexByName("VAT"),
              disc = d.FieldIndexByName("RDiscount");
    for (int r = 1; r <= d.count(); ++r) {
      d.go(r);
      byOrder[d.value(no)].push_back({d.value(code), d.value(qty), d.value(price), d.value(vat), d.value(disc)});
    }
    const int fNo = h.FieldIndexByName("Order_No"), fMerch = h.FieldIndexByName("MERCH_ID"),
              fOl = h.FieldIndexByName("OL_Code"), fExec = h.FieldIndexByName("Exec_Date"),
              fOp = h.FieldIndexByName("Op_Code"), fComment = h.FieldIndexByName("COMMENT");
    for (int r = 1; r <= h.count(); ++r) {
      h.go(r);
      heads.push_back({h.value(fNo), h.value(fMerch), h.value(fOl), h.value(fExec), h.value(fOp).trimmed(),
                       h.value(fComment)});
    }
  }
  const DocRegistry reg(RegistryPath());
  for (const SwOrderHead& o : heads) {
    const QString &no = o.no, &merch = o.merch, &ol = o.ol;
    QDate exec = SwTableDate(o.exec);
    if (!exec.isValid()) exec = sys::clock().today().addDays(1);
    s_.Log(QStringLiteral(" Документ = ") + no + QStringLiteral(" ТП = ") + merch);
    const QString key = no + QLatin1Char('-') + merch;
    const QString dup = QStringLiteral("  *   Дубликат  документ = ") + no + QStringLiteral(" ТП = ") + merch;
    if (s_.ListOrder.count(key)) {
      s_.Log(dup);
      continue;
    }
    // The peer's values name the folder and the file: plain names only.
    if (!IsPlainNamePart(no) || !IsPlainNamePart(merch) || !IsPlainNamePart(ol)) {
      s_.Log(QStringLiteral("  *   Недопустимое имя пакета, документ пропущен = ") + no + QStringLiteral(" ТП = ") +
             merch);
      continue;
    }
    OrderPackage pkg;
    for (const SwOrderLine& t : byOrder[no]) {
      bool isNum = false;
      const qint64 goods = t.code.trimmed().toLongLong(&isNum);
      const QString cen = Num(swNumber(t.price) * (swNumber(t.vat) + 100) / 100, 2);
      pkg.AddLine(s_.ListB.PackageName(isNum ? goods : 0), cen, t.qty, t.code, t.discount);
    }
    const bool invoice = o.op == QLatin1String("2");
    pkg.SetInfo({ProgDate(fromQDate(exec)), o.comment, QStringLiteral("0"), ol,
                 ProgDateTime(fromQDateTime(sys::clock().now())),
                 QString::number((invoice ? s_.Org02 : s_.Org01) - 100), QStringLiteral("0"),
                 invoice ? QStringLiteral("2") : QStringLiteral("1"), QStringLiteral("price.zz"), key,
                 QStringLiteral("0"), QString::number(s_.Sh)});
    const QString dir = s_.SWDir() + QLatin1Char('/') + merch;
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + ol + QLatin1Char('_') + no + QLatin1Char('_') + merch +
                         QStringLiteral(".zz");
    // Another workstation may have taken it since the registry was read.
    if (!reg.Claim(key, [&] { pkg.Write(file); })) s_.Log(dup);
    s_.ListOrder.insert(key);
  }
}

void SwImport::ImportPayments(const QString& payPath, const QString& invPath) {
  struct Payment {
    QString merch, no, ol, total, vat;
  };
  std::vector<Payment> pays;
  std::map<QString, QString> invoiceOf;  // the first invoice a payment names
  {
    SwInTable p(payPath), inv(invPath);
    const int no = inv.FieldIndexByName("Payment_No"), in = inv.FieldIndexByName("Invoice_No");
    for (int r = 1; r <= inv.count(); ++r) {
      inv.go(r);
      invoiceOf.try_emplace(inv.value(no), inv.value(in));
    }
    const int fMerch = p.FieldIndexByName("Merch_ID"), fNo = p.FieldIndexByName("Payment_No"),
              fOl = p.FieldIndexByName("OL_Code"), fTotal = p.FieldIndexByName("Total_Sum"),
              fVat = p.FieldIndexByName("VatSum");
    for (int r = 1; r <= p.count(); ++r) {
      p.go(r);
      pays.push_back({p.value(fMerch), p.value(fNo), p.value(fOl), p.value(fTotal), p.value(fVat)});
    }
  }
  const QString today = ProgDate(fromQDate(sys::clock().today()));
  const QString org = QString::number(s_.Org01 - 100);
  for (const auto& [merch, m] : s_.ListMerch) {
    if (!IsPlainNamePart(merch)) continue;
    std::vector<QStringList> rows;
    for (const Payment& x : pays) {
      if (x.merch != merch) continue;
      auto it = invoiceOf.find(x.no);
      const QString docNom = it == invoiceOf.end() ? QString() : SwInvoiceNumber(it->second);
      s_.Log(QStringLiteral(" Оплата = ") + x.no + QStringLiteral(" ТП = ") + merch);
      rows.push_back({x.ol, today, docNom, QStringLiteral("0"), QStringLiteral("0"),
                      Num(swNumber(x.total) + swNumber(x.vat), 2), org, x.no + QLatin1Char('-') + merch, QString()});
    }
    const QString dir = s_.SWMoneyDir() + QLatin1Char('/') + merch;
    QDir().mkpath(dir);
    WriteFileReplacing(dir + QLatin1Char('/') + merch + QStringLiteral("_sw_dolg.zz"), PaymentPackageBytes(rows));
  }
}

}  // namespace lmw::sfa
