// The Зелмарк-М text files: fixed lines, the goods list with its stock and
// prices, the own organisations, the period's invoices as sales (type 2)
// or returns (type 11) by the sign of their quantity, the database's
// unposted invoices as withdrawn documents, and the clients of the
// documents.
#include "exchange/makers/familyc/principals/ZqxSet.h"

#include <QDate>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/xml/XmlSets.h"
#include "exchange/makers/familyc/principals/ZqxStorage.h"
#include "model/clients/KlElem.h"
#include "platform/fs/Path.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

// The names stand in the order in which ZqxSet::Write opens the files. The list is built on the
// first call and lives to the end of the program, so the reference may be kept.
const QStringList& ZqxFileNames() {
  static const QStringList names{
      "DMT_Set_StoreEx.txt",           "DMT_Set_ItemTypes.txt",          "DMT_Set_ItemGroups.txt",
      "DMT_Set_ItemsEx.txt",           "DMT_Set_StockEx.txt",            "DMT_Set_FirmEx.txt",
      "DMT_Set_AgentEx.txt",           "DMT_Set_MobFaces.txt",           "DMT_Set_PaymentType.txt",
      "DMT_Set_AgentPaymentType.txt",  "DMT_Set_AgentOwnFirm.txt",       "DMT_Set_PriceLists.txt",
      "DMT_Set_Prices.txt",            "DMT_Set_SalesRules.txt",         "DMT_Set_SalesRules_Objects.txt",
      "DMT_Set_SalesRules_Conditions.txt", "DMT_Set_FacesPriceList.txt", "DMT_Set_BalanceEx.txt",
      "DMT_Set_BalanceDocumentEx.txt", "DMT_Set_DocTypes.txt",           "DMT_Set_DocumentDebtEx.txt",
      "DMT_Set_DocumentEx.txt",        "DMT_Set_DocItemEx.txt",          "DMT_Confirm_Document.txt",
      "DMT_Del_Document.txt",          "DMT_Set_DocAttributeEx.txt",     "DMT_Set_ClientEx.txt"};
  return names;
}

// Named apart: the library is built as one unit with its neighbours.
namespace zqx_set {

const QChar kBar('|');

// Builds the whole set in one pass over shared state: ListB_ feeds the items, stock and prices,
// and ListCodeKl_ carries client codes from the documents to the client file.
class ZqxSet {
 public:
  explicit ZqxSet(MakerRun& run) : run_(run), st_(zqxStorage()) { dir_ = run.ExpDir(); }

  // The order matters: ListB_ must be loaded before the goods files are built, and SetDocuments
  // must run before SetClientEx, which would otherwise find no client codes and write no clients.
  void Write() {
    step();
    st_.LoadGoodsList(run_.GrSet, ListB_);
    fixed("DMT_Set_StoreEx.txt", {QStringLiteral("0|1|Склад|Склад|")});
    fixed("DMT_Set_ItemTypes.txt", {QStringLiteral("0|root|1|")});
    SetItemGroups();
    SetItemsEx();
    SetStockEx();
    SetFirmEx();
    fixed("DMT_Set_AgentEx.txt", {QStringLiteral("0|1|Торговый представитель|Торговый представитель|0|||")});
    fixed("DMT_Set_MobFaces.txt", {});
    fixed("DMT_Set_PaymentType.txt", {QStringLiteral("1|нал||нал|1|"), QStringLiteral("2|с/ф||с/ф|1|")});
    fixed("DMT_Set_AgentPaymentType.txt", {});
    fixed("DMT_Set_AgentOwnFirm.txt", {});
    fixed("DMT_Set_PriceLists.txt", {QStringLiteral("price|Прайс-лист|1")});
    SetPrices();
    for (const char* name : {"DMT_Set_SalesRules.txt", "DMT_Set_SalesRules_Objects.txt",
                             "DMT_Set_SalesRules_Conditions.txt", "DMT_Set_FacesPriceList.txt",
                             "DMT_Set_BalanceEx.txt", "DMT_Set_BalanceDocumentEx.txt"})
      fixed(name, {});
    fixed("DMT_Set_DocTypes.txt", {QStringLiteral("0|Заказ"), QStringLiteral("1|Расход_1"), QStringLiteral("2|Расход_2"),
                                   QStringLiteral("11|Возврат"), QStringLiteral("56|Оплата")});
    fixed("DMT_Set_DocumentDebtEx.txt", {});
    SetDocuments();
    SetClientEx();
  }

