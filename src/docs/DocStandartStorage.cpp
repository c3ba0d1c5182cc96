/*
 * Gives the steps common to the documents two backends behind one interface: one works on the data
 * folder's files, the other on the database through its data modules. docStandartStorage picks the
 * backend from FlagSQL, so a caller never tests the mode itself. Neither object holds data of its
 * own; what persists lives in the files, the options or the tables. The remembered window controls
 * cross this split: with FlagCloud set, the database backend uses the same options file helpers as
 * file mode. Editing is bracketed by BeginEdit and EndEdit, which take a real lock only in the
 * database.
 */
#include "docs/DocStandartStorage.h"

#include <QList>
#include <cmath>
#include <cstring>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/WindowLock.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/SqlServices.h"
#include "db/TableRecords.h"
#include "docs/DocStandart.h"
#include "platform/fs/RecordFile.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "model/reports/RepItogList.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The remembered controls in the options file.
bool readIniWindowOptions(const QString& section, DocStandartStorage::WindowOptions& values) {
  // Without an options file the values stay untouched and false tells the caller that they are
  // still its own defaults.
  const auto& ini = fileTable().iniOptions.ini;
  if (!ini) return false;
  for (DocWindowOption& o : values) {
    // Each read passes the control's present value as the default, so a missing key leaves it as
    // it was. Only the member chosen by kind is touched.
    if (o.kind == DocWindowOption::Index) o.index = ini->readInteger(section, o.name, o.index);
    if (o.kind == DocWindowOption::State) o.state = ini->readBool(section, o.name, o.state);
    if (o.kind == DocWindowOption::Text) o.text = ini->readString(section, o.name, o.text);
  }
  return true;
}

// Collects the controls first and hands them to the options file in one writeStrings call.
// Everything goes out as text: an index of 4 as "4", a checked state as "1", which the reading
// side turns back by the same kind. Kind and name must therefore match between writing and
// reading.
void writeIniWindowOptions(const QString& section, const DocStandartStorage::WindowOptions& values) {
  const auto& ini = fileTable().iniOptions.ini;
  if (!ini) return;
  QList<ini::IniFile::Entry> entries;
  for (const DocWindowOption& o : values) {
    if (o.kind == DocWindowOption::Index) entries.append({section, o.name, QString::number(o.index)});
    if (o.kind == DocWindowOption::State)
      entries.append({section, o.name, o.state ? QStringLiteral("1") : QStringLiteral("0")});
    if (o.kind == DocWindowOption::Text) entries.append({section, o.name, o.text});
  }
  ini->writeStrings(entries);
}

// ---- The data folder's files ----

class FileDocStandartStorage final : public DocStandartStorage {
 public:
  // Keeps a single 8-byte date in record 0 and only ever moves it back. With 10 March stored,
  // posting on 3 March overwrites it, while posting on 15 March changes nothing.
  void FixDate(int d, int m, int g) override {
    try {
      const TDateTime x = EncodeDateSafe(d, m, g);
      // Taken before the file is opened, so that reading, comparing and writing are one step for
      // everyone who takes this lock. Otherwise two postings could both read 10 March, and the one
      // writing 8 March last would wipe out 3 March. Being declared before the file object, the
      // lock also outlives it when an exception is thrown.
      FlatStoreLocker lock(FlatLockWrite);
      fs::RecordFile f(fileTable().DateFix.path, 8);
      if (!f.tryOpen(fs::RecordFile::ReadWrite)) {
        f.rewrite();
      }
      unsigned char buf[8] = {};
      double cur = 0;
      bool have = false;
      if (f.count() > 0) {
        f.read(0, buf);
        std::memcpy(&cur, buf, 8);
        have = true;
      }
      // An empty file has no date to compare with, so the first one is stored whatever it is;
      // `have` keeps the initial zero in cur from being taken for a stored date.
      if (!have || x < cur) {
        std::memcpy(buf, &x, 8);
        if (f.count() > 0)
          f.write(0, buf);
        else
          f.append(buf);
      }
      f.close();
    } catch (...) {
      // the marker only speeds reports up; a failure costs a recomputation
    }
  }

  void AddProt(const TDocStandart& doc, int32_t Gr, const QString& Name, double NN, double Kol, double ZCen,
               double RCen, int32_t CodeKl, int32_t CodeSh) override {
    // The document writes its own protocol file, so all that happens here is passing the values on
    // unchanged. The database backend does the opposite: it ignores the document and builds the
    // record itself.
    doc.AddProtFile(Gr, Name, NN, Kol, ZCen, RCen, CodeKl, CodeSh);
  }

