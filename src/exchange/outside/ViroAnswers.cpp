/*
 * Applies the warehouse's answer files to the stored invoices. ProcessResults goes through the
 * incoming folder by kind: picked invoices, then receipts, then box counts. ReadAnswerFile fills
 * ListItems with the picked quantities, and ApplyAnswerToInvoice or SetBoxCount then works from
 * that shared map, so each must directly follow the reading of its own file. An invoice is
 * corrected by taking its posting back, lowering its lines, storing it and posting it again. A
 * file that cannot be read or applied stays in the folder for a later run, and the outcome of most
 * steps is added to Protocol.
 */
#include "exchange/outside/ViroAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <vector>
#include <pugixml.hpp>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "common/text/TextKeyMap.h"
#include "docs/cash/NaklNal.h"
#include "exchange/outside/OutsideStorage.h"
#include "exchange/outside/XmlRead.h"
#include "model/docs/NkElem.h"
#include "platform/fs/FileOps.h"
#include "platform/sys/Clock.h"

namespace lmw::outside {

namespace {

bool loadXml(pugi::xml_document& doc, const QString& path) {
  // The parse result converts to true only when the whole file parsed, so a half-written file
  // counts as unreadable.
  return bool(doc.load_file(QFile::encodeName(path).constData()));
}

// The program-wide list options the invoice core fills by, for the time of
// one answer, given back on every way out.
struct ListOptionsForTheAnswer {
  // Member initialisers run before the constructor's body, so these hold the options as they were
  // before the change.
  bool code = globals().UseCode, sortGrup = globals().UseSortGrup;
  ListOptionsForTheAnswer() {
    globals().UseCode = true;
    globals().UseSortGrup = false;
  }
  ~ListOptionsForTheAnswer() {
    globals().UseCode = code;
    globals().UseSortGrup = sortGrup;
  }
};

}  // namespace

bool TViroAnswers::keyLess(const QString& a, const QString& b) { return KeyTextLess(a, b); }

QString TViroAnswers::Amount(double x) {
  const double r = std::round(x);
  // A difference under 1e-7 is taken as rounding noise: 12.00000001 prints as "12", 12.5 as
  // "12.500".
  return std::fabs(x - r) < 1e-7 ? QString::number(qint64(r)) : QString::number(x, 'f', 3);
}

QString TViroAnswers::ProtocolFileName(const QDate& day) {
  return QStringLiteral("Протокол_получения_данных_") + day.toString(QStringLiteral("yyyy-MM-dd"));
}

int TViroAnswers::ReadAnswerFile(const QString& path) {
  // Emptied before anything can fail, so rows of the previous file are never applied to this one.
  ListItems.clear();
  pugi::xml_document doc;
  if (!loadXml(doc, path)) return -1;
  const pugi::xml_node docum = FirstBelow(doc.document_element(), "Docum");
  const pugi::xml_node zak = docum ? FirstBelow(docum, "ZakNom") : pugi::xml_node();
  if (!zak) return -1;
  bool ok = false;
  const int n = TextOf(zak).toInt(&ok);
  if (!ok) return -1;
  // A zero or negative number is returned without reading the rows; callers skip the file as they
  // do for -1.
  if (n <= 0) return n;
  std::vector<pugi::xml_node> rows;
  AllBelow(doc.document_element(), "Row", rows);
  for (pugi::xml_node r : rows) {
    const pugi::xml_node c = r.child("Code"), k = r.child("Count");
    // One row without its code or count rejects the whole file, as applying the rest would treat
    // that row's goods as not picked.
    if (!c || !k) {
      ListItems.clear();
      return -1;
    }
    bool okc = false, okk = false;
    // An unreadable code drops the row, while an unreadable count is taken as 0. The count may
    // have a decimal comma or point.
    int code = TextOf(c).toInt(&okc);
    if (!okc) code = -1;
    double kol = TextOf(k).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okk);
    if (!okk) kol = 0;
    if (code <= 0 || kol < 0) continue;
    // Rows of the same code add up: counts 3 and 2,5 give 5.5.
    auto it = ListItems.try_emplace(QString::number(code), TRecWMS::CreateNew(code, 0, 0)).first;
    it->second.NewKol += kol;
  }
  return n;
}

QString TViroAnswers::ReadReceiptFileStem(const QString& path) {
  pugi::xml_document doc;
  if (!loadXml(doc, path)) return {};
  const pugi::xml_node docum = FirstBelow(doc.document_element(), "Docum");
  if (!docum) return {};
  const pugi::xml_node nom = docum.child("DocNom"), dat = docum.child("DocDat");
  if (!nom || !dat) return {};
  // For example, DocNom "A/7" and DocDat "1.2" give "A_7_1_2".
  QString stem = TextOf(nom) + QLatin1Char('_') + TextOf(dat);
  // A plain name inside the incoming folder whatever the peer wrote.
  for (const QChar ch : {QChar('.'), QChar(':'), QChar(' '), QChar('/'), QChar('\\')}) stem.replace(ch, QLatin1Char('_'));
  return stem;
}

