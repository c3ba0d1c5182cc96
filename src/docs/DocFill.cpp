/*
 * Turns order or inventory lines into marks (KolSel, CenSel, SekSel, KeySel) on the batches that
 * TDocStandart holds in StGBaza. An order line runs through one loop: spread the need over
 * matching batches, ask about a shortage, withdraw and spread again. For handheld orders a file is
 * read into THandheldOrder and then filled; LoadListForZakazPPC may come between the two, to build
 * a goods list cut down to that order. Since lines add to marks already on the list, free stock
 * shrinks from line to line. Once the marking is over, finish refreshes the selection and the
 * document's information.
 */
#include "docs/DocFill.h"
#include "docs/DocStandartStorage.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/text/DataSetXml.h"
#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "docs/DocStandart.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

// One set of hooks for the whole program, made at the first call. The reference lets the caller
// install its functions in place.
DocFillHooks& docFillHooks() {
  static DocFillHooks h;
  return h;
}

namespace {

using DocFillMatch = std::function<bool(const TBzElem&)>;

// Any nonzero quantity counts as marked, a negative one too, which the inventory fill can produce.
void setSel(TBzElem& e) { e.KeySel = e.KolSel != 0; }

// Additional price N of a batch as stored: 1..7 in snac, 8..14 in snac2.
double storedDopCen(const TBzElem& e, int32_t n) {
  // Number 11, for example, is snac2(4). A number outside 1..14 gives 0, which callers see as no
  // price.
  if (n >= 1 && n <= 7) return e.b.snac(n);
  if (n >= 8 && n <= 14) return e.b.snac2(n - 7);
  return 0;
}

// Call it after the last change of marks.
void finish(TDocStandart& d) {
  d.StGBaza().SelRefresh();
  d.InfRefresh();
}

// With no hook installed the answer is -1, so the line keeps what the stock could give.
double shortageAnswer(const QString& name, double nn, double need, double shortage) {
  const auto& ask = docFillHooks().askShortage;
  return ask ? ask(name, nn, need, shortage) : -1;
}

ini::IniFile mobIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("mob.ini"))); }
// The user's number is appended to the key, so users sharing one mob.ini keep their own folders:
// EdMobDir for user 3 is EdMobDir3.
QString mobKey(const char* base) { return QLatin1String(base) + QString::number(globals().NetUserNum); }

// The filter comes as "name|pattern" pairs; the open dialog takes the file
// as chosen, so no default extension is added.
QString askFile(const QString& title, const QString& filter, const QString& dir) {
  return AskOpenFileName(nullptr, title, dir, FilterOfPairs(filter));
}

QString withExt(const QString& path, const QString& ext) {
  const QFileInfo fi(path);
  const QString dir = path.left(path.size() - fi.fileName().size());
  return dir + fi.completeBaseName() + ext;
}

QStringList nonBlankLines(const QString& path) {
  QStringList out;
  for (const QString& l : ReadLinesCp1251(path))
    if (!l.trimmed().isEmpty()) out.append(l);
  return out;
}

}  // namespace

QString ShortageText(double v) {
  if (v == 0) return QStringLiteral("- ");
  if (v == std::trunc(v)) return QString::number(v, 'f', 0);
  return QString::number(v, 'f', 2);
}

namespace {
// One batch's part of a line being spread: what it still has free, up to
// what the line still needs.
void takeFrom(TBzElem& e, double need, double& taken, const std::function<void(TBzElem&)>& price) {
  // Quantity marked by earlier lines is not free any more. With a need of 10 and batches having 4
  // and 8 free, the first gives 4 and the second 6.
  const double free = e.b.kl() - e.KolSel;
  if (need - taken > free) {
    taken += free;
    e.KolSel = e.b.kl();
  } else {
    e.KolSel += need - taken;
    // Assigned rather than added up, so need - taken is exactly 0 afterwards and no rounding
    // remainder looks like a shortage.
    taken = need;
  }
  // The price rule runs after KolSel is set, because fillOrder's rule reads KolSel to count the
  // batches selected.
  price(e);
  e.SekSel = e.b.sek();
  setSel(e);
}

// Gives back up to `taken` of one batch's marked quantity.
void giveBack(TBzElem& e, double& taken) {
  // Takes from this batch as much as it has and leaves the rest in `taken` for the next one: 10 to
  // give back against 6 marked leaves 4.
  if (e.KolSel >= taken) {
    e.KolSel -= taken;
    taken = 0;
  } else {
    taken -= e.KolSel;
    e.KolSel = 0;
  }
  setSel(e);
  // A batch left without quantity loses its price too; one that still holds an earlier line's
  // quantity keeps the price it has.
  if (!e.KeySel) e.CenSel = 0;
}
}  // namespace