 private:
  // The progress window's 30 stages, one before each builder.
  void step() {
    // The stage is counted even when nothing is reported, so the number does not depend on the
    // callback.
    ++stage_;
    if (run_.progress && !run_.FlagAutoRep) run_.progress(stage_, 30, stage_, 30);
  }
  std::unique_ptr<DelimitedFile> open(const char* name) {
    DelimitedLayout l;
    l.stem = name;
    l.fixedName = true;
    l.noHeader = true;
    l.separator = kBar;
    auto f = std::make_unique<DelimitedFile>(dir_, l, QString(), 0, 0);
    // The path is noted on opening, so files without lines are listed too, as are those begun
    // before a failure.
    run_.written << f->path();
    return f;
  }
  // An empty list still opens and closes the file, so its path joins run_.written like the others.
  void fixed(const char* name, const QStringList& lines) {
    step();
    auto f = open(name);
    for (const QString& l : lines) f->line(l);
    f->close();
  }
  // Goes through an integer because QString::number on a double keeps six significant digits:
  // 1234567 would come out as "1.23457e+06". A fraction is cut off, not rounded.
  static QString code(double c) { return QString::number(static_cast<long long>(std::trunc(c))); }

  void SetItemGroups() {
    step();
    auto f = open("DMT_Set_ItemGroups.txt");
    ForEachMakerGroup([&](int code, const QString& name) {
      // A group missing from the settings counts as not chosen. The name is cut to 40 characters.
      if (run_.settings.groups.value(code, false)) f->line(QString::number(code) + kBar + name.left(40) + QStringLiteral("|1|"));
    });
    f->close();
  }

  void SetItemsEx() {
    step();
    auto f = open("DMT_Set_ItemsEx.txt");
    for (const auto& [key, g] : ListB_) {
      const Baz& b = g.card;
      const QString name = TrimStrMode(b.name(), 5);
      f->line(QStringList{QStringLiteral("0"), key, name, name, QStringLiteral("1"), QStringLiteral("0"),
                          QStringLiteral("0"), QStringLiteral("0"), FmtNumPoint(1, 0, b.pnds()), QStringLiteral("0"),
                          QString::number(b.s()), b.name5().trimmed()}
                  .join(kBar));
    }
    f->close();
  }

  void SetStockEx() {
    step();
    // Quantities start from zero, so a good for which AddStock brings nothing is still written,
    // with zero stock.
    for (auto& [key, g] : ListB_) g.OstCount = 0;
    st_.AddStock(run_.GrSet, ListB_);
    auto f = open("DMT_Set_StockEx.txt");
    for (const auto& [key, g] : ListB_) f->line(key + kBar + FmtNumPoint(1, 3, g.OstCount) + QStringLiteral("|0|"));
    f->close();
  }

  void SetFirmEx() {
    step();
    auto f = open("DMT_Set_FirmEx.txt");
    TKlientDir& d = KlientDir();
    d.StGBufOrgSetData();
    const QString addr = globals().FirmAdress.trimmed();
    for (int i = 0; i < d.StGBufOrg.Count(); ++i) {
      const TKlElemOpt* e = d.StGBufOrg.As<TKlElemOpt>(i);
      // Empty slots and organisations with a blank name get no line.
      if (!e || e->Name.trimmed().isEmpty()) continue;
      // The organisation number is its code less 100: code 101 is written as "1", in both the
      // first and the sixth field.
      const QString n = QString::number(e->Kod - 100), name = e->Name.trimmed();
      // Nine fields joined by eight bars, then eight more bars: 17 fields, the last eight empty.
      f->line(QStringList{n, QStringLiteral("1"), name, name, addr, n, addr, e->INN.trimmed(), QStringLiteral("1")}
                  .join(kBar) +
              QString(8, kBar));
    }
    f->close();
  }

  void SetPrices() {
    step();
    auto f = open("DMT_Set_Prices.txt");
    for (const auto& [key, g] : ListB_)
      f->line(key + QStringLiteral("|price|") + FmtNumPoint(1, 3, g.card.p_c()) + QStringLiteral("|1|"));
    f->close();
  }

