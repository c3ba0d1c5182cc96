/*
 * Turns the zip archives in each handheld folder's Inbox into order and payment packages.
 * ProcessIncoming() loads the goods and order lists and builds the goods code maps once for the
 * whole run. For each archive it then unpacks the tables, fills the client and annotation maps,
 * and runs the importers, which read the tables by column name and translate the peer's codes
 * through those maps. The importers rely on members set just before them, such as InBox, KUBDir
 * and ArchiveName. An archive is deleted after its import and kept when it cannot be unpacked.
 */
#include "exchange/salesforce/kub/KubIncoming.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "common/FileCopy.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "model/ShortText.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

// A file that cannot be opened gives exists == false, which the importers test; a file that opens
// but holds no rows still counts as existing. Fields are split at each ";" with no special meaning
// for quotes.
KubCsv KubCsv::Read(const QString& path) {
  KubCsv t;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return t;
  t.exists = true;
  QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  if (lines.isEmpty()) return t;
  QString head = lines.takeFirst();
  // A byte order mark left in place would become part of the first column's name, and field()
  // would then not match that column.
  if (head.startsWith(QChar(0xFEFF))) head.remove(0, 1);
  // Names are stored in upper case and field() compares exactly, so callers must pass theirs in
  // upper case.
  for (const QString& c : head.split(QLatin1Char(';'))) t.columns << c.trimmed().toUpper();
  for (const QString& l : lines)
    if (!l.isEmpty()) t.rows.push_back(l.split(QLatin1Char(';')));
  return t;
}

// A column the header lacks reads as the record's first field, while a record too short for a
// known column gives an empty string.
QString KubCsv::field(const QStringList& rec, const char* column) const {
  const qsizetype at = columns.indexOf(QString::fromLatin1(column));
  return rec.value(at < 0 ? 0 : at);
}

// Drops a time after a space or "T", then tries the formats in turn. "5.3.24 10:00" is cut to
// "5.3.24", fails the four-digit year, and a two-digit reading of 1924 is moved to 2024; years
// from 1950 on stay as read. Text that fits no format gives tomorrow's date, so the caller gets a
// usable date in any case.
double KubReceivedDate(const QString& text) {
  const QString d = text.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
  for (const char* f : {"d.M.yyyy", "d.M.yy", "yyyy-M-d"}) {
    QDate q = QDate::fromString(d, QString::fromLatin1(f));
    if (q.isValid() && q.year() < 1950) q = q.addYears(100);
    if (q.isValid()) return fromQDate(q);
  }
  return fromQDate(sys::clock().today().addDays(1));
}

namespace {

// Pads with leading zeros so that codes written with and without them compare equal: "123" becomes
// "0000000123". A code of ten characters or more is only trimmed.
QString kub_tenDigits(const QString& code) {
  const QString c = code.trimmed();
  return c.size() < 10 ? QString(10 - c.size(), QLatin1Char('0')) + c : c;
}

}  // namespace

KubImport::KubImport(KubState& s, QString mobDir, QString padDir)
    : S(s), T(new KubTables(s)), mobDir_(std::move(mobDir)), padDir_(std::move(padDir)) {}

// T is created in the constructor and owned by this object.
KubImport::~KubImport() { delete T; }

void KubImport::log(const QString& line) {
  if (S.log) S.log(line);
}

// A code missing from the map and a mapped value that is not a whole number end alike, in the
// default client DefKodPl, because ok stays false in both cases. An order from an unknown client
// is thus still imported.
int32_t KubImport::client(const TextKeyMap<QString>& map, const QString& code) const {
  const QString* v = map.value(code.trimmed());
  bool ok = false;
  const int32_t k = v ? v->trimmed().toInt(&ok) : 0;
  return ok ? k : globals().DefKodPl;
}