double DistributeLine(TDocStandart& d, double need, const DocFillMatch& match, const std::function<void(TBzElem&)>& price) {
  double taken = 0;
  TStGCollect& g = d.StGBaza();
  // The loop ends as soon as the need is met, so later batches are not touched or priced. A need
  // of zero or less marks nothing and returns 0.
  for (int i = 0; i < g.Count() && need - taken > 0; ++i) {
    TBzElem& e = *g.As<TBzElem>(i);
    if (match(e)) takeFrom(e, need, taken, price);
  }
  return taken;
}

double DistributeLineAt(TDocStandart& d, double need, const std::vector<int>& at,
                        const std::function<void(TBzElem&)>& price) {
  double taken = 0;
  TStGCollect& g = d.StGBaza();
  for (size_t k = 0; k < at.size() && need - taken > 0; ++k) takeFrom(*g.As<TBzElem>(at[k]), need, taken, price);
  return taken;
}

// Going backwards undoes a spread exactly, since spreading fills a batch up before it moves on. If
// an earlier line marked 3 of 8 in A and this one took 5 from A and 2 from B, withdrawing 7
// empties B and leaves the 3 in A.
void WithdrawLine(TDocStandart& d, double taken, const DocFillMatch& match) {
  TStGCollect& g = d.StGBaza();
  for (int i = g.Count() - 1; i >= 0 && taken > 0; --i) {
    TBzElem& e = *g.As<TBzElem>(i);
    if (match(e) && e.KolSel > 0) giveBack(e, taken);
  }
}

void WithdrawLineAt(TDocStandart& d, double taken, const std::vector<int>& at) {
  TStGCollect& g = d.StGBaza();
  // The index is unsigned, so it is tested before it is decreased; the body sees size-1 down to 0,
  // and an empty list is not entered.
  for (size_t k = at.size(); k-- > 0 && taken > 0;) {
    TBzElem& e = *g.As<TBzElem>(at[k]);
    if (e.KolSel > 0) giveBack(e, taken);
  }
}

namespace {
// The shortage answer loop over a way to spread a need and to take it back.
template <class Spread, class Withdraw>
double answered(double& need, Spread spread, Withdraw withdraw,
                const std::function<double(double need, double taken)>& ask) {
  // For a need of 10 and a stock of 6, an answer of 8 withdraws the 6, spreads 8, gets 6 and asks
  // again; an answer of 6 is then met in full.
  double taken = spread(need);
  while (need - taken > 0) {
    const double answer = ask(need, taken);
    if (answer == -1) break;
    withdraw(taken);
    taken = 0;
    // Zero drops the line but leaves `need` as it was, so the caller's need - taken reports the
    // whole quantity as short.
    if (answer <= 0) break;
    need = answer;
    taken = spread(need);
  }
  return taken;
}
}  // namespace

double DistributeAnswered(TDocStandart& d, double& need, const DocFillMatch& match,
                          const std::function<void(TBzElem&)>& price,
                          const std::function<double(double need, double taken)>& ask) {
  return answered(
      need, [&](double n) { return DistributeLine(d, n, match, price); },
      [&](double t) { WithdrawLine(d, t, match); }, ask);
}

double DistributeAnsweredAt(TDocStandart& d, double& need, const std::vector<int>& at,
                            const std::function<void(TBzElem&)>& price,
                            const std::function<double(double need, double taken)>& ask) {
  return answered(
      need, [&](double n) { return DistributeLineAt(d, n, at, price); },
      [&](double t) { WithdrawLineAt(d, t, at); }, ask);
}

