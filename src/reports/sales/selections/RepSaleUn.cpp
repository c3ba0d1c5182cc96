/*
 * Totals sales and returns of a period per manager, client and goods code, and writes them as a
 * text file and a table with subtotals. Work refuses storage without a data folder, then
 * GatherSales fills Rows under a read lock and WriteReport renders them. KeyOf ties the steps
 * together: a line, a zero row from AddZeroPositions and a later line of the same goods all meet
 * under one key. WriteReport detects a new manager or client by comparing neighbours, so it needs
 * Rows to deliver the rows of each manager and client together.
 */
#include "reports/sales/selections/RepSaleUn.h"

#include <QFileInfo>
#include <algorithm>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "model/RowHelpers.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "goods/NamePRF.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

// Manager 5, client 1001 and goods 42 give "5=1001=42=". The separators keep pairs such as 1, 11
// and 11, 1 from forming the same key.
QString TRepSaleUn::KeyOf(int32_t mg, int32_t kl, int32_t goods) {
  return QString::number(mg) + QLatin1Char('=') + QString::number(kl) + QLatin1Char('=') + QString::number(goods) +
         QLatin1Char('=');
}

void TRepSaleUn::Work() {
  PrintFN = QStringLiteral("saleUn-") + ComponentName + QStringLiteral(".txt");
  Rows.clear();
  Text.clear();
  Grid.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  // Taken before gathering, so the heading shows when the run began, not when it ended.
  Start = fromQDateTime(sys::clock().now());
  {
    RepCopySwitch copy;
    copy.UseCopy();
    ProgressHidden hidden{progress};
    GatherSales();
  }
  WriteReport();
}

// Adds a row without sales for every listed goods code of the client that has none yet.
void TRepSaleUn::AddZeroPositions(int32_t kl, int32_t mg) {
  goods::TPriceNetTable t(DopInfKlFile);
  // The assortment list is an extra: without its file no zero rows.
  if (!t.Open()) return;
  for (int32_t code : t.GoodsOf(kl)) {
    const QString key = KeyOf(mg, kl, code);
    // Inserting over an existing key would replace the row and lose its sums.
    if (Rows.contains(key)) continue;
    TRecUnSale r = TRecUnSale::CreateZero(kl, mg, code);
    // A provisional name; GatherSales replaces it when the catalogue has a card for the code.
    r.NameT = QStringLiteral("Товар с кодом ") + QString::number(code);
    r.Mip2 = 0;
    Rows.insert(key, r);
  }
  t.Close();
}