  // Four files are open together because one invoice can add to several of them. The invoice
  // number n links the header, its items and the confirmation.
  void SetDocuments() {
    step();
    auto docs = open("DMT_Set_DocumentEx.txt");
    auto items = open("DMT_Set_DocItemEx.txt");
    auto confirm = open("DMT_Confirm_Document.txt");
    auto del = open("DMT_Del_Document.txt");
    st_.ForEachInvoice(run_.datb, run_.date, [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
      // The net quantity over the chosen groups alone decides what becomes of the invoice: lines
      // of 5 and -2 give 3, a sale; -5 and 2 give -3, a return.
      double S = 0;
      for (const Prihod_2& t : lines)
        if (GroupPasses(run_.GrSet, t.s())) S += t.kol();
      const QString n = QString::number(z.n());
      if (!z.f1()) {
        // An invoice taken back from posting is withdrawn.
        if (S != 0) del->line(n);
        return;
      }
      // Zero means no line in the chosen groups, or lines that cancel out. Nothing is written, and
      // the client is not collected on account of this invoice.
      if (S == 0) return;
      const double sign = S > 0 ? 1 : -1;
      double total = 0;
      for (const Prihod_2& t : lines) {
        if (!GroupPasses(run_.GrSet, t.s())) continue;
        // A return is turned round so that its net quantity is positive: -5 and 2 go out as 5 and
        // -2 under type 11. Single lines may thus still be negative.
        const double kol = sign * t.kol();
        // The header total covers just the lines written here, so goods of other groups do not
        // enter it.
        total += kol * t.czg();
        items->line(n + kBar + code(t.nn()) + kBar + FmtNumPoint(1, 3, kol) + kBar + FmtNumPoint(1, 2, t.czg()) +
                    QStringLiteral("||"));
      }
      const QString day = toQDate(DocDate(z)).toString(QStringLiteral("yyyy-MM-dd"));
      // Ten fields joined by nine bars, then four more bars: 14 fields in all. The day stands in
      // the sixth and the tenth.
      docs->line(QStringList{n, sign > 0 ? QStringLiteral("2") : QStringLiteral("11"), n, QString::number(z.org_code()),
                             QString::number(z.kod()), day, FmtNumPoint(1, 2, total), QString(), QString(), day}
                     .join(kBar) +
                 QString(4, kBar));
      confirm->line(n + QStringLiteral("|1"));
      // Withdrawn invoices returned earlier, so they bring no client here. The set keeps a client
      // with several documents down to one entry.
      ListCodeKl_.insert(z.kod());
    });
    docs->close();
    items->close();
    confirm->close();
    del->close();
    // Opened and closed without a line, after the four document files, which keeps run_.written in
    // the order of ZqxFileNames.
    open("DMT_Set_DocAttributeEx.txt")->close();
  }

  void SetClientEx() {
    step();
    auto f = open("DMT_Set_ClientEx.txt");
    st_.ForEachClient([&](const ZqxClient& k) {
      // The walk covers the clients the storage gives; those without a document written above are
      // passed over.
      if (!ListCodeKl_.count(k.kod)) return;
      const QString c = QString::number(k.kod);
      // A blank name is replaced so that the name fields are never empty; any other name goes out
      // untrimmed.
      const QString name = k.name.trimmed().isEmpty() ? QStringLiteral("Покупатель") : k.name;
      // Nine fields joined by eight bars, then nine more bars: 18 fields, the last nine empty.
      f->line(QStringList{c, QStringLiteral("0"), QStringLiteral("1"), name, name, k.adress, k.inn,
                          QStringLiteral("9"), c}
                  .join(kBar) +
              QString(9, kBar));
    });
    f->close();
  }

  // The run and the storage are held by reference and must outlive this object.
  MakerRun& run_;
  ZqxStorage& st_;
  QString dir_;
  int stage_ = 0;
  ZqxGoodsList ListB_;
  std::set<int32_t> ListCodeKl_;
};

}  // namespace zqx_set

void WriteZqxSet(MakerRun& run) {
  // Comes before the build because SetDocuments reads its period from run.datb and run.date.
  SetConditionsPeriod(run);
  ZqxStorage& st = zqxStorage();
  // The store stays ours for the whole build, and is given back when it
  // fails half-way.
  std::optional<FlatStoreLocker> lock;
  // When HoldsWriteLock() is false the optional stays empty and no lock is taken here. It is
  // declared outside the condition so that a lock lasts until the function ends.
  if (st.HoldsWriteLock()) lock.emplace(FlatLockWrite);
  zqx_set::ZqxSet(run).Write();
}

}  // namespace lmw::maker