  void WriteIntOptions(const QString& section, const IntOptions& values) override {
    const auto& ini = fileTable().iniOptions.ini;
    if (!ini) return;
    QList<ini::IniFile::Entry> entries;
    for (const auto& [key, value] : values) entries.append({section, key, QString::number(value)});
    ini->writeStrings(entries);
  }

  bool ReadIntOptions(const QString& section, IntOptions& values) override {
    const auto& ini = fileTable().iniOptions.ini;
    if (!ini) return false;
    // Reloaded before the first read, so that the values come from the file's present contents and
    // not from what was loaded earlier.
    ini->reload();
    for (auto& [key, value] : values) value = ini->readInteger(section, key, value);
    return true;
  }

  bool ReadWindowOptions(const QString& section, WindowOptions& values) override {
    return readIniWindowOptions(section, values);
  }
  void WriteWindowOptions(const QString& section, const WindowOptions& values) override {
    writeIniWindowOptions(section, values);
  }

  // True means the document has been given its temporary list; on false nothing was done and the
  // caller still has to load the goods.
  bool LoadTempList(TDocStandart& doc) override {
    if (!globals().UseBazaTemp) return false;
    doc.StGBazaSetDataTemp();
    return true;
  }
  void LoadGoodsList(TDocStandart& doc, const QStringList& priceCodes, const std::vector<double>& priceCen,
                     const std::vector<TSaleRec>& sales) override {
    doc.LoadFileMode(priceCodes, priceCen, sales);
  }

  // File mode answers yes to these three questions without looking at any setting; the database
  // answers no to each of them.
  bool FreeNumbersOffered() override { return true; }
  bool OrdersAllowed() override { return true; }
  bool KeepsShopOrders() override { return true; }

  void LogEditCount(const Naklad_1& header, const Prihod_2& line, double oldKol, double newKol, int reason,
                    TDateTime d, TDateTime now) override {
    TRecEditCount r;
    r.setD(d);
    r.setDocNom(header.n());
    r.setCode1(header.st_1());
    r.setCode2(header.car_code());
    r.setTCode(reason);
    r.setName(line.name().left(120));
    // The difference is logged, not the new quantity: a line cut from 10 to 7 gives 3, one raised
    // from 7 to 10 gives -3. The database backend uses the same sign, so both protocols read
    // alike.
    r.setKol(oldKol - newKol);
    r.setCen(line.czg());
    r.setCodeSek(line.sek());
    r.setEditD(now);
    // The record is complete by now, so the store is locked only for opening, appending and
    // closing.
    FlatStoreLocker lock(FlatLockWrite);  // released on every way out
    TypedFile<TRecEditCount> f(fileTable().fprotedc);
    if (!f.file().tryOpen(fs::RecordFile::ReadWrite)) f.file().rewrite();
    f.append(r);
    f.close();
  }

  QString LastError() override { return QString(); }

  // The data folder keeps no lock of a document being edited.
  bool BeginEdit(const QString&) override { return true; }
  void EndEdit(const QString&) override {}
};

// ---- The database ----

class SqlDocStandartStorage final : public DocStandartStorage {
 public:
  // The database's reports need no marker.
  void FixDate(int, int, int) override {}

  void AddProt(const TDocStandart&, int32_t Gr, const QString& Name, double NN, double Kol, double ZCen, double RCen,
               int32_t CodeKl, int32_t CodeSh) override {
    TProtDifCenPlus2 r;
    // The day alone is kept, without the time, and it is taken from the clock at the moment of
    // writing, not from the document.
    r.D = datePart(fromQDateTime(sys::clock().now()));
    // The number arrives as a double and is stored whole: 12.9 becomes 12.
    r.NN = static_cast<int32_t>(std::trunc(NN));
    r.Gr = Gr;
    r.Name = Name.left(156);
    r.Kol = Kol;
    r.ZCen = ZCen;
    r.RCen = RCen;
    r.CodeKl = CodeKl;
    r.CodeSh = CodeSh;
    DataModJournals().InsertProtDif(r);
  }

