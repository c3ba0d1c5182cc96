// The document tables of a КУБ package: the sales invoices of the period as
// orders and sellings (exported lines adding up above 0) or returns (below
// 0), heads and rows; and the goods motion of the posted invoices and
// receipts, one row per sender, recipient, kind, day and goods item.
#include <QDate>

#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "exchange/sfa/SalesForceStorage.h"
#include "exchange/sfa/kub/KubTables.h"
#include "model/ShortText.h"
#include "store/RecordsDocs.h"

namespace lmw::sfa {

namespace {

// The fixed texts of one document kind: its two table names, their header lines and the prefix of
// its document ids. They are UTF-8 bytes, so each use goes through kub_utf.
struct kub_KindRow {
  const char* heads;
  const char* rows;
  const char* headHeader;
  const char* rowHeader;
  const char* refKind;
};

// The rows are picked by the enum's number, so they must stand in the order of DocKind's values; a
// new kind needs its row at the same position.
const kub_KindRow& kub_kindRow(KubTables::DocKind k) {
  static const kub_KindRow rows[] = {
      {"CustomerShopsGoodsOrdersHeads", "CustomerShopsGoodsOrdersRows",
       "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMER^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_CONTRACT^OUTSYSTEMNUM^"
       "ISPOSTED^ISDELETED^ISNOTEXISTS^NUMBERUS^DATE^DATE_DELIVERY^FORMA2^AMMOUNTWITHTAX^WEIGHT^VOLUME^ANNOTATION^"
       "HASHCODE^",
       "UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^AMMOUNTWITHTAX^AMMOUNTTAX^", "ЗаказНоменклатурыТорговойТочки"},
      {"CustomerShopsGoodsSellingsHeads", "CustomerShopsGoodsSellingsRows",
       "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMER^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_CONTRACT^UNIQ_INDEX_"
       "ORDER^ISPOSTED^ISDELETED^ISNOTEXISTS^NUMBERUS^DATE^DATE_DELIVERY^DATE_PAYMENT^DATE_EXECUTION^AMMOUNTWITHTAX^"
       "WEIGHT^VOLUME^ANNOTATION^HASHCODE^",
       "UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^AMMOUNTWITHTAX^AMMOUNTTAX^COSTAMMOUNTWITHTAX^COSTAMMOUNTTAX^",
       "РеализацияНоменклатурыВТорговуюТочку"},
      {"CustomerShopsGoodsReturnsHeads", "CustomerShopsGoodsReturnsRows",
       "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMER^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_CONTRACT^ISPOSTED^"
       "ISDELETED^ISNOTEXISTS^NUMBERUS^DATE^AMMOUNTWITHTAX^WEIGHT^VOLUME^ANNOTATION^HASHCODE^",
       "UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^AMMOUNTWITHTAX^AMMOUNTTAX^COSTAMMOUNTWITHTAX^COSTAMMOUNTTAX^",
       "ВозвратНоменклатурыИзТорговойТочки"},
  };
  return rows[int(k)];
}

QString kub_utf(const char* s) { return QString::fromUtf8(s); }

// StNotKl holds client codes with a semicolon on both sides of each. Searching for ";12;" keeps
// client 12 from matching inside ";112;", and the first and last codes need their outer semicolons
// too.
bool kub_excluded(const KubState& S, int32_t kod) {
  return S.StNotKl.contains(QLatin1Char(';') + QString::number(kod) + QLatin1Char(';'));
}

// A 6-byte kub_real written with D decimals.
QString kub_real(double x, int d) { return TblNum(StoreReal48(x), d); }

}  // namespace

// A blank line starts the head table anew with its header; any other line is added to the existing
// table. The header gets in only through the blank call, so that call has to come before WriteDocs
// adds heads.
void KubTables::WriteHead(DocKind k, const QString& line) {
  const kub_KindRow& r = kub_kindRow(k);
  const bool create = line.trimmed().isEmpty();
  TblWriter f(path(kub_utf(r.heads)), !create);
  f.line(create ? kub_utf(r.headHeader) : line);
  f.close();
}

// The rows table stays open for the whole period while docOf adds to it invoice by invoice; the
// heads go out one at a time through WriteHead.
void KubTables::WriteDocs(DocKind k) {
  const kub_KindRow& r = kub_kindRow(k);
  TblWriter rows(path(kub_utf(r.rows)));
  rows.line(kub_utf(r.rowHeader));
  salesForceStorage().KubInvoices(
      S.DatBegin, S.DatEnd, [&](const Naklad_1& z, const std::vector<Prihod_2>& lines) { docOf(k, z, lines, rows); });
  rows.close();
}

// Writes one invoice if it belongs to kind k. The rows come before the head because the head's
// hash covers their text.
void KubTables::docOf(DocKind k, const Naklad_1& z, const std::vector<Prihod_2>& lines, TblWriter& rows) {
  const int32_t kod = z.kod();
  if (kod == S.CodeF1 || kod == S.CodeF2 || kub_excluded(S, kod)) return;
  // Only lines of the chosen goods groups decide the kind, by their stored quantities before any
  // weight conversion.
  double total = 0;
  for (const Prihod_2& t : lines)
    if (GroupPasses(S.SetGr, t.s())) total += t.kol();
  // Quantities 10 and -3 give 7, so the invoice is written by both the order and the selling run,
  // the -3 line included. A total of 0, also when no line passes the groups, belongs to no kind.
  if (k == DocKind::Return ? !(total < 0) : !(total > 0)) return;
  const kub_KindRow& kr = kub_kindRow(k);
  const TDateTime day = HeadDate(z);
  const QDate date = toQDate(day);
  // Number and day together make the code: invoice 15 of 4 March 2024 becomes "15-040324".
  const QString docCode = QString::number(z.n()) + QLatin1Char('-') + date.toString(QStringLiteral("ddMMyy"));
  const QString refKind = kub_utf(kr.refKind);
  const QString docId = refKind + QLatin1Char(':') + docCode;
  const bool cost = k != DocKind::Order;
  QString hashText;
  for (const Prihod_2& t : lines) {
    if (!GroupPasses(S.SetGr, t.s())) continue;
    const int32_t code = TruncCode(t.nn());
    double kol = t.kol(), czg = t.czg(), cz = t.cz();
    // A nonzero snac(3) is an upper limit for czg: with 11 there, 12.5 is exported as 11. Zero
    // means no limit.
    const double cap = t.snac(3);
    if (cap != 0 && czg > cap) czg = cap;
    // Goods of these groups go out by weight: the quantity is multiplied and both prices divided
    // by it, so amounts hold apart from rounding. With weight 0.5, 10 at 6 becomes 5 at 12, still
    // 60. The size test comes first so that a group number beyond the set is not looked up.
    if (t.s() < S.SetFas.size() && S.SetFas.test(t.s())) {
      const double w = GetGoodsWeight(code);
      kol = StoreReal48(kol * w);
      czg = StoreReal48(czg / w);
      cz = StoreReal48(cz / w);
    }
    // Returns are stored negative and exported positive: -4 becomes 4, and a positive line inside
    // a return comes out negative.
    const double q = k == DocKind::Return ? -kol : kol;
    const double r = t.pnds();
    // The values must follow the column order of rowHeader. The tax is worked out on the unit
    // price and then multiplied by the quantity.
    QStringList v = {docId, QStringLiteral("Номенклатура:") + QString::number(code), kub_real(q, 3),
                     kub_real(q * czg, 2), kub_real(q * SumNDSInSum(false, czg, r), 2)};
    // Orders have no cost columns in their header, so these two values are added for sellings and
    // returns only.
    if (cost) v << kub_real(q * cz, 2) << kub_real(q * SumNDSInSum(false, cz, r), 2);
    const QString row = TblRow(v);
    rows.line(row);
    hashText += row;
    addRef(docCode, refKind);
    addGoodsRef(code, t.name());
  }
  const QString kodText = QString::number(kod);
  // A selling names the order exported from the same invoice; both ids are built from the same
  // docCode, so they match without a lookup.
  const QString orderId = kub_utf(kub_kindRow(DocKind::Order).refKind) + QLatin1Char(':') + docCode;
  const QString posted = z.f1() ? QStringLiteral("1") : QStringLiteral("0");
  const QString zero = QStringLiteral("0"), dat = TblDate(day);
  // Customer, shop and contract all carry the same client code. These five values open the head of
  // every kind; the switch adds the columns in which the kinds differ.
  QStringList h = {GetClientCodeF(kod), docId, QStringLiteral("Контрагенты:") + kodText,
                   QStringLiteral("ТорговыеТочкиДистрибьюторов:") + kodText,
                   QStringLiteral("ДоговорыКонтрагентов:") + kodText};
  switch (k) {
    case DocKind::Order: {
      const QString p2 = z.prim2();
      // The note serves as the outside number only when it contains "RU"; otherwise the column
      // stays empty.
      h << (p2.contains(QStringLiteral("RU")) ? p2.trimmed() : QString()) << posted << zero << zero << docCode << dat
        << dat << zero;
      break;
    }
    case DocKind::Selling:
      h << orderId << posted << zero << zero << docCode << dat << dat << QString() << QString();
      break;
    case DocKind::Return: h << posted << zero << zero << docCode << dat; break;
  }
  // Amount, weight, volume and annotation are left empty but must be present, or the hash would
  // land in the wrong column.
  h << QString() << QString() << QString() << QString();
  const QString head = TblRow(h);
  // The hash is taken over all rows plus the head without its own last column, so a change in
  // either alters it.
  WriteHead(k, head + TblValue(HashMD5(hashText + head)));
  if (!S.ListCodeKl.contains(kodText)) S.ListCodeKl.add(kodText, true);
}

// ---- The goods motion ----

namespace {

// These numbers become the kind of the motion row, so they must not be renumbered.
enum kub_MotionKind {
  kub_kReturnToSupplier = 1,
  kub_kReturnFromPoint = 2,
  kub_kReceipt = 7,
  kub_kSale = 8,
  kub_kOtherReceipt = 9,
  kub_kWriteOff = 10,
};

// How a whole document is classified; sign multiplies each line's quantity.
struct kub_Motion {
  int kind;
  QString sender, recipient;
  double sign;
};

}  // namespace

// Invoices and receipts are gathered into one list and written at the end, because both can
// produce the same key, such as kub_kOtherReceipt from CodeR2 to CodeF on one day.
void KubTables::WriteGoodsMotion() {
  TextKeyMap<TRecMotion> list;
  auto collect = [&](const std::vector<Prihod_2>& lines, TDateTime day,
                     const std::function<kub_Motion(double)>& kindOf) {
    // The kind depends on the whole document, so the total is needed before the first row is made.
    // Unlike in docOf, a total of 0 is kept and takes the branch for totals not above 0.
    double total = 0;
    for (const Prihod_2& t : lines)
      if (GroupPasses(S.SetGr, t.s())) total += t.kol();
    const kub_Motion m = kindOf(total);
    for (const Prihod_2& t : lines) {
      if (!GroupPasses(S.SetGr, t.s())) continue;
      // With sign -1, a return of lines -4 and 1 gives the quantities 4 and -1.
      TRecMotion row = TRecMotion::CreateNew(m.kind, m.sender, m.recipient, day, t.nn(), m.sign * t.kol());
      const QString key = row.GetID();
      // A key already listed only gains quantity, 3 and 2 becoming 5; its goods reference was
      // added with the first row.
      if (TRecMotion* had = list.value(key)) {
        had->QUANTITY = StoreReal48(had->QUANTITY + row.QUANTITY);
        continue;
      }
      list.add(key, row);
      addGoodsRef(TruncCode(t.nn()), t.name());
    }
  };
  SalesForceStorage& st = salesForceStorage();
  st.KubInvoices(S.DatBegin, S.DatEnd, [&](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
    if (!z.f1()) return;
    const int32_t kod = z.kod();
    collect(lines, HeadDate(z), [&](double total) -> kub_Motion {
      // Excluded clients are tested first, whatever the total. The sign stays 1, so their returns
      // lower the write-off.
      if (kub_excluded(S, kod)) return {kub_kWriteOff, S.CodeF, S.CodeF, 1};
      if (total > 0) {
        if (kod == S.CodeF2) return {kub_kWriteOff, S.CodeF, S.CodeR2, 1};
        if (kod == S.CodeF1) return {kub_kWriteOff, S.CodeF, S.CodeR1, 1};
        return {kub_kSale, S.CodeF, S.CodeF, 1};
      }
      // For a negative total the goods come back, so sender and recipient swap and the sign turns
      // the quantity positive.
      if (kod == S.CodeF2) return {kub_kOtherReceipt, S.CodeR2, S.CodeF, -1};
      if (kod == S.CodeF1) return {kub_kOtherReceipt, S.CodeR1, S.CodeF, -1};
      return {kub_kReturnFromPoint, S.CodeF, S.CodeF, -1};
    });
  });
  st.KubReceipts(S.DatBegin, S.DatEnd, [&](const Prihod_1& z, const std::vector<Prihod_2>& lines) {
    if (!z.f1()) return;
    const int32_t kp = z.k_p();
    collect(lines, HeadDate(z), [&](double total) -> kub_Motion {
      // Receipts mirror the invoices: a positive total brings goods in, and any other sends them
      // back out.
      if (total > 0) {
        if (kp == S.CodeF2) return {kub_kOtherReceipt, S.CodeR2, S.CodeF, 1};
        if (kp == S.CodeF1) return {kub_kOtherReceipt, S.CodeR1, S.CodeF, 1};
        return {kub_kReceipt, S.CodeF, S.CodeF, 1};
      }
      if (kp == S.CodeF2) return {kub_kWriteOff, S.CodeF, S.CodeR2, -1};
      if (kp == S.CodeF1) return {kub_kWriteOff, S.CodeF, S.CodeR1, -1};
      return {kub_kReturnToSupplier, S.CodeF, S.CodeF, -1};
    });
  });
  TblWriter f(path(QStringLiteral("DistributorGoodsMotion")));
  f.line(QStringLiteral("ID_TERRITORY_SENDER^ID_TERRITORY_RECIPIENT^TYPE_MOTION^DATE^UNIQ_INDEX_GOODS^QUANTITY^"));
  for (const auto& [key, row] : list) f.line(row.GetString());
  f.close();
}

}  // namespace lmw::sfa