// ListItems comes in with the picked quantities, and the invoice's own are added to it here. A
// second call therefore needs the file read again, or the old quantities would count twice.
bool TViroAnswers::ApplyAnswerToInvoice(int32_t docNom, const QString& fileName) {
  ListOptionsForTheAnswer options;
  OutsideStorage& st = outsideStorage();
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.Find(3, docNom);
  // The header's number is compared with the one asked for, so that no other invoice is corrected
  // by this answer.
  const bool found = nk.zn.n() == docNom;
  if (!found || !nk.zn.f1()) {
    if (!found)
      Protocol << QStringLiteral("***** Документ N ") + QString::number(docNom) + QStringLiteral(" не найден. Возможно это ошибка.");
    if (!nk.zn.f1())
      Protocol << QStringLiteral("***** Документ N ") + QString::number(docNom) + QStringLiteral(" отменен ранее. Возможно это ошибка.");
    // There is nothing to correct, and true lets the caller archive the file rather than meet it
    // again on each run.
    return true;
  }
  nk.AcceptNotQ();  // the goods back to stock
  // Still posted means the posting was not taken back; the lines must not be changed then, so the
  // invoice is left alone.
  if (nk.zn.f1()) {
    Protocol << QStringLiteral("***** Документ N ") + QString::number(docNom) +
                    QStringLiteral(": проведение не отменено, файл оставлен для следующей обработки *****");
    return false;
  }
  const int lines = nk.StGBody().Count();
  for (int i = 0; i < lines; ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    const int32_t code = int32_t(std::trunc(t.nn()));
    // Goods on the invoice but absent from the answer enter the map here with nothing picked, so
    // their lines go down to 0.
    auto it = ListItems.try_emplace(QString::number(code), TRecWMS::CreateNew(code, 0, 0)).first;
    it->second.OldKol += t.kol();
  }
  // Collected first and logged only after the invoice is stored, so that the log shows no change
  // that was not kept.
  struct Change {
    int32_t nn;
    double oldKol, newKol;
  };
  std::vector<Change> changes;
  for (auto& [key, r] : ListItems) {
    const double delta = r.DeltaMinus();
    const bool same = std::fabs(delta) < 1e-9;
    if (LogAll || !same) {
      if (same)
        Protocol << key + QStringLiteral(" количество не изменилось ");
      else if (delta > 0)
        Protocol << QStringLiteral("***** ") + key + QStringLiteral(" количество уменьшено на ") + Amount(delta) +
                        QStringLiteral(" *****");
      else
        Protocol << QStringLiteral("***** ") + key + QStringLiteral(" количество увеличено на ") + Amount(-delta) +
                        QStringLiteral(" ***** ЭТО ОШИБКА *****");
    }
    // Only reductions are carried out. A picked quantity above the invoiced one is reported as an
    // error and the lines stay as they are.
    if (same || delta < 0) continue;
    double rest = delta;
    // The reduction is taken from the lines of this code in their order. With lines of 3 and 5 and
    // a reduction of 4, the first goes to 0 and leaves 1 to take, and the second goes to 4.
    for (int i = 0; i < lines && rest > 1e-9; ++i) {
      Prihod_2& t = nk.BodyItem(i)->tl;
      if (int32_t(std::trunc(t.nn())) != r.NN) continue;
      const double q = t.kol();
      const double now = q >= rest ? q - rest : 0;
      rest = q >= rest ? 0 : rest - q;
      t.setKol(now);
      changes.push_back({r.NN, q, now});
    }
  }
  // The header field is one byte; ProcessResults has checked the range 0..255, so the cast loses
  // nothing there.
  nk.zn.setSt_1(uint8_t(DefNabCode));
  nk.zn.setTst_1(fromQDateTime(sys::clock().now()));
  if (!changes.empty()) {
    std::vector<Prihod_2> rows;
    // All lines are passed, those lowered to 0 included, as the stored lines are replaced as a
    // whole.
    for (int i = 0; i < lines; ++i) rows.push_back(nk.BodyItem(i)->tl);
    QString error;
    // Header and lines replaced in one transaction: a failure leaves the
    // stored invoice as it was, and its posting is given back.
    if (!st.RewriteInvoice(nk.zn, rows, error)) {
      // A fresh object reads the stored invoice, since nk still holds the lowered lines. The f1
      // test matters because the same AcceptNotQ call both takes a posting back and makes it.
      TStGCollect baza2, body2;
      TNaklNal again(QStringLiteral("FormNaklNal"), &baza2, &body2);
      again.FlagUseSelectN = false;
      again.Find(3, docNom);
      if (again.zn.n() == docNom && !again.zn.f1()) again.AcceptNotQ();
      Protocol << QStringLiteral("***** Документ N ") + QString::number(docNom) +
                      QStringLiteral(" не записан: ") + error + QStringLiteral(". Файл оставлен для следующей обработки *****");
      return false;
    }
    for (const Change& c : changes) st.LogLineChange(docNom, c.nn, c.oldKol, c.newKol, fileName);
  }
  nk.AcceptNotQ();  // the corrected quantities written off
  st.StampPicked(docNom, DefNabCode, nk.zn.tst_1());
  return true;
}