  void WriteIntOptions(const QString& section, const IntOptions& values) override {
    // Each option is a write call of its own here, while file mode sends the section in one go. An
    // error part way leaves this loop with the remaining options unwritten.
    for (const auto& [key, value] : values) DataModOptions().OptIniWriteInteger(section, key, value);
  }

  bool ReadIntOptions(const QString& section, IntOptions& values) override {
    auto& dm = DataModOptions();
    // StartR11 and CommitR11 frame the whole loop, so one transaction serves all the options
    // instead of one for each.
    dm.StartR11();
    for (auto& [key, value] : values) value = dm.OptIniReadInteger(section, key, value);
    dm.CommitR11();
    return true;
  }

  // The cloud's workstations keep their controls in the options file, as
  // file mode does.
  bool ReadWindowOptions(const QString& section, WindowOptions& values) override {
    // This test has to agree with the one in WriteWindowOptions; if only one of them went to the
    // options file, the controls would be saved in one place and looked for in the other.
    if (globals().FlagCloud) return readIniWindowOptions(section, values);
    auto& dm = DataModOptions();
    dm.StartR11();
    for (DocWindowOption& o : values) {
      if (o.kind == DocWindowOption::Index) o.index = dm.OptIniReadInteger(section, o.name, o.index);
      if (o.kind == DocWindowOption::State) o.state = dm.OptIniReadBool(section, o.name, o.state);
      if (o.kind == DocWindowOption::Text) o.text = dm.OptIniReadString(section, o.name, o.text);
    }
    dm.CommitR11();
    return true;
  }
  void WriteWindowOptions(const QString& section, const WindowOptions& values) override {
    if (globals().FlagCloud) return writeIniWindowOptions(section, values);
    auto& dm = DataModOptions();
    for (const DocWindowOption& o : values) {
      if (o.kind == DocWindowOption::Index) dm.OptIniWriteInteger(section, o.name, o.index);
      if (o.kind == DocWindowOption::State) dm.OptIniWriteBool(section, o.name, o.state);
      if (o.kind == DocWindowOption::Text) dm.OptIniWriteString(section, o.name, o.text);
    }
  }

  // The database lists every card.
  bool LoadTempList(TDocStandart&) override { return false; }
  void LoadGoodsList(TDocStandart& doc, const QStringList& priceCodes, const std::vector<double>& priceCen,
                     const std::vector<TSaleRec>& sales) override {
    doc.LoadSqlMode(priceCodes, priceCen, sales);
  }

  // The database's numbers come from its generator only.
  bool FreeNumbersOffered() override { return false; }
  // Asking has a visible effect: each call shows the message, so it belongs where the operator
  // requests an order, not in a silent check.
  bool OrdersAllowed() override {
    ShowMessCode(300);
    return false;
  }
  // The delivery orders' journals are the store's files only.
  bool KeepsShopOrders() override { return false; }

  void LogEditCount(const Naklad_1& header, const Prihod_2& line, double oldKol, double newKol, int reason,
                    TDateTime d, TDateTime now) override {
    TRecEditCountSQL r;
    r.D = d;
    r.DocNom = header.n();
    r.Code1 = header.st_1();
    r.Code2 = header.car_code();
    r.TCode = reason;
    r.Name = line.name().left(120);
    r.Kol = oldKol - newKol;
    r.Cen = line.czg();
    r.CodeSek = line.sek();
    r.EditD = now;
    // Unlike the file record, the row also carries the line's number, cut to a whole value, and
    // its group field from line.s().
    r.NN = std::trunc(line.nn());
    r.Gr = line.s();
    DataModJournals().InsertFProtEdC(r);
  }

  QString LastError() override { return DataModCore().lastError().trimmed(); }

  // A lock row of the database, held in its own transaction while the edit
  // lasts; before SQL mode has started there is nowhere to keep it.
  bool BeginEdit(const QString& lockName) override { return !sqlServices() || BlockWindow(lockName) >= 0; }
  void EndEdit(const QString& lockName) override {
    if (sqlServices()) UnBlockWindow(lockName, 1);
  }
};

}  // namespace

// Both objects are built on the first call and live until the program ends, so the reference stays
// valid. The flag is read at each call, so a reference kept across a change of FlagSQL would still
// point to the former backend. The cast gives both branches of the conditional a common type.
DocStandartStorage& docStandartStorage() {
  static FileDocStandartStorage fileOne;
  static SqlDocStandartStorage sqlOne;
  return globals().FlagSQL ? static_cast<DocStandartStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