// A positive FindNom runs without questions and accepts every shortage silently. An unknown
// number, or an order without lines, returns before any mark is made.
void SetOfZakaz(TDocStandart& d, int32_t FindNom) {
  if (!docStandartStorage().OrdersAllowed()) return;
  const bool interactive = FindNom <= 0;
  int32_t nom = FindNom;
  if (interactive) {
    const auto& ask = docFillHooks().askOrderNumber;
    nom = ask ? ask() : -1;
  }
  if (nom <= 0) return;
  std::vector<Prihod_2> lines;
  Naklad_1 head;
  {
    // The block holds the read lock just while the header and lines are copied to memory; it is
    // released before the question below, so a waiting user does not hold up others.
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.open();
    tl.open();
    // Numbers of zero or less are passed over, and the first header with the wanted number is
    // taken.
    for (const Naklad_1& z : hz.readMany(0, hz.count()))
      if (z.n() > 0 && z.n() == nom) {
        head = z;
        lines = ReadDocumentLines(tl, z);
        break;
      }
  }
  if (lines.empty()) return;
  if (interactive) {
    const KlientSource* ks = klientSource();
    const TFormatSettings fs = DefaultFormatSettings();
    const QString date =
        FormatDateTimeSettings(fs.ShortDateFormat, EncodeDateSafe(head.d(), head.m(), head.g()), fs);
    const QString text = QStringLiteral("Заказ N ") + QString::number(nom) + QStringLiteral(" от ") + date +
                         QStringLiteral(" найден. ") + QStringLiteral("Получатель заказа ") +
                         (ks ? ks->NameKS(head.kod()) : QString()) + QStringLiteral("\r\n") +
                         QStringLiteral("Продолжить заполнение ?");
    if (!MesQuestion(text)) return;
  }
  // nn and czg are copied out for the match and price rules; the batches get the order's price,
  // not their own.
  for (const Prihod_2& t : lines) {
    const double nn = t.nn();
    const double czg = t.czg();
    double need = t.kol();
    DistributeAnswered(
        d, need, [nn](const TBzElem& e) { return e.b.model() == nn; }, [czg](TBzElem& e) { e.CenSel = czg; },
        [&](double nd, double tk) {
          return interactive ? shortageAnswer(t.name(), nn, nd, nd - tk) : -1.0;
        });
  }
  finish(d);
}