void TRepSaleUn::GatherSales() {
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  FlatStoreLocker lock(FlatLockRead);
  TKlientDir& dir = KlientDir();
  // Invoices of one buyer repeat, so the outcome of the conditions and the manager are kept per
  // client code.
  std::unordered_map<int32_t, std::pair<bool, int32_t>> buyers;  // passes, first manager
  auto buyer = [&](int32_t kod) -> const std::pair<bool, int32_t>& {
    auto it = buyers.find(kod);
    if (it == buyers.end()) {
      // MgCode 1000 skips the manager test. The first manager is looked up only for buyers that
      // pass; for the others 0 is stored and never used.
      const bool passes = TestKlCondList(kod, p.k, p.k_set) && (MgCode == 1000 || TestMCodeKl(kod, MgCode));
      it = buyers.emplace(kod, std::make_pair(passes, passes ? dir.MCodeKl(kod) : 0)).first;
    }
    // The reference stays valid when other buyers are added, because an unordered_map does not
    // move its elements.
    return it->second;
  };
  std::set<int32_t> zeroDone;
  HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 1, 1);
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    g.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (d < datb || d >= date || !MatchKSFilter(h.h(), p.h, p.h_set)) return;
    const auto& [passes, mg] = buyer(h.kod());
    if (!passes) return;
    // The insert succeeds only at a buyer's first accepted invoice, so the list is read once per
    // buyer. It also means that a buyer with no such invoice in the period gets no zero rows.
    if (CBoxZeroPos && zeroDone.insert(h.kod()).second) AddZeroPositions(h.kod(), mg);
    for (const Prihod_2& t : lines()) {
      if (!Groups.empty() && !Groups.count(int(t.s()))) continue;
      if (!NameText.isEmpty() && !t.name().contains(NameText)) continue;
      // The fraction is dropped, so codes 42 and 42.7 share a row.
      const int32_t code = TruncInt32(t.nn());
      const QString key = KeyOf(mg, h.kod(), code);
      auto it = Rows.find(key);
      // A zero row made earlier is found here and receives the sales.
      if (it == Rows.end()) it = Rows.insert(key, TRecUnSale::CreateNew(h.kod(), mg, t));
      TRecUnSale& r = *it;
      r.NameT = TrimStrMode(t.name(), 5).left(100);
      r.Name7 = t.name7().left(20);
      r.Mip2 = t.kmp2();
      const double k = t.kol();
      if (k >= 0) {
        r.KolSale += k;
        r.SumSale += k * t.czg();
        r.ZSumSale += k * t.cz();
      } else {
        // Subtracting a negative quantity stores returns as positive amounts: -2 at a sale price
        // of 50 adds 2 to KolRet and 100 to SumRet.
        r.KolRet -= k;
        r.SumRet -= k * t.czg();
        r.ZSumRet -= k * t.cz();
      }
    }
  });
  // The catalogue's newest card of each code gives the unit and the weight.
  if (!QFileInfo::exists(ft.baza.path)) return;
  struct Card {
    QString name7, name;
    double mip2 = 0;
  };
  std::unordered_map<int32_t, Card> cards;
  std::set<int32_t> wanted;
  // Only codes present in the report are looked for, which keeps the card map small.
  for (const TRecUnSale& r : Rows) wanted.insert(r.CodeT);
  RecordSpan<Baz> baza(ft.baza.path, SpanMode::Read);
  // Walking from the end makes the last record of a code the first one met, and later hits are
  // skipped: of records 3 and 9 for one code, 9 is kept.
  for (qint64 i = baza.count() - 1; i >= 0; --i) {
    const Baz& b = baza.at(i);
    const int32_t code = TruncInt32(b.model());
    if (!wanted.count(code) || cards.count(code)) continue;
    cards.emplace(code, Card{b.name7().left(20), b.name(), b.mip2()});
  }
  // Rows without a card keep the unit and weight of their last invoice line. The name is taken
  // from the card only when zero positions are on.
  for (TRecUnSale& r : Rows) {
    auto it = cards.find(r.CodeT);
    if (it == cards.end()) continue;
    r.Name7 = it->second.name7;
    r.Mip2 = it->second.mip2;
    if (CBoxZeroPos) r.NameT = it->second.name.left(100);
  }
}