// The sum is rounded once, not row by row: 1.5 and 1.5 give 3, where rounded rows would give 4.
bool TViroAnswers::SetBoxCount(int32_t docNom) {
  double sum = 0;
  for (const auto& [key, r] : ListItems) sum += r.NewKol;
  outsideStorage().SetBoxCount(docNom, int32_t(std::nearbyint(sum)));  // halves to the even neighbour
  return true;
}

bool TViroAnswers::archive(const QString& path, int i, int n, int32_t docNom, bool log) {
  const QString name = QFileInfo(path).fileName();
  // The time in front keeps files of the same name that arrive at different times of a day apart.
  const QString to = dayFolder_ + QLatin1Char('/') +
                     sys::clock().now().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_")) + name;
  const QString where = to + QStringLiteral(" номер документа ") + QString::number(docNom);
  bool ok = true;
  try {
    fs::moveFile(path, to);
  } catch (const std::exception&) {
    // A failed move is reported and not passed on, so the run continues with the next file.
    ok = false;
  }
  if (ok) {
    Protocol << QStringLiteral("%1 из %2 Файл перемещен в архив. Номер документа %3").arg(i).arg(n).arg(docNom);
    if (log) outsideStorage().LogExchange(11, 1, QStringLiteral("Файл перемещен в архив ") + name, where);
  } else {
    Protocol << QStringLiteral("***** Ошибка перемещения в архив *****") + name + QStringLiteral(" номер документа ") +
                    QString::number(docNom);
    if (log) outsideStorage().LogExchange(11, 2, QStringLiteral("Ошибка перемещения в архив ") + name, where);
  }
  return ok;
}

bool TViroAnswers::ProcessResults() {
  // Checked before any file is read, so a bad code cannot stop the run halfway through the
  // invoices.
  if (DefNabCode < 0 || DefNabCode > 255) {
    ShowMessage({QStringLiteral("Ошибка"),
                 QStringLiteral("Код сборщика DefNabCode = ") + QString::number(DefNabCode) +
                     QStringLiteral(" вне пределов 0..255. Обработка не выполнена."),
                 MsgIcon::Error});
    return false;
  }
  // Set before the loops, as archive builds its target path from it.
  dayFolder_ = ArhDir + QLatin1Char('/') + sys::clock().today().toString(QStringLiteral("yyyy-MM-dd"));
  QDir().mkpath(dayFolder_);
  const QDir in(InDir.trimmed());
  // Gives a list taken once and sorted by name, so moving or renaming files during a loop does not
  // disturb it.
  auto files = [&](const char* mask) { return in.entryList({QString::fromLatin1(mask)}, QDir::Files, QDir::Name); };

  const QStringList sales = files("*.sale");
  Protocol << QStringLiteral("Найдено %1 файлов результатов обработки документов. ").arg(sales.size()) << QString();
  for (int i = 0; i < sales.size(); ++i) {
    const QString path = in.filePath(sales[i]);
    const int n = ReadAnswerFile(path);
    if (n <= 0) continue;
    // On false the file is neither marked nor moved, so the next run tries it again.
    if (!ApplyAnswerToInvoice(n, sales[i])) continue;
    Protocol << QStringLiteral("%1 из %2 Файл обработан. Номер документа %3").arg(i + 1).arg(sales.size()).arg(n);
    // Also reached for an invoice that was missing or not posted, as ApplyAnswerToInvoice returns
    // true for those.
    outsideStorage().MarkAnswered(n);
    archive(path, i + 1, int(sales.size()), n, true);
  }

  const QStringList buys = files("*.buy");
  Protocol << QStringLiteral("Найдено %1 файлов приходов. ").arg(buys.size()) << QString();
  for (int i = 0; i < buys.size(); ++i) {
    const QString stem = ReadReceiptFileStem(in.filePath(buys[i]));
    if (stem.isEmpty()) continue;
    Protocol << QStringLiteral("%1 из %2 Файл обработан. ").arg(i + 1).arg(buys.size()) + stem;
    // The new ending takes the file out of the "*.buy" mask, so it is acknowledged once: "x.buy"
    // with stem "45_1" becomes "45_1_x.buy.info_buy".
    QFile::rename(in.filePath(buys[i]), in.filePath(stem + QLatin1Char('_') + buys[i] + QStringLiteral(".info_buy")));
  }

  const QStringList orders = files("*.order");
  Protocol << QStringLiteral("Найдено %1 файлов результатов предварительной обработки документов. ").arg(orders.size())
           << QString();
  for (int i = 0; i < orders.size(); ++i) {
    const QString path = in.filePath(orders[i]);
    const int n = ReadAnswerFile(path);
    if (n <= 0) continue;
    // Only the box count is set; the invoice's lines and posting stay as they are, and the
    // archiving is not written to the exchange log.
    SetBoxCount(n);
    Protocol << QStringLiteral("%1 из %2 Файл обработан. Номер документа %3").arg(i + 1).arg(orders.size()).arg(n);
    archive(path, i + 1, int(orders.size()), n, false);
  }
  Protocol << QString() << QStringLiteral("Обработка завершена.");
  return true;
}

}  // namespace lmw::outside
