// The peer's preorders and cash receipts turned into order and payment files
// of the handheld format, with the duplicate registries of the COMMON
// folder, and the confirmations and file-log marks that answer the peer.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <stdexcept>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "common/FileCopy.h"
#include "exchange/salesforce/chicago/ChicagoExchange.h"
#include "exchange/salesforce/chicago/ChicagoFileLog.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::salesforce {

namespace {

const QString kRepeat = QStringLiteral("Повторный документ из \"ST-Чикаго\" - ");
const QString kCaption = QStringLiteral("Системная ошибка.");

void systemError(const QString& text) { ShowMessage({kCaption, text, MsgIcon::Error}); }

// A duplicate registry of the COMMON folder: one key a line, Windows-1251,
// kept sorted, keys compared without regard to letter case.
class DoubleRegistry {
 public:
  explicit DoubleRegistry(QString path) : path_(std::move(path)) {}
  // A missing file is made empty first. False when it cannot be read.
  bool Load() {
    // The lock object lives to the end of the try block, so it spans both the creation of a
    // missing file and the read that follows. Whatever throws in between ends as false, which the
    // callers report before they go on with the keys in memory.
    try {
      FlatStoreLockerIfFree lock(FlatLockWrite);
      if (!QFile::exists(path_)) WriteFileReplacing(path_, QByteArray());
      return readInto(keys_);
    } catch (const std::exception&) {
      return false;
    }
  }
  bool Has(const QString& key) const { return keys_.contains(key); }
  // Adds the key and writes the registry, merged with what another
  // workstation wrote since it was read, so no workstation's keys are lost.
  bool AddAndSave(const QString& key) {
    // The key enters the map before the write is tried, so a later document of the same pass is
    // still recognised as a repeat when the file could not be written.
    keys_.add(key, 0);
    try {
      FlatStoreLockerIfFree lock(FlatLockWrite);
      // Nothing is cleared before this second read: the keys of the file join those in memory, and
      // a key present in both is ignored as a duplicate. The lock covers the read and the write
      // together, since a key added between them would be overwritten.
      readInto(keys_);
      QStringList lines;
      for (const auto& [k, v] : keys_) lines << k;
      WriteFileReplacing(path_, TextFileBytes(lines));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

 private:
  // Adds to the map without emptying it, which is what lets AddAndSave use it as a merge. A
  // missing file counts as an empty registry, and empty lines are dropped, so an empty key cannot
  // come in from the file.
  bool readInto(TextKeyMap<char>& keys) const {
    QFile f(path_);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& raw : SplitFileLines(f.readAll())) {
      const QString k = cp::fromCp1251(raw);
      if (!k.isEmpty()) keys.add(k, 0);
    }
    return true;
  }
  QString path_;
  TextKeyMap<char> keys_{KeyCase::Insensitive, KeyDuplicates::Ignore};
};

// The whole trimmed text must be a number: " 15 " gives 15, while "15a" and an empty text give
// def.
int intDef(const QString& v, int def) {
  bool ok = false;
  const int n = v.trimmed().toInt(&ok);
  return ok ? n : def;
}

// Text that is not a number becomes zero before it is formatted, so a bad price or quantity does
// not stop the pass.
QString money(const QString& v) { return FmtNumPoint(1, 2, StrToFloatVururar(v)); }

// Opens the root element and leaves it open: both passes write "</NewDataSet>" themselves when
// their block of the incoming file ends.
void dataSetHead(XmlLineWriter& w) {
  w.WriteXmlText(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"));
  w.WriteXmlText(QStringLiteral("<NewDataSet xmlns=\"") + globals().XmlDataSetNamespace + QStringLiteral("\">"));
}

// Values are written as they come. The readers do not decode entity references either, so an
// "&amp;" in the peer's comment reaches the order file unchanged.
void element(XmlLineWriter& w, const QString& name, std::initializer_list<std::pair<const char*, QString>> f) {
  w.WriteTagOpen(name, 0);
  for (const auto& [tag, value] : f) w.WriteTagValue(QString::fromLatin1(tag), value, 1);
  w.WriteTagClose(name, 0);
}

// What both passes read of a document from its one-line elements.
struct PeerDoc {
  // A missing element and one that is not a number lead to the same result: buyer is 1001 and org
  // is 0 in both cases.
  int32_t buyer = 1001, org = 0;
  TDateTime date = 0;
  QString inner, first, pdaNum, route, crDate;
  // The partial reset of the cash pass. The preorder pass assigns a fresh PeerDoc instead, which
  // clears the handheld number, route and creation date too.
  void resetCodes() {
    buyer = 1001;
    org = 0;
    date = 0;
    inner.clear();
    first.clear();
  }
  // Takes an element both passes know; false for any other.
  bool take(const QString& tag, const QString& v, const std::function<void(const QString&)>& memo) {
    // Elements are recognised by name alone, with letter case, wherever they stand in the
    // document. A true result tells the pass to skip its own list of names. The buyer and the
    // document code are also reported through memo as soon as they are read.
    if (tag == QLatin1String("counteragentcode")) {
      buyer = intDef(v, 1001);
      memo(NameKl(buyer, false));
    } else if (tag == QLatin1String("firmcode")) {
      // Code 103 gives organisation 3. Unreadable text falls back to 100 and so gives 0, the same
      // as a missing element.
      org = intDef(v, 100) - 100;  // organisation 1 is firm 101
    } else if (tag == QLatin1String("date")) {
      date = StrToDateVururar(v);
    } else if (tag == QLatin1String("pdadocnum")) {
      pdaNum = v.trimmed();
    } else if (tag == QLatin1String("pdaroutecode")) {
      route = v.trimmed();
    } else if (tag == QLatin1String("crdate")) {
      crDate = v.trimmed();
    } else if (tag == QLatin1String("innercode")) {
      inner = v.trimmed();
      memo(QStringLiteral("Код документа в \"ST-Чикаго\" - ") + inner);
    } else if (tag == QLatin1String("innercodefirstversion")) {
      first = v.trimmed();
    } else {
      return false;
    }
    return true;
  }
  // Empty codes are never looked up nor stored: one stored empty code
  // would make every later document without a code a repeat.
  bool repeatIn(const DoubleRegistry& reg) const {
    // A document repeats when its own code or the code of its first version is known. If 120 was
    // loaded earlier, document 135 with first version 120 is a repeat although 135 itself is new.
    // The callers store the own code, not the first version's.
    return (!inner.isEmpty() && reg.Has(inner)) || (!first.isEmpty() && reg.Has(first));
  }
};

// Both passes check that the file exists before they come here, so the exception stands for a file
// that is there but cannot be opened.
QByteArray readIncoming(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка открытия файла"), path, 2);
  return f.readAll();
}

}  // namespace

// The form lists these entries, and the one the user picks comes back as the name that both Load
// methods take.
QStringList ChicagoExchange::LoadNewInfo() const { return NewLogEntries(destPath(QStringLiteral("filelog.xml"))); }

// Walks the file line by line. "<body>" starts a new order in memory, "</item>" adds one product
// to it, and "</body>" adds the header values and places the file, so one body gives one order
// file. An exception skips the confirmation, but orders placed before it and their stored codes
// stay; a second run then finds those orders as repeats.
void ChicagoExchange::LoadPreorders(const QString& name) {
  const QString zz = destPath(QStringLiteral("zz")), dbl = destPath(QStringLiteral("zz_double"));
  fs::makePath(zz);
  fs::makePath(dbl);
  DoubleRegistry reg(commonPath(QStringLiteral("FDblCh.dat")));
  DoubleRegistry regPlus(commonPath(QStringLiteral("FDblChPlus.dat")));
  if (!reg.Load()) systemError(QStringLiteral("Ошибка при загрузке файла FDblCh.dat /1/"));
  if (!regPlus.Load()) systemError(QStringLiteral("Ошибка при загрузке файла FDblChPlus.dat /1/"));
  const QString path = destPath(QStringLiteral("vururar/") + name + QStringLiteral(".xml"));
  // Leaves before the log is touched: a file that is not there gets no confirmation, and its log
  // entry is not marked.
  if (!QFile::exists(path)) return;
  // The confirmation at the end is built from these lists, so they are reset before the first
  // document of this pass is listed.
  resetDocLists();
  const auto toMemo = [this](const QString& l) { memo(l); };
  // The preorder's header values, reset at each "<preorder>".
  PeerDoc doc;
  int32_t kind = 1;
  TDateTime delivery = 0;
  QString note;
  auto resetHead = [&] {
    doc = PeerDoc{};
    kind = 1;
    delivery = 0;
    note = QStringLiteral("_");
  };
  resetHead();
  // The item's values are set once: an item that leaves one out repeats
  // the one before.
  QString sku = QStringLiteral("-10"), qty = QStringLiteral("0"), price = QStringLiteral("0");
  bool open = false;
  XmlLineWriter order;
  for (const QByteArray& raw : SplitFileLines(readIncoming(path))) {
    const QString line = ReadXmlLine(raw);
    // The closing bracket belongs to the search text, so a surrounding "<preorders>" would not
    // reset the header.
    if (line.contains(QStringLiteral("<preorder>"))) resetHead();
    if (line.contains(QStringLiteral("<body>"))) {
      order.clear();
      dataSetHead(order);
      open = true;
    }
    // The header values are taken as they stand on this line, so their elements may come before or
    // after the items but must come before the end of the body.
    if (line.contains(QStringLiteral("</body>"))) {
      if (!open) throw std::runtime_error("</body> without <body> in the incoming file");
      element(order, QStringLiteral("Info"),
              {{"DateD", DateTimeText(delivery)}, {"Prim", note}, {"DopInfo01", QStringLiteral("0")},
               {"DopInfo02", QString::number(doc.buyer)}, {"DopInfo03", DateTimeText(doc.date)},
               {"DopInfo04", QString::number(doc.org)}, {"DopInfo05", QStringLiteral("0")},
               {"DopInfo06", kind != 0 ? QStringLiteral("1") : QStringLiteral("2")},
               {"DopInfo07", QStringLiteral("price.zz")}, {"DopInfo08", doc.inner}, {"DopInfo09", QStringLiteral("0")},
               {"DopInfo10", QString::number(Sh)}});
      order.WriteXmlText(QStringLiteral("</NewDataSet>"));
      open = false;
      // A name already in zz is a waiting order: another number is drawn.
      QString file;
      for (int tries = 0;; ++tries) {
        // The form draws numbers from 0 to 9999, so 20,001 taken names in a row mean that the
        // buyer's names are practically used up. Without the limit the loop would then run for
        // ever.
        if (tries > 20000) throw std::runtime_error("no free order file name in zz");
        // Buyer 1001 and the number 4821 give "1001_4821.zz".
        file = QString::number(doc.buyer) + QLatin1Char('_') + QString::number(random()) + QStringLiteral(".zz");
        if (fs::placeNewFile(fs::joinPath(zz, file), order.bytes())) break;
      }
      // Listed before the repeat check, so the peer gets its confirmation for a repeated order as
      // well and not just for a new one.
      listDoc(doc.inner, doc.pdaNum, doc.route, doc.crDate);
      bool moved = false;
      // This check must come before AddAndSave below, which makes the order's own code known;
      // after it, an order with a code would be a repeat of itself. A repeat is not discarded: its
      // file moves to zz_double under the same name.
      if (doc.repeatIn(reg)) {
        MoveFileKeepDate(fs::joinPath(zz, file), fs::joinPath(dbl, file));
        moved = true;
        memo(kRepeat + doc.inner + QStringLiteral(" / ") + doc.first);
      }
      // The code is stored for repeats too. That matters when just the first version was known,
      // since the new code is then recognised by itself next time.
      if (!doc.inner.isEmpty()) {
        if (!reg.AddAndSave(doc.inner))
          systemError(QStringLiteral("Ошибка при сохранении файла FDblCh.dat /1/ ") + doc.inner);
        // Buyer 1001, delivery on 5 March 2024 and code 77 give "1001=2024-03-05=77". This second
        // registry is checked independently of the first, so it still catches a repeat when the
        // code is not in FDblCh.dat.
        const QString key = QString::number(doc.buyer) + QLatin1Char('=') +
                            toQDate(delivery).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('=') + doc.inner;
        if (regPlus.Has(key)) {
          // If the first check has moved the file, it is no longer in zz, and a second move would
          // find no source.
          if (!moved) MoveFileKeepDate(fs::joinPath(zz, file), fs::joinPath(dbl, file));
          memo(kRepeat + key + QStringLiteral(" / ") + key);
        }
        if (!regPlus.AddAndSave(key))
          systemError(QStringLiteral("Ошибка при сохранении файла FDblChPlus.dat /1/ ") + doc.inner);
      }
    }
    // The elements of the item stood on earlier lines, so code, quantity and price are complete by
    // now. The file's product names are not read; both name fields get a text made from the code.
    if (line.contains(QStringLiteral("</item>"))) {
      if (!open) throw std::runtime_error("<item> outside an order body in the incoming file");
      const QString nm = QStringLiteral("Товар с кодом ") + sku;
      element(order, QStringLiteral("Baza"),
              {{"Name", nm}, {"OstKol", QStringLiteral("0")}, {"Cen", price}, {"Kol", qty}, {"Code", sku},
               {"Sale", QStringLiteral("0")}, {"Mip", QStringLiteral("1")}, {"OnSet", QStringLiteral("_")},
               {"Grup", QStringLiteral("_")}, {"LongName", nm}, {"OnSetCount", QStringLiteral("0")},
               {"ProcNDS", QStringLiteral("0")}});
    }
    // A line that holds just an opening or a closing tag gives an empty name and ends here, after
    // the structural checks above have seen it.
    const QString tag = GetTagName(line);
    if (tag.isEmpty()) continue;
    const QString v = GetTagValue(line);
    if (doc.take(tag, v, toMemo)) continue;
    if (tag == QLatin1String("bw")) {
      // A missing or unreadable value counts as 1, which the order file shows as "1" in DopInfo06.
      // Zero is the one value that gives "2" there.
      kind = intDef(v, 1);
    } else if (tag == QLatin1String("deliverydate")) {
      delivery = StrToDateVururar(v);
    } else if (tag == QLatin1String("comment")) {
      note = v.trimmed();
    } else if (tag == QLatin1String("SKUcode")) {
      sku = v.trimmed();
    } else if (tag == QLatin1String("quantity")) {
      qty = money(v);
    } else if (tag == QLatin1String("price")) {
      price = money(v);
    }
  }
  WriteConfirmation(name);
}

// Reads the same incoming file as LoadPreorders, but gathers the new receipts of a
// "<receiptcashorders>" block in one payment file. The registry is the same FDblCh.dat, loaded
// afresh, so orders and receipts share one set of known codes, including those the preorder pass
// has just stored.
void ChicagoExchange::LoadCashOrders(const QString& name) {
  const QString money_ = destPath(QStringLiteral("zz_money"));
  fs::makePath(money_);
  fs::makePath(destPath(QStringLiteral("zz_double")));
  DoubleRegistry reg(commonPath(QStringLiteral("FDblCh.dat")));
  if (!reg.Load()) systemError(QStringLiteral("Ошибка при згрузке файла FDblCh.dat /2/"));
  const QString path = destPath(QStringLiteral("vururar/") + name + QStringLiteral(".xml"));
  if (!QFile::exists(path)) return;
  resetDocLists();
  const auto toMemo = [this](const QString& l) { memo(l); };
  // The handheld number, route and creation date are not reset between
  // receipts; the rest is at each "<receiptcashorder>".
  PeerDoc doc;
  int32_t docNom = 0;
  QString amount;
  bool open = false;
  XmlLineWriter pay;
  for (const QByteArray& raw : SplitFileLines(readIncoming(path))) {
    const QString line = ReadXmlLine(raw);
    if (line.contains(QStringLiteral("<receiptcashorders>"))) {
      pay.clear();
      dataSetHead(pay);
      open = true;
    }
    if (line.contains(QStringLiteral("<receiptcashorder>"))) {
      // Together with the two lines below, this keeps a receipt that lacks an element from taking
      // over the buyer, sum or document number of the one before.
      doc.resetCodes();
      docNom = 0;
      amount.clear();
    }
    // The closing bracket keeps this apart from "</receiptcashorders>", which ends the whole block
    // and is handled below.
    if (line.contains(QStringLiteral("</receiptcashorder>"))) {
      listDoc(doc.inner, doc.pdaNum, doc.route, doc.crDate);
      // The result is kept in a variable because the next steps store the code, after which the
      // same question would always be answered with yes.
      const bool repeat = doc.repeatIn(reg);
      if (repeat) memo(kRepeat + doc.inner + QStringLiteral(" / ") + doc.first);
      if (!doc.inner.isEmpty() && !reg.AddAndSave(doc.inner))
        systemError(QStringLiteral("Ошибка при сохранении файла FDblCh.dat /2/ ") + doc.inner);
      // A repeated receipt is left out of the payment file and leaves just a memo line; unlike a
      // repeated order, it gets no file in zz_double.
      if (!repeat) {
        if (!open) throw std::runtime_error("a cash receipt outside <receiptcashorders> in the incoming file");
        element(pay, QStringLiteral("Dolg"),
                {{"CodeKl", QString::number(doc.buyer)}, {"DocDate", DateTimeText(doc.date)},
                 {"DocNom", QString::number(docNom)}, {"DocSum", QStringLiteral("0")}, {"DolgSum", QStringLiteral("0")},
                 {"MoneySum", amount}, {"CodeOrg", QString::number(doc.org)}, {"Prim01", QString()},
                 {"Prim02", QString()}});
      }
    }
    if (line.contains(QStringLiteral("</receiptcashorders>"))) {
      if (!open) throw std::runtime_error("</receiptcashorders> without its start in the incoming file");
      // Reached even if the receipts were all repeats; the file then holds just the head and the
      // end of the data set.
      pay.WriteXmlText(QStringLiteral("</NewDataSet>"));
      pay.Save(fs::joinPath(money_, name + QStringLiteral("_dolg.zz")));
      open = false;
    }
    const QString tag = GetTagName(line);
    if (tag.isEmpty()) continue;
    const QString v = GetTagValue(line);
    if (doc.take(tag, v, toMemo)) continue;
    if (tag == QLatin1String("outerparentcode")) {
      docNom = intDef(v, 0);
    } else if (tag == QLatin1String("amount")) {
      // A receipt without this element writes an empty MoneySum, while one with unreadable text
      // writes a formatted zero.
      amount = money(v);
    }
  }
  WriteConfirmation(name);
}

void ChicagoExchange::WriteConfirmation(const QString& name) {
  // Marked before the check for an empty list, so a file without documents also counts as taken.
  // The form runs both passes on one name, so the entry is normally marked twice.
  MarkLogEntryTaken(destPath(QStringLiteral("filelog.xml")), name.toLower());
  if (ListUID.isEmpty()) return;
  const QString folder = destPath(QStringLiteral("confirmation"));
  fs::makePath(folder);
  // Two passes in one second would give one name: the later takes the
  // next free second instead of overwriting the first's answer.
  QDateTime at = sys::clock().now();
  QString stamp = FileStamp(fromQDateTime(at));
  // If the name for 20240305101500 is taken, 20240305101501 is tried next. The stamp can therefore
  // run ahead of the real time.
  while (QFile::exists(fs::joinPath(folder, QStringLiteral("confirmation") + stamp + QStringLiteral(".xml")))) {
    at = at.addSecs(1);
    stamp = FileStamp(fromQDateTime(at));
  }
  // The clock is read again rather than taking the stamp's moment, which the search above may have
  // moved forward. This text stands in for a creation date the peer did not send.
  const QString now = DateTimeText(fromQDateTime(sys::clock().now()));
  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("confirmations"), 0);
  w.WriteTagOpen(QStringLiteral("confirmations"), 1);
  for (qsizetype i = 0; i < ListUID.size(); ++i) {
    // value(i) gives an empty string past the end of a list, so a list shorter than ListUID leads
    // to the substitutes below and not to a bad index.
    const QString cr = ListCrDate.value(i), num = ListPdaDocNum.value(i);
    w.WriteTagOpen(QStringLiteral("doc"), 2);
    w.WriteTagValue(QStringLiteral("chicagocode"), ListUID[i], 3);
    // Document 120 is answered with the outer code "RN120".
    w.WriteTagValue(QStringLiteral("outercode"), QStringLiteral("RN") + ListUID[i], 3);
    w.WriteTagValue(QStringLiteral("pdaroutecode"), ListPdaRouteCode.value(i), 3);
    w.WriteTagValue(QStringLiteral("crdate"), cr.isEmpty() ? now : cr, 3);
    w.WriteTagValue(QStringLiteral("pdadocnum"), num.isEmpty() ? QStringLiteral("0") : num, 3);
    w.WriteTagClose(QStringLiteral("doc"), 2);
  }
  w.WriteTagClose(QStringLiteral("confirmations"), 1);
  w.WriteTagClose(QStringLiteral("confirmations"), 0);
  w.Save(fs::joinPath(folder, QStringLiteral("confirmation") + stamp + QStringLiteral(".xml")));
  // Comes after Save, which throws when it fails, so the log does not name a confirmation file
  // that was not written.
  AddConfirmationLog(stamp);
}

void ChicagoExchange::AddConfirmationLog(const QString& stamp) {
  AppendLogEntry(destPath(QStringLiteral("confirmationslog.xml")), QStringLiteral("confirmations"),
                 LogEntryLine(QStringLiteral("confirmation"), stamp), 1, true);
}

// Adds to the same filelog.xml that LoadNewInfo lists and WriteConfirmation marks; the
// confirmations have a log of their own.
void ChicagoExchange::AddFileLogClient(const QString& stamp) {
  const QString log = destPath(QStringLiteral("filelog.xml"));
  EnsureFileLog(log, 1);
  AppendLogEntry(log, QStringLiteral("client"), LogEntryLine(QStringLiteral("documents"), stamp), 2, false);
}

}  // namespace lmw::salesforce