namespace {
// The order's copy in the work folder (blanks of its name made '_'), its
// goods and Info rows written beside it as text forms, read back.
THandheldOrder readOrder(const QString& file, bool showMsg) {
  const Globals& gl = globals();
  const QString work = gl.UseOnOff ? gl.DirTemp : GetPPCWorkDir();
  QString copy = fs::joinPath(work, QFileInfo(file).fileName());
  const qsizetype zz = copy.indexOf(QLatin1String(".zz"), 0, Qt::CaseInsensitive);
  if (zz >= 0) copy = copy.left(zz).replace(QLatin1Char(' '), QLatin1Char('_')) + copy.mid(zz);
  // When the order already lies in the work folder under this name, the copy is the source itself,
  // and removing it would destroy the order.
  if (QFileInfo(copy).absoluteFilePath() != QFileInfo(file).absoluteFilePath()) {
    QFile::remove(copy);
    if (!CopyFileKeepDate(file, copy)) throw std::runtime_error("Не удалось скопировать файл: " + file.toStdString());
  }
  const QString tFile = withExt(copy, QStringLiteral(".t")), itFile = withExt(copy, QStringLiteral(".it"));
  XmlDataSetToCsvTables(
      copy,
      {{tFile, QStringLiteral("Baza"),
        {"Name", "OstKol", "Cen", "Kol", "Code", "Sale", "Mip", "OnSet", "Grup", "LongName", "OnSetCount", "ProcNDS",
         "LastKol", "Factory", "Gravity", "ZCen", "NewCen", "Country", "Decl"}},
       {itFile, QStringLiteral("Info"),
        {"DateD", "Prim", "DopInfo01", "DopInfo02", "DopInfo03", "DopInfo04", "DopInfo05", "DopInfo06", "DopInfo07",
         "DopInfo08", "DopInfo09", "DopInfo10", "ZNom", "InSum", "StartTime", "GPSInfo"}}},
      showMsg);
  THandheldOrder o;
  for (const QString& l : nonBlankLines(tFile)) {
    TNkElem e = TNkElem::Create07(l);
    // Lines with any other code, zero included, are dropped here, so the fill meets positive codes
    // and -20 alone.
    if (e.tl.nn() > 0 || e.tl.nn() == -20) o.lines.push_back(e);
  }
  const QStringList info = nonBlankLines(itFile);
  if (!info.isEmpty()) o.info = info.first();
  return o;
}

double fillOrder(TDocStandart& d, THandheldOrder& order, bool interactive, const QString& file, int32_t MinProc,
                 int32_t DopCenCode, QString& InfoSt, int32_t CodeKl, int32_t CodeSh, const TMaxProcTable& MaxProc,
                 bool Ret) {
  const Globals& gl = globals();
  std::vector<TNkElem>& lines = order.lines;
  // Done before the check for lines, so an order without goods still hands over its Info row. A
  // true result makes the batches' own price p_c replace the line's price further down.
  const bool catalogue = d.SetPrim(order.info);
  double sum = 0;
  if (lines.empty()) {
    finish(d);
    return 0;
  }
  // The text is cut at 255 characters after each addition, so in a long list of shortages the
  // later ones are lost.
  auto appendInfo = [&InfoSt](const QString& s) { InfoSt = (InfoSt + s).left(255); };
  if (!interactive || MesQuestion(QStringLiteral("Заказ ") + QFileInfo(file).fileName() +
                                  QStringLiteral(" найден. Продолжить заполнение ?"))) {
    appendInfo(QStringLiteral(" [") + QString::number(lines.size()) + QLatin1Char('/') +
               QString::number(d.StGBaza().Count() + d.ListLeftOut) + QLatin1Char(']'));
    int selected = 0;
    TStGCollect& g = d.StGBaza();
    const bool varnet = gl.ConfigCode == QLatin1String("Varnet");
    const bool delgor = gl.ConfigCode == QLatin1String("Delgor");
    const bool priceFile = !d.SelPrcName.isEmpty() && d.SelPrcName != QLatin1String("(нет)");
    // The list positions of each code (and of each name, when a line is
    // matched by its text), found once in list order: the goods list is not
    // walked again for every order line.
    bool anyByText = false;
    for (const TNkElem& l : lines) anyByText = anyByText || l.tl.nn() == -20;
    // Pairs of code and list position: sorting them keeps the positions of one code ascending, the
    // order DistributeLineAt is to be given.
    std::vector<std::pair<double, int>> byModel;
    QHash<QString, std::vector<int>> byName;
    byModel.reserve(size_t(g.Count()));
    for (int i = 0; i < g.Count(); ++i) {
      const TBzElem& e = *g.As<TBzElem>(i);
      byModel.emplace_back(e.b.model(), i);
      if (anyByText) byName[e.b.name5()].push_back(i);
    }
    // A list in code order (codes shown, the usual case) is so already.
    if (!std::is_sorted(byModel.begin(), byModel.end())) std::sort(byModel.begin(), byModel.end());
    const std::vector<int> none;
    // One buffer serves all the calls of ofModel: a result holds only until the next call, so copy
    // it if it is needed longer.
    std::vector<int> ofCode;
    auto ofModel = [&](double nn) -> const std::vector<int>& {
      ofCode.clear();
      // INT_MIN is below any list position, so the search lands on the first batch of the code.
      for (auto it = std::lower_bound(byModel.begin(), byModel.end(), std::pair<double, int>(nn, INT_MIN));
           it != byModel.end() && it->first == nn; ++it)
        ofCode.push_back(it->second);
      return ofCode;
    };
    auto ofName = [&](const QString& code) -> const std::vector<int>& {
      const auto it = byName.constFind(code);
      return it == byName.constEnd() ? none : *it;
    };
    if (varnet)
      for (TNkElem& l : lines)
        for (int i : ofModel(l.tl.nn())) {
          // Additional price 11 serves here as a least quantity: a line for 4 becomes 6 when the
          // batch stores 6. With several batches of the code the largest wins. The line itself is
          // changed, so the sums and shortages below count the raised quantity.
          const double min = storedDopCen(*g.As<TBzElem>(i), 11);
          if (min > 0 && l.tl.kol() < min) l.tl.setKol(min);
        }
    // The price of a batch that takes part; Full: with the additional price
    // and the purchase-price floor.
    auto price = [&](TBzElem& e, const TNkElem& l, bool full) {
      // The order of the tests sets the precedence: price code 107 first, then the batch's own
      // price p_c, then the price in the line.
      if (d.CodeCen == 107)
        e.CenSel = storedDopCen(e, 14);
      else if (catalogue || (full && priceFile))
        e.CenSel = e.b.p_c();
      else
        e.CenSel = l.tl.czg();
      if (!full) return;
      switch (DopCenCode) {
        // These codes replace whatever was chosen above, even with a stored 0; any other code
        // leaves it alone.
        case 2: case 3: case 5: case 7: case 10: case 14: e.CenSel = storedDopCen(e, DopCenCode); break;
        default: break;
      }
      // With z_c 100 and p_c 120, a chosen price of 95 or 100 becomes 120, while 101 stays.
      if (delgor && e.CenSel <= e.b.z_c()) e.CenSel = e.b.p_c();
    };
    // Unattended, the fill's shortages are written together at its end.
    std::optional<TDocStandart::ProtBatch> prot;
    if (!interactive) prot.emplace(d);
    std::vector<int> at;
    for (TNkElem& l : lines) {
      Prihod_2& t = l.tl;
      const double nn = t.nn();
      if (Ret) {
        // Return lines carry their quantity with a minus: -3 is marked as 3. It goes whole to the
        // first batch of the code, without a check against its stock.
        const double q = -t.kol();
        sum += t.czg() * q;
        const std::vector<int>& rows = ofModel(nn);
        const bool found = !rows.empty();
        if (found) {
          TBzElem& e = *g.As<TBzElem>(rows.front());
          e.KolSel = q;
          price(e, l, false);
          e.SekSel = e.b.sek();
          setSel(e);
        }
        if (!found)
          appendInfo(QLatin1Char(' ') + TrimStrMode(t.name(), 3) + QLatin1Char('(') + ShortageText(q) +
                     QLatin1Char(')'));
        continue;
      }
      // Counts what was ordered, not what the stock gave, so shortages do not lower the returned
      // sum.
      sum += t.czg() * t.kol();
      const QString code = t.name5();
      const bool byText = nn == -20;
      const double czg = t.czg();
      const DocFillMatch match = [&](const TBzElem& e) {
        const bool m = byText ? e.b.name5() == code : e.b.model() == nn;
        if (!m) return false;
        // Here priced lines take priced batches and zero-priced lines zero-priced ones; the two
        // are not mixed.
        return !varnet || (e.b.p_c() > 0 && czg > 0) || (e.b.p_c() == 0 && czg == 0);
      };
      // The positions are copied out of the lookup and filtered by the match, in list order.
      at.clear();
      for (int i : byText ? ofName(code) : ofModel(nn))
        if (match(*g.As<TBzElem>(i))) at.push_back(i);
      double need = t.kol();
      bool fellShort = false;
      const double taken = DistributeAnsweredAt(
          d, need, at,
          [&](TBzElem& e) {
            price(e, l, true);
            if (e.KolSel != 0) ++selected;
            // The line remembers z_c of the last batch priced; AddProt below gets it as t.cz().
            t.setCz(e.b.z_c());
          },
          [&](double nd, double tk) -> double {
            // Stays set even if the user then types a quantity the stock can meet; the shortage is
            // then 0 and the text shows "- " for that line.
            fellShort = true;
            if (interactive) return shortageAnswer(t.name(), nn, nd, nd - tk);
            // A line served to MinProc percent or less is dropped whole. With MinProc 30 and a
            // need of 10, a stock of 3 gives 0 and a shortage of 10, while a stock of 4 is kept
            // with a shortage of 6. MinProc 0 turns the rule off.
            if (MinProc > 0 && nd != 0 && tk * 100 / nd <= MinProc) return 0;
            return -1;
          });
      if (fellShort) {
        const double shortage = need - taken;
        appendInfo(QLatin1Char(' ') + TrimStrMode(t.name(), 3) + QLatin1Char('(') + ShortageText(shortage) +
                   QLatin1Char(')'));
        try {
          d.AddProt(t.s(), t.name(), nn, shortage, t.cz(), t.czg(), CodeKl, CodeSh);
        } catch (...) {
          // The difference log never stops the load.
        }
      }
    }
    appendInfo(QStringLiteral(" [") + QString::number(selected) + QLatin1Char(']'));
    if (varnet && !priceFile)
      for (int i = 0; i < g.Count(); ++i) {
        TBzElem& e = *g.As<TBzElem>(i);
        const int gr = e.b.s();
        // Protects the next lines: p_c is their divisor, and the group must lie within the table's
        // 1..200.
        if (!e.KeySel || e.b.p_c() == 0 || gr < 1 || gr > 200) continue;
        // Limits the discount from p_c to the group's percentage: with p_c 100, a price of 70 and
        // a limit of 20, the discount of 30 is too large and the price becomes 80.
        if ((e.b.p_c() - e.CenSel) * 100 / e.b.p_c() > MaxProc[gr])
          e.CenSel = RoundDig(2, e.b.p_c() * (100 - MaxProc[gr]) / 100);
      }
  }
  finish(d);
  return sum;
}

}  // namespace

