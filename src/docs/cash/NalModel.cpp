/*
 * Turns invoice lines into a text file and back into the selection of the goods list. Saving
 * formats the body lines of the invoice and writes them in one go. Loading reads the lines, keeps
 * those with a positive goods number and matches them to batches by that number, and merging finds
 * batches that share one. All three fillers work on the same KolSel, CenSel and KeySel fields of
 * the batches, directly or through DistributeLine and WithdrawLine.
 */
#include "docs/cash/NalModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/invoices/Nakl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"

namespace lmw {

namespace {

// Two decimals right-aligned in five, as the model files of the program read: " 2.00", "15.50".
QString fixed2(double v) { return QString::number(v, 'f', 2).rightJustified(5); }

// Lines keep their own blanks, since only the emptiness test uses the trimmed copy and the Create
// functions get the text as it stood. The trailing CR goes first, so files with either line ending
// read alike.
QStringList nalModelReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Не удалось открыть файл ") + path, path, 0);
  QStringList out;
  for (QString line : cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!TrimCtl(line).isEmpty()) out << line;
  }
  return out;
}

bool sameGoods(const TBzElem& e, double nn) { return e.b.model() == nn; }

}  // namespace

QString NalModelDir() {
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("\\Model"));
  QDir().mkpath(dir);
  return dir;
}

// The extension is compared in lower case: "a.TXT" stays as it is, while "a.b" becomes "a.b.txt".
QString NalModelFileName(const QString& chosen) {
  if (QFileInfo(chosen).suffix().toLower() == QLatin1String("txt")) return chosen;
  return chosen + QStringLiteral(".txt");
}

// The five-character width is a minimum: 1234.5 comes out whole as "1234.50", so a reader must
// split at the semicolons and not by position.
QByteArray NalModelText(const TNakl& nk) {
  QByteArray all;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    const QString line = QString::number(static_cast<qint64>(std::trunc(t.nn()))) + QLatin1Char(';') +
                         fixed2(t.kol()) + QLatin1Char(';') + fixed2(t.czg()) + QLatin1Char(';') +
                         TrimStrMode(t.name(), 5) + QLatin1Char(';');
    all += cp::toCp1251(line) + "\r\n";
  }
  return all;
}

void SaveAsModel(const TNakl& nk, const QString& path) {
  const QByteArray text = NalModelText(nk);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
}

// The whole text must be an integer: "3" gives 3, while "1.5" or a blank gives 1.
int NalModelSets(const QString& typed) {
  bool ok = false;
  const int n = typed.trimmed().toInt(&ok);
  return ok ? n : 1;
}

// The file is parsed completely before the selection is touched, so a read error leaves the
// invoice unchanged.
void AddAsModel(TNakl& nk, const QString& path, int sets, const NalShortageAsk& ask) {
  std::vector<TNkElem> model;
  for (const QString& line : nalModelReadLines(path)) {
    TNkElem e = TNkElem::Create17(line);
    if (e.tl.nn() > 0) model.push_back(std::move(e));
  }
  for (const TNkElem& m : model) {
    const double nn = m.tl.nn();
    // With 2.00 in the model and 3 sets the need is 6. If the batches yield 4, the question gets a
    // shortage of 2, and the answer 0 withdraws those 4 again. Without a question the partial
    // amount stays.
    const double need = m.tl.kol() * sets;
    // The model's price is not used: each batch sells at its own.
    auto match = [nn](const TBzElem& e) { return sameGoods(e, nn); };
    const double taken = DistributeLine(nk, need, match, [](TBzElem& e) { e.CenSel = e.b.p_c(); });
    // None of this line: what it took comes back, last batches first.
    if (need - taken > 0 && ask && ask(TrimStrMode(m.tl.name(), 5), nn, need, need - taken) == 0)
      WithdrawLine(nk, taken, match);
  }
  nk.InfRefresh();
}

bool MenuRetTxt(TNakl& nk, const QString& path, const std::function<bool(const QString&)>& confirm) {
  std::vector<TNkElem> lines;
  for (const QString& line : nalModelReadLines(path)) {
    TNkElem e = TNkElem::Create07(line);
    if (e.tl.nn() > 0) lines.push_back(std::move(e));
  }
  // Checked before the question, so the operator is not asked about a file without usable lines.
  // An empty confirm counts as consent.
  if (lines.empty()) return false;
  const QString q = QStringLiteral("Возврат ") + QFileInfo(path).fileName() + QStringLiteral(" найден. ") +
                    QStringLiteral("Продолжить заполнение ?");
  if (confirm && !confirm(q)) return false;
  for (const TNkElem& l : lines)
    for (int i = 0; i < nk.StGBaza().Count(); ++i) {
      TBzElem& e = *nk.BazaItem(i);
      if (!sameGoods(e, l.tl.nn())) continue;
      e.KolSel = l.tl.kol();
      e.CenSel = l.tl.czg();
      e.SekSel = e.b.sek();
      e.KeySel = e.KolSel != 0;
    }
  nk.InfRefresh();
  return true;
}

void MenuDadez(TNakl& nk) {
  const int count = nk.StGBaza().Count();
  for (int i = 0; i < count; ++i) {
    // Merging marks every batch of a group, so its later members are passed over here and their
    // stock is not moved twice.
    if (nk.BazaItem(i)->KeySel) continue;
    const double nn = nk.BazaItem(i)->b.model();
    std::vector<TBzElem*> group{nk.BazaItem(i)};
    for (int j = i + 1; j < count; ++j)
      if (sameGoods(*nk.BazaItem(j), nn)) group.push_back(nk.BazaItem(j));
    if (group.size() < 2) continue;
    TBzElem* main = group[0];
    for (TBzElem* e : group)
      if (e->b.z_c() > main->b.z_c()) main = e;
    const double price = main->b.p_c();
    for (TBzElem* e : group) {
      e->KeySel = true;
      e->CenSel = price;
      e->Box1Sel = e->Box2Sel = e->Box3Sel = 0;
      if (e == main) continue;
      // Stock moves as a pair of opposite quantities: a batch of 5 bought at 10 gets +5, and the
      // main batch bought at 12 gets 5 less. With one selling price for the group the two amounts
      // cancel out.
      e->KolSel = e->b.kl();
      main->KolSel -= e->b.kl();
    }
  }
}

}  // namespace lmw