void KubImport::ProcessIncoming() {
  log(QStringLiteral("Обработка запущена."));
  {
    // The pointer is declared outside the lambda so that the lock made inside it lives until the
    // end of this block. It covers the loading of both lists and is released before the slower
    // work on folders and archives starts.
    std::unique_ptr<FlatStoreLocker> lock;
    salesForceStorage().RunTwin([&] { lock = std::make_unique<FlatStoreLocker>(FlatLockRead); }, [] {});
    T->LoadGoodsLists();
    T->LoadOrderList();
  }
  // These two maps depend on the loaded lists alone, so they are built once, after the loading,
  // and serve every archive of the run.
  ListDecodeT.clear();
  // The manufacturer's code as the package sent it (the card's code before
  // "=="), so that the codes the peer sends back are found.
  for (const Baz& card : S.ListB) {
    const int32_t code = TruncCode(card.model());
    ListDecodeT.add(kub_tenDigits(T->GetGoodsCodeR(code)), code);
  }
  ListDecodeTO.clear();
  // Equipment is keyed by the card's name6() text, where goods go through GetGoodsCodeR(). The
  // value is again our own code, taken from the start of model().
  for (const Baz& card : S.ListTO) ListDecodeTO.add(kub_tenDigits(card.name6()), TruncCode(card.model()));
  const QString pad = padDir_.trimmed();
  QDir().mkpath(pad);
  for (const QFileInfo& sub : QDir(pad).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    log(QStringLiteral("*** Папка - ") + sub.absoluteFilePath());
    // The folder's name becomes the output subfolder for orders and the start of the payment
    // file's name, so packages of different handhelds can be told apart. KUBMoneyDir is one folder
    // shared by them all.
    KUBPadName = sub.fileName();
    KUBDir = mobDir_ + QStringLiteral("/kub_tessor/") + KUBPadName;
    KUBMoneyDir = mobDir_ + QStringLiteral("/kub_money");
    QDir().mkpath(KUBDir);
    QDir().mkpath(KUBMoneyDir);
    const QDir inbox(sub.absoluteFilePath() + QStringLiteral("/Inbox"));
    if (!inbox.exists()) continue;
    for (const QFileInfo& zip : inbox.entryInfoList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name)) {
      InBox = inbox.absoluteFilePath(QStringLiteral("Temp"));
      QDir(InBox).removeRecursively();  // nothing of an earlier archive is read again
      QDir().mkpath(InBox);
      ArchiveName = zip.completeBaseName();
      // The program's own reader, folder names dropped: it holds each entry
      // to its size and the archive to the unpack bound, so a handheld's
      // archive cannot fill the disk. A failed unpack keeps the archive for
      // the next run; the reader's box says which entry and why.
      if (!handheld::UnZipArcUnpack(zip.absoluteFilePath(), InBox, false, false)) {
        log(QStringLiteral("  *   Архив не распакован: ") + zip.absoluteFilePath());
        continue;
      }
      // The references and annotations must be read before the importers run, as these look up
      // clients and notes in the maps filled here.
      LoadObjectsReferences();
      LoadAnnotations();
      ImportOrders();
      ImportPayments();
      ImportEquipmentOrders();
      QDir(InBox).removeRecursively();
      // Removing the archive keeps the next run from importing it again.
      QFile::remove(zip.absoluteFilePath());
    }
  }
  log(QStringLiteral("Обработка завершена."));
}

void KubImport::LoadObjectsReferences() {
  // Cleared before the read, so that an archive without this table leaves the maps empty instead
  // of using the client codes of the archive before it.
  ListDecodeKl.clear();
  ListDecodeTT.clear();
  const KubCsv t = KubCsv::Read(InBox + QStringLiteral("/TableObjectsReferences.csv"));
  for (const QStringList& r : t.rows) {
    const QString kind = t.field(r, "OBJECT_NAMEDATA_CUB").trimmed();
    const QString theirs = t.field(r, "OBJECT_CODE_TESSOR").trimmed(), ours = t.field(r, "OBJECT_CODE_US").trimmed();
    TextKeyMap<QString>* map = kind == QStringLiteral("Контрагенты")                   ? &ListDecodeKl
                               : kind == QStringLiteral("ТорговыеТочкиДистрибьюторов") ? &ListDecodeTT
                                                                                       : nullptr;
    // The table also may name objects of other kinds; only clients and shops are kept, each in its
    // own map, since the same peer code could stand in both.
    if (!map) continue;
    map->add(theirs, ours);
    log(theirs + QLatin1Char('=') + ours);
  }
}