double SetOfZakazPPC(TDocStandart& d, bool Arhiv, const QString& FileName, int32_t MinProc, int32_t DopCenCode,
                     QString& InfoSt, int32_t CodeKl, int32_t CodeSh, const TMaxProcTable& MaxProc, bool Ret) {
  const Globals& gl = globals();
  const bool interactive = FileName.isEmpty();
  QString file = FileName;
  // Arhiv matters in this branch alone, where it picks the folder the dialog starts in. Cancelling
  // returns 0 with the marks and InfoSt unchanged.
  if (interactive) {
    const QString dir = Arhiv ? mobIni().readString(QStringLiteral("Def"), mobKey("DefArhivDir"),
                                                     fs::joinPath(gl.DirBase, QStringLiteral("PPCArh/")))
                              : mobIni().readString(QStringLiteral("Def"), mobKey("EdMobDir"), QString());
    file = askFile(QStringLiteral("Загрузка заказа с КПК"), QStringLiteral("Заказы|*.zz"), dir);
    if (file.isEmpty()) return 0;
  }
  THandheldOrder order = readOrder(file, interactive);
  return fillOrder(d, order, interactive, file, MinProc, DopCenCode, InfoSt, CodeKl, CodeSh, MaxProc, Ret);
}

THandheldOrder ReadZakazPPC(const QString& FileName) { return readOrder(FileName, false); }