// The text and the table are built in one pass, so each subtotal reaches both with the same
// figures.
void TRepSaleUn::WriteReport() {
  const TParamRec& p = ParamRec();
  Grid.resize(1, 14);
  Grid.fixedCols = 1;
  Grid.widthsPx = {20, 200, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70};
  const char16_t* heads[14] = {u"", u"Менеджер/Клиент/Товар", u"Продажа,вес", u"Продажа,кол-во", u"Сумма,закуп",
                               u"Сумма,продажа", u"Возврат,вес", u"Возврат,кол-во", u"Сумма,закуп", u"Сумма,продажа",
                               u"Итого,вес", u"Итого,кол-во", u"Сумма,закуп", u"Сумма,продажа"};
  for (int c = 0; c < 14; ++c) Grid.cell(c, 0) = QString::fromUtf16(heads[c]);
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Отчет по продажам с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") +
             DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  out << QStringLiteral(" менеджер ") + MgName;
  if (!NameText.isEmpty()) out << QStringLiteral(" только выбанное наименование товара ") + NameText;
  out << QString();
  QString cols = right(59, QStringLiteral("Менеджер/Клиент/Товар"));
  for (const char16_t* h : {u"Пр.вес", u"Пр.кол-во", u"Сумма(зак)", u"Сумма(прод)", u"Возв.вес", u"Возв.кол-во",
                            u"Сумма(зак)", u"Сумма(прод)", u"Ит.вес", u"Ит.кол-во", u"Сумма(зак)", u"Сумма(прод)"})
    cols += right(12, QString::fromUtf16(h));
  out << cols << QString();

  // Weight, quantity, purchase and sale sums of the sales, then of the returns.
  struct Tot {
    double ws = 0, ks = 0, zs = 0, ss = 0, wr = 0, kr = 0, zr = 0, sr = 0;
    void add(const Tot& o) {
      ws += o.ws, ks += o.ks, zs += o.zs, ss += o.ss, wr += o.wr, kr += o.kr, zr += o.zr, sr += o.sr;
    }
  };
  auto figures = [](const Tot& t) {
    // Four figures of sales, four of returns, then sales less returns: 10 sold and 2 returned show
    // 8 in the last group.
    const double v[12] = {t.ws, t.ks, t.zs, t.ss, t.wr, t.kr, t.zr, t.sr, t.ws - t.wr, t.ks - t.kr, t.zs - t.zr, t.ss - t.sr};
    QStringList f;
    for (int i = 0; i < 12; ++i) {
      // In each group of four the first two are weight and quantity and the last two are sums,
      // which take the other format.
      const bool amount = i % 4 >= 2;
      f << (amount ? FmtNumPoint(12, 2, v[i]) : FmtKolType(12, 2, QStringLiteral("f"), v[i]));
    }
    return f;
  };
  // Appends a row by hand: the texts must grow by a full row of cells before any cell of it is
  // addressed. Headings pass a null f and leave their figures blank; column 0 stays empty.
  auto gridRow = [&](const QString& label, const QStringList* f) {
    const int row = Grid.rows;
    Grid.rows += 1;
    Grid.texts.reserve(Grid.rows * Grid.cols);
    for (int c = 0; c < Grid.cols; ++c) Grid.texts.append(QString());
    Grid.cell(1, row) = label;
    if (f)
      for (int i = 0; i < 12; ++i) Grid.cell(i + 2, row) = f->at(i).trimmed();
  };
  auto textRow = [&](const QString& label, const QStringList& f) {
    // The label takes 58 characters and a space, matching the 59 of the column heading.
    out << label.left(58).leftJustified(58) + QLatin1Char(' ') + f.join(QString());
  };
  Tot client, manager, all;
  // INT32_MIN marks that no row has been seen, which holds back subtotals before the first one.
  int32_t lastMg = INT32_MIN, lastKl = INT32_MIN;
  auto endClient = [&] {
    const QStringList f = figures(client);
    textRow(QStringLiteral("    Итого"), f);
    gridRow(QStringLiteral("Итого"), &f);
  };
  auto endManager = [&] {
    const QStringList f = figures(manager);
    textRow(QStringLiteral("Итого"), f);
    gridRow(QStringLiteral("** Итого"), &f);
  };
  for (const TRecUnSale& r : Rows) {
    // A new manager also starts a new client, so a client code repeated under the next manager
    // gets its own heading and subtotal.
    const bool newMg = r.CodeMr != lastMg, newKl = newMg || r.CodeKl != lastKl;
    // The client is closed before its manager, and both before the new headings reset the sums.
    if (lastMg != INT32_MIN && newKl) endClient();
    if (lastMg != INT32_MIN && newMg) endManager();
    if (newMg) {
      const QString name = MagNameOrStr(r.CodeMr, QStringLiteral("(нет)")).left(50).leftJustified(50);
      out << name;
      gridRow(name.trimmed(), nullptr);
      manager = Tot{};
    }
    if (newKl) {
      const QString name = (QStringLiteral("    ") + NameKl(r.CodeKl, false)).left(50).leftJustified(50);
      out << name;
      gridRow(NameKl(r.CodeKl, false), nullptr);
      client = Tot{};
    }
    lastMg = r.CodeMr, lastKl = r.CodeKl;
    Tot t;
    // Weight is quantity times Mip2, so 3 units at 0.5 weigh 1.5.
    t.ws = r.KolSale * r.Mip2, t.ks = r.KolSale, t.zs = r.ZSumSale, t.ss = r.SumSale;
    t.wr = r.KolRet * r.Mip2, t.kr = r.KolRet, t.zr = r.ZSumRet, t.sr = r.SumRet;
    const QStringList f = figures(t);
    textRow(QStringLiteral("        ") + r.NameT, f);
    gridRow(r.NameT, &f);
    client.add(t), manager.add(t), all.add(t);
  }
  // Subtotals are triggered by the following row, so the last client and manager must be closed
  // here. With no rows at all only the zero grand total is written.
  if (lastMg != INT32_MIN) {
    endClient();
    endManager();
  }
  const QStringList f = figures(all);
  textRow(QStringLiteral("*** Итого"), f);
  gridRow(QStringLiteral("*** Итого"), &f);
  Grid.fixedRows = Grid.rows >= 2 ? 1 : 0;
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