void KubImport::LoadAnnotations() {
  ListAnnotation.clear();
  const KubCsv t = KubCsv::Read(InBox + QStringLiteral("/SpAnnotation.csv"));
  for (const QStringList& r : t.rows) {
    const QString id = t.field(r, "ID").trimmed();
    // A row without an ID is left out, so a head with an empty ANNOTATION_ID does not pick up its
    // text.
    if (!id.isEmpty()) ListAnnotation.add(id, ShortText(t.field(r, "ANNOTATION"), 255));
  }
}

namespace {

// What differs between the customer orders and the equipment orders.
struct KubOrderKind {
  const char* headId;     // the rows' column naming their head
  const char* goodsId;    // the rows' goods code
  const char* kolColumn;  // the quantity
  const char* cenColumn;  // the price, or nullptr ("0")
  // Chooses the code map, the padding of the looked-up code, the source of the item's name and the
  // wording of the log.
  bool equipment;
};

}  // namespace

// One order's package: the rows of the head looked up, a package when any
// was found, the log lines of the run.
static void kub_importOrder(KubImport& im, KubState& S, KubTables& T, const KubCsv& rows, const KubOrderKind& k,
                            const QString& headId, const QString& number, int32_t kod, double date,
                            const QString& annotation, const QStringList& info,
                            const std::function<void(const QString&)>& log) {
  // ListOrder was loaded at the start of the run; an order whose number is in it is skipped before
  // any row is looked at.
  if (S.ListOrder.contains(number.trimmed())) {
    log(QStringLiteral("  *   Дубликат ") + number);
    return;
  }
  const TextKeyMap<int32_t>& map = k.equipment ? im.ListDecodeTO : im.ListDecodeT;
  auto codeOf = [&](const QStringList& r) -> const int32_t* {
    const QString c = rows.field(r, k.goodsId);
    return map.value(k.equipment ? kub_tenDigits(c) : c);
  };
  auto notFound = [&](const QStringList& r) {
    log(k.equipment
            ? QStringLiteral("  *   торговое оборудование с кодом Тессор ") + rows.field(r, k.goodsId) +
                  QStringLiteral(" не найдено")
            : QStringLiteral("  *   товар с кодом Тессор ") + rows.field(r, k.goodsId) + QStringLiteral(" не найден"));
  };
  // A first pass only counts the rows whose code is known, so an order with none of them ends here
  // without leaving an empty package. The second pass builds the lines.
  int found = 0;
  for (const QStringList& r : rows.rows) {
    if (rows.field(r, k.headId) != headId) continue;
    if (codeOf(r))
      ++found;
    else
      notFound(r);
  }
  if (found == 0) return;
  const QString kodText = QString::number(kod);
  // The peer's number becomes part of a file name only as a plain name part.
  if (!IsPlainNamePart(number)) {
    log(QStringLiteral("  *   Номер заказа не годится для имени файла: ") + number);
    return;
  }
  OrderPackage p;
  for (const QStringList& r : rows.rows) {
    if (rows.field(r, k.headId) != headId) continue;
    const int32_t* code = codeOf(r);
    const QString kol = rows.field(r, k.kolColumn);
    const QString cen = k.cenColumn ? rows.field(r, k.cenColumn) : QStringLiteral("0");
    log(QStringLiteral("     ") + rows.field(r, k.goodsId) + QLatin1Char(' ') + kol +
        (k.cenColumn ? QLatin1Char(' ') + cen : QString()) + QLatin1Char(' ') + QString::number(code ? *code : -1));
    // One unknown code does not stop the order: its row is logged, with -1 as our code, and left
    // out, and the other rows still go into the package.
    if (!code) {
      notFound(r);
      continue;
    }
    p.AddLine(k.equipment ? T.GetTOName(*code) : T.GetGoodsName(*code), cen, kol, QString::number(*code),
              QStringLiteral("0"));
  }
  // SetInfo() gets the values by position: the delivery or creation date, the annotation, then the
  // caller's ten. Both callers must keep the same order in their lists.
  QStringList values = {ProgDate(date), annotation};
  values << info;
  p.SetInfo(values);
  // Client 1234 and number A-77 give "1234_A-77.zz" in the handheld's own folder.
  p.Write(im.KUBDir + QLatin1Char('/') + kodText + QLatin1Char('_') + number + QStringLiteral(".zz"));
}