namespace {
// Codes below this go into the bit set of whole codes (128 KB at most).
constexpr double kWholeCodes = double(1 << 20);
}  // namespace

void LoadListForZakazPPC(TDocStandart& d, const THandheldOrder& order) {
  // What the fill matches a line by: the goods code, or the card's text
  // code for a line that gives one (-20); as it compares them.
  std::vector<double> codes;
  QSet<QString> texts;
  for (const TNkElem& l : order.lines) {
    if (l.tl.nn() == -20)
      texts.insert(l.tl.name5());
    else
      codes.push_back(l.tl.nn());
  }
  // The binary search in the filter below needs this order.
  std::sort(codes.begin(), codes.end());
  // Whole codes (the usual) as bits: every card of the list is asked.
  std::vector<uint64_t> whole;
  for (const double c : codes)
    if (c >= 0 && c < kWholeCodes && c == std::trunc(c)) {
      const auto u = size_t(c);
      // Grows to the highest whole code met. Code 1001, for example, is bit 41 of word 15.
      if (whole.size() <= u / 64) whole.resize(u / 64 + 1);
      whole[u / 64] |= uint64_t(1) << (u % 64);
    }
  // Below this bound the bits are complete, so a clear bit means no line has the code. Fractional,
  // negative and larger codes go to the binary search.
  const double wholeEnd = double(whole.size() * 64);
  // The filter refers to this function's local tables, so it must not outlive the call.
  d.ListKeep = [&](const Baz& b) {
    const double m = b.model();
    bool hit;
    if (m >= 0 && m < wholeEnd && m == std::trunc(m))
      hit = whole[size_t(m) / 64] >> (size_t(m) % 64) & 1;
    else
      hit = std::binary_search(codes.begin(), codes.end(), m);
    return hit || (!texts.isEmpty() && texts.contains(b.name5()));
  };
  // Clears the filter on every way out, an exception included, before the tables it refers to are
  // destroyed.
  struct Drop {
    TDocStandart& d;
    ~Drop() { d.ListKeep = nullptr; }
  } drop{d};
  d.StGBazaSetData();
}

