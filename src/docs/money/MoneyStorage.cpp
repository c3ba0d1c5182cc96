#include "docs/money/MoneyStorage.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneySettle.h"
#include "model/docs/AccElem.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/FlatStoreLock.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::money {

// ---- The store's files ----

class FileMoneyStorage final : public MoneyStorage {
 public:
  bool FindOperation(int32_t n, TAccountRec& out) override {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen() || n >= f.count()) return false;
    out = f.read(n);
    return out.n() == n;
  }
  int32_t MaxDocNom(int kind, int32_t sh) override {
    int32_t mx = 0;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (f.tryOpen()) {
      const qint64 n = f.count();
      for (qint64 i = 0; i < n; ++i) {
        const TAccountRec r = f.read(i);  // deleted records count too
        if ((kind == 1 ? r.KodI() : r.KodP()) == sh) mx = std::max(mx, r.DocNom());
      }
      f.close();
    }
    return mx;
  }
  bool KeepsSplit() override { return true; }

  void ReadSettlement(TMagKl& j, const std::function<void(const TAccountRec&)>& moneyRow) override {
    j.ReadFile(moneyRow);
  }
  double Paid(bool inv, int32_t dnom, int32_t kl) override {
    double s = 0;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) return 0;
    for (const TAccountRec& b : f.readMany(0, f.count()))
      if (b.n() >= 1 && b.DNom() == dnom && (inv ? b.KodI() : b.KodP()) == kl) s += b.Sum();
    return s;
  }
  bool StorePayment(const TAccountRec& pay, const TAccountRec& fine) override {
    TMoneyJournal j;
    TAccountRec p = pay, f = fine;
    j.Accept(p, -1);
    if (std::abs(fine.Sum()) > 1e-12) j.Accept(f, -1);
    return true;
  }
  bool SetInvoiceCheck(int32_t dnom, int32_t val) override {
    bool written = false;
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> f(fileTable().nz_a);
    if (f.tryOpen()) {
      const qint64 n = f.count();
      for (qint64 i = 0; i < n; ++i) {
        Naklad_1 h = f.read(i);
        if (h.n() != dnom) continue;
        h.setCellCode(val);
        f.write(i, h);
        written = true;
        break;
      }
      f.close();
    }
    return written;
  }
  std::vector<Prihod_2> InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat) override {
    std::vector<Prihod_2> out;
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> heads(fileTable().nz_a);
    TypedFile<Prihod_2> lines(fileTable().nt_a);
    if (!heads.tryOpen() || !lines.tryOpen()) return out;
    for (const Naklad_1& h : heads.readMany(0, heads.count()))
      if (h.n() == nom) {
        kod = h.kod();
        dat = EncodeDateSafe(h.d(), h.m(), h.g());
        return ReadDocumentLines(lines, h);
      }
    return out;
  }
  double InvoiceSum(int32_t nom) override {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<Naklad_1> heads(fileTable().nz_a);
    TypedFile<Prihod_2> lines(fileTable().nt_a);
    if (!heads.tryOpen() || !lines.tryOpen()) return 0;
    for (const Naklad_1& h : heads.readMany(0, heads.count()))
      if (h.n() == nom) {
        double s = 0;
        for (const Prihod_2& l : ReadDocumentLines(lines, h)) s += l.kol() * l.czg();
        return s;
      }
    return 0;
  }
  std::map<int32_t, double> InitialBalances() override {
    std::map<int32_t, double> m;
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<TInitOst> f(fileTable().initost);
    if (!f.tryOpen()) return m;
    for (const TInitOst& r : f.readMany(0, f.count())) m[r.Kod()] += r.SumOstR();
    return m;
  }

  int ReadOption(const QString& sec, const QString& key, int def) override {
    return ini::IniFile(optionsPath()).readInteger(sec, key, def);
  }
  void WriteOption(const QString& sec, const QString& key, int val) override {
    if (!globals().FlagCD) ini::IniFile(optionsPath()).writeInteger(sec, key, val);
  }
  bool HasReceiptLog() override { return false; }
  bool ReceiptPrinted(int32_t) override { return false; }
  TDateTime DebtReadDay(TDateTime day) override { return day; }

 private:
  static QString optionsPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\options.ini")); }
};

// ---- The database ----

class SqlMoneyStorage final : public MoneyStorage {
 public:
  bool FindOperation(int32_t n, TAccountRec& out) override {
    bool found = false;
    ForEachRow(DataMod().SelectBalansRec(n), [&](fb::Query& q) {
      if (!found) TDataMod::FieldsToBalans(q, out);
      found = true;
    });
    return found;
  }
  int32_t MaxDocNom(int kind, int32_t sh) override {
    return kind == 1 ? DataMod().SelectBalansMaxDocNomI(sh) : DataMod().SelectBalansMaxDocNomP(sh);
  }
  bool KeepsSplit() override { return false; }

  void ReadSettlement(TMagKl& j, const std::function<void(const TAccountRec&)>& moneyRow) override {
    j.ReadSQL(moneyRow);
  }
  double Paid(bool inv, int32_t dnom, int32_t kl) override {
    return inv ? DataMod().SelectBalansPSumNkl(dnom, kl) : DataMod().SelectBalansPSumPrh(dnom, kl);
  }
  bool StorePayment(const TAccountRec& pay, const TAccountRec& fine) override {
    TAccountRec p = pay, f = fine;
    if (DataMod().InsertBalans(p, true) <= 0) return false;
    if (std::abs(fine.Sum()) > 1e-12) DataMod().InsertBalans(f, true);
    return true;
  }
  bool SetInvoiceCheck(int32_t dnom, int32_t val) override {
    DataMod().UpdateNklLong(QStringLiteral("CellCode"), dnom, val);
    return true;
  }
  std::vector<Prihod_2> InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat) override {
    std::vector<Prihod_2> out;
    Naklad_1 h;
    DataMod().SelectNkl(nom, h);
    if (h.n() <= 0) return out;
    kod = h.kod();
    dat = EncodeDateSafe(h.d(), h.m(), h.g());
    ForEachRow(DataMod().SelectNklItems(nom), [&](fb::Query& q) { out.push_back(TDataMod::FieldsToRecTl(q)); });
    return out;
  }
  double InvoiceSum(int32_t nom) override {
    double s = 0;
    ForEachRow(DataMod().SelectRepNklSumForListNoBuf(0, 0, 0, -1, -1, -1, false, false, false), [&](fb::Query& q) {
      if (q.asInt(QStringLiteral("NZ_N")) == nom) s = TDataMod::FieldsToCzg(q);
    });
    return s;
  }
  std::map<int32_t, double> InitialBalances() override {
    std::map<int32_t, double> m;
    std::vector<TInitOstElem> rows;
    DataMod().SelectInitDolg(1000, rows);
    for (const TInitOstElem& e : rows) m[e.Rec.Kod()] += e.Rec.SumOstR();
    return m;
  }

  int ReadOption(const QString& sec, const QString& key, int def) override {
    return DataMod().OptIniReadInteger(sec, key, def);
  }
  void WriteOption(const QString& sec, const QString& key, int val) override {
    DataMod().OptIniWriteInteger(sec, key, val);
  }
  bool HasReceiptLog() override { return true; }
  bool ReceiptPrinted(int32_t n) override { return DataMod().TestLogPrintCheck(n); }
  // The database's debt is read before the day given.
  TDateTime DebtReadDay(TDateTime day) override { return day + 1; }
};

MoneyStorage& moneyStorage() {
  static FileMoneyStorage fileOne;
  static SqlMoneyStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw::money