// Joins heads and rows through the head's _ID, which kub_importOrder() compares with each row's
// HEADORDER_ID. Clients come from ListDecodeKl, the map of clients, not of shops.
void KubImport::ImportOrders() {
  const KubCsv heads = KubCsv::Read(InBox + QStringLiteral("/HeadOrder.csv"));
  const KubCsv rows = KubCsv::Read(InBox + QStringLiteral("/RowsOrder.csv"));
  if (!heads.exists || !rows.exists) return;
  const KubOrderKind kind{"HEADORDER_ID", "GOODS_ID", "QUANTITYBASEUNIT", "PRICEBASEUNIT", false};
  for (const QStringList& h : heads.rows) {
    const QString id = heads.field(h, "_ID"), number = heads.field(h, "OUTSYSTEMNUM");
    const int32_t kod = client(ListDecodeKl, heads.field(h, "CUSTUMER_ID"));
    const double date = KubReceivedDate(heads.field(h, "DATEDELIVERY"));
    const QString* note = ListAnnotation.value(heads.field(h, "ANNOTATION_ID").trimmed());
    log(number + QLatin1Char('/') + id);
    bool ok = false;
    // Only type 2 selects Org02 and the mark "2" below. Every other number, and text that is no
    // number, is handled as type 1.
    int type = heads.field(h, "TYPEACCOUNT_ID").trimmed().toInt(&ok);
    if (!ok) type = 1;
    const QString branch = heads.field(h, "ORGANISATIONFILIAL_ID");
    // The branch code picks the sh value: CodeR1 is tested first, then CodeR2, and any other
    // branch gets the general S.Sh.
    const int32_t sh = branch == S.CodeR1 ? S.Sh1 : branch == S.CodeR2 ? S.Sh2 : S.Sh;
    const QStringList info = {QStringLiteral("0"),
                              QString::number(kod),
                              ProgDateTime(fromQDateTime(sys::clock().now())),
                              QString::number((type == 2 ? S.Org02 : S.Org01) - 100),
                              QStringLiteral("0"),
                              type == 2 ? QStringLiteral("2") : QStringLiteral("1"),
                              QStringLiteral("price.zz"),
                              number,
                              QStringLiteral("0"),
                              QString::number(sh)};
    kub_importOrder(*this, S, *T, rows, kind, id, number, kod, date, note ? *note : QString(), info,
                    [this](const QString& l) { log(l); });
  }
}