// The file name serves only the question, which is not asked here, so an empty one will do. The
// fill writes into the order's lines (kol, cz), so a second fill would start from changed values.
double SetOfZakazPPC(TDocStandart& d, THandheldOrder& order, int32_t MinProc, int32_t DopCenCode, QString& InfoSt,
                     int32_t CodeKl, int32_t CodeSh, const TMaxProcTable& MaxProc, bool Ret) {
  return fillOrder(d, order, false, QString(), MinProc, DopCenCode, InfoSt, CodeKl, CodeSh, MaxProc, Ret);
}

void SetOfOstPPC(TDocStandart& d) {
  const QString file = askFile(QString(), QStringLiteral("Инвентаризация|*.in|Все файлы|*.*"),
                               mobIni().readString(QStringLiteral("Def"), mobKey("EdMobDirSklad"), QString()));
  if (file.isEmpty()) return;
  const QString collect = fs::joinPath(globals().DirTemp, QStringLiteral("collect.txt"));
  XmlDataSetToCsv(collect, file, QStringLiteral("TabCollect"),
                  {"Code", "Name", "Count", "OstCount", "Mip", "MipCount", "RDat", "ZCen", "RCen", "Mera", "Group"},
                  false);
  XmlDataSetToCsv(fs::joinPath(globals().DirTemp, QStringLiteral("collect_it.txt")), file, QStringLiteral("TabInfo"),
                  {"Info01", "Info02", "Info03", "Info04", "Info05"}, false);
  std::vector<TNkElem> lines;
  for (const QString& l : nonBlankLines(collect)) {
    TNkElem e = TNkElem::Create14(l);
    if (e.tl.nn() <= 0) continue;
    // The quantity to mark is the difference of the line's two figures: sum 10 and kol 7 give 3,
    // sum 7 and kol 10 give -3. Lines without a difference are left out.
    e.tl.setKol(e.tl.sum() - e.tl.kol());
    if (e.tl.kol() != 0) lines.push_back(e);
  }
  if (lines.empty()) return;
  if (MesQuestion(QStringLiteral("Складские остатки ") + QFileInfo(file).fileName() +
                  QStringLiteral(" найдены. Продолжить заполнение ?"))) {
    // Each line takes the first item of its code.
    const TDocStandart::ItemsByCode items(d);
    for (const TNkElem& l : lines)
      if (TBzElem* e = items.First(l.tl.nn())) {
        // Replaces any earlier mark, without a check against stock; the price is the batch's own.
        e->KolSel = l.tl.kol();
        e->CenSel = e->b.p_c();
        e->SekSel = e->b.sek();
        setSel(*e);
      }
  }
  finish(d);
}

}  // namespace lmw