// Reads the same two tables as ImportPayments() and takes only the heads marked EQUIPMENTORDER.
// The rows carry no price, so the nullptr in kind makes each line's price "0", and the client is
// found through the shop map.
void KubImport::ImportEquipmentOrders() {
  const KubCsv heads = KubCsv::Read(InBox + QStringLiteral("/HeadUniversal.csv"));
  const KubCsv rows = KubCsv::Read(InBox + QStringLiteral("/RowsUniversal.csv"));
  if (!heads.exists || !rows.exists) return;
  const KubOrderKind kind{"HEADUNIVERSAL_ID", "ID_1", "COUNT_1", nullptr, true};
  for (const QStringList& h : heads.rows) {
    if (heads.field(h, "TYPEOFDOCUMENT").trimmed().toUpper() != QStringLiteral("EQUIPMENTORDER")) continue;
    const QString id = heads.field(h, "_ID");
    // The first six characters are dropped and at most 35 kept: "ABCDEF12345" becomes "EQ12345".
    // This shortened number is the one checked for duplicates, written to the package and used in
    // its file name.
    const QString number = QStringLiteral("EQ") + heads.field(h, "OUTSYSTEMNUM").mid(6, 35);
    const int32_t kod = client(ListDecodeTT, heads.field(h, "SHOP_ID"));
    const double date = KubReceivedDate(heads.field(h, "CREATEDATE"));
    const QString* note = ListAnnotation.value(heads.field(h, "ANNOTATION_ID").trimmed());
    log(number + QLatin1Char('/') + id);
    const QStringList info = {QStringLiteral("0"),
                              QString::number(kod),
                              ProgDateTime(fromQDateTime(sys::clock().now())),
                              QString::number(S.Org01 - 100),
                              QStringLiteral("0"),
                              QStringLiteral("1"),
                              QStringLiteral("price.zz"),
                              number,
                              QStringLiteral("0"),
                              QString::number(S.Sh)};
    kub_importOrder(*this, S, *T, rows, kind, id, number, kod, date, note ? *note : QString(), info,
                    [this](const QString& l) { log(l); });
  }
}

// Gathers the prepayments of all heads in the archive into one package, unlike orders, which get a
// file each.
void KubImport::ImportPayments() {
  const KubCsv heads = KubCsv::Read(InBox + QStringLiteral("/HeadUniversal.csv"));
  const KubCsv rows = KubCsv::Read(InBox + QStringLiteral("/RowsUniversal.csv"));
  if (!heads.exists || !rows.exists) return;
  std::vector<QStringList> dolg;
  const QString today = ProgDate(fromQDate(sys::clock().today()));
  for (const QStringList& h : heads.rows) {
    if (heads.field(h, "TYPEOFDOCUMENT").trimmed().toUpper() != QStringLiteral("PREPAYMENT")) continue;
    const QString id = heads.field(h, "_ID"), number = heads.field(h, "OUTSYSTEMNUM");
    log(number + QLatin1Char('/') + id + QStringLiteral(" оплата"));
    const int32_t kod = client(ListDecodeTT, heads.field(h, "SHOP_ID"));
    // Each matching row becomes one payment record under its head's client and number, dated today
    // and not by the table. Of ID_1 only the part before the first "-" is kept, so "4521-7" gives
    // "4521"; without a "-" the whole text stays.
    for (const QStringList& r : rows.rows)
      if (rows.field(r, "HEADUNIVERSAL_ID") == id)
        dolg.push_back({QString::number(kod), today, rows.field(r, "ID_1").section(QLatin1Char('-'), 0, 0),
                        QStringLiteral("0"), QStringLiteral("0"), rows.field(r, "COUNT_1"),
                        QString::number(S.Org01 - 100), number, QString()});
  }
  // Each archive's prepayments in a package of their own: a second archive
  // of the same handheld never replaces the first's before the intake took
  // it. The name still ends in "_dolg.zz", which the intake looks for.
  const QString name = KUBPadName + QLatin1Char('_') + ArchiveName + QStringLiteral("_rh_dolg.zz");
  // The folder and archive names come from outside, so the joined name is checked before it enters
  // a path. Folder P1 and archive A5 give "P1_A5_rh_dolg.zz".
  if (!IsPlainNamePart(name)) {
    log(QStringLiteral("  *   Имя архива не годится для имени файла: ") + ArchiveName);
    return;
  }
  WriteFileReplacing(KUBMoneyDir + QLatin1Char('/') + name, PaymentPackageBytes(dolg));
}

}  // namespace lmw::sfa
