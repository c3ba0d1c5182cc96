/*
 * Sends a shop's messages to the exchange server, fetches message lists, and reads, lays out and
 * saves the chain's promotions. Each exchange is one ServiceForm posted through post_, with an
 * action that names the request; messages and promotions go to separate scripts. RefreshSA turns
 * the reply into rows ordered by SortSA, and SAColumns makes their grid texts. SaveSA posts one
 * row and leaves the caller's list alone, so RefreshSA must run again to show the server's result.
 */
#include "exchange/web/post/HubMes.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "exchange/web/post/HubDocOut.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const QString kMesScript = QStringLiteral("save-mes.php");
const QString kSAScript = QStringLiteral("save-sa.php");
}  // namespace

bool SAActive(const TRecSA& sa, TDateTime today) {
  // Times are cut from all three dates so that the last day counts whole: a promotion ending on
  // the 10th is still active at 18:00 that day.
  today = std::trunc(today);
  return sa.FlagStart == 1 && sa.FlagStop == 0 && std::trunc(sa.DatBegin) <= today && today <= std::trunc(sa.DatEnd);
}

QString SAProcText(double proc) { return FmtNumPoint(1, IsWholeNumber(proc) ? 0 : 1, proc); }

QStringList SAColumns(const TRecSA& sa, bool root) {
  const auto day = [](TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); };
  // A row with FlagNotSale 1 shows the ban text in place of its percent, whatever Proc holds. The
  // operator is looked up only for the central office; elsewhere that text is empty.
  return {QString::number(sa.ID),
          day(sa.DatBegin),
          day(sa.DatEnd),
          sa.Name,
          sa.FlagNotSale == 1 ? QStringLiteral("Запрет скидки") : SAProcText(sa.Proc),
          sa.FlagStart != 0 ? QStringLiteral("Запущена") : QString(),
          sa.FlagStop != 0 ? QStringLiteral("Остановлена") : QString(),
          root ? operList().StOperName(sa.OperCode) + QStringLiteral("  [") + QString::number(sa.OperCode) +
                     QLatin1Char(']')
               : QString()};
}

void SortSA(std::vector<TRecSA>& list) {
  std::stable_sort(list.begin(), list.end(), [](const TRecSA& a, const TRecSA& b) {
    // Whole days are compared, so promotions begun at different times of one day are ordered by
    // ID, the smaller first.
    const TDateTime da = std::trunc(a.DatBegin), db = std::trunc(b.DatBegin);
    return da != db ? da > db : a.ID < b.ID;
  });
}

bool THubMes::SendMes(const QStringList& lines) {
  if (!ShopMode()) return false;
  QString text;
  // Each line brings a blank before it, and the trim below drops the leading one: "a" and "b"
  // become "a b".
  for (const QString& l : lines) text += QLatin1Char(' ') + l;
  const Globals& g = globals();
  ServiceForm f;
  f.action("insert_mes")
      .text("SCode", g.DiscountShopCode.trimmed())
      .text("OperName", g.CurOperName.trimmed() + QStringLiteral(" [") + QString::number(g.CurOperCode) +
                            QLatin1Char(']'))
      .text("Info", text.trimmed());
  const PostResult r = post_.post(kMesScript, f);
  if (r.ok) note(QStringLiteral("Сообщение успешно отправлено."));
  return r.ok;
}

QString THubMes::MesFile() {
  const QString dir = globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp;
  return QDir(dir).filePath(QStringLiteral("load_mes.txt"));
}

QString THubMes::RefreshMes(const QString& shop) {
  ServiceForm f;
  f.action("select_mes").text("SCode", shop.trimmed());
  const PostResult r = post_.post(kMesScript, f);
  // A blank reply is treated like a failed one: the null text is returned and the file from the
  // last run stays.
  if (!r.ok || r.text.trimmed().isEmpty()) return {};
  // The old file is replaced only at commit, so a reader never finds half a list. If the file
  // cannot be opened, the text is still returned to be shown.
  QSaveFile file(MesFile());
  if (file.open(QIODevice::WriteOnly)) {
    file.write(cp::toCp1251(r.text));
    file.commit();
  }
  note(QStringLiteral("Список сообщений обновлен."));
  return r.text;
}

bool THubMes::RefreshSA(std::vector<TRecSA>& list) {
  // Cleared before the request, so after a failure the list is empty rather than holding old rows.
  list.clear();
  ServiceForm f;
  // The choice of rows is left to the server through the action; the reply is not filtered by
  // SAActive here.
  f.action(globals().DiscountRoot ? "select" : "select_activ");
  RowReply rows;
  if (!post_.postRows(kSAScript, f, rows)) return false;
  if (rows.blank()) return true;
  const TDateTime today = fromQDate(sys::clock().now().date());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto in = [&](const char* n) { return int32_t(rows.integer(i, QString::fromLatin1(n))); };
    TRecSA sa;
    sa.ID = in("id");
    sa.DatBegin = std::trunc(rows.date(i, QStringLiteral("dat_start"), today));
    sa.DatEnd = std::trunc(rows.date(i, QStringLiteral("dat_stop"), today));
    sa.FlagStart = in("flag_start");
    sa.FlagStop = in("flag_stop");
    sa.FlagNotSale = in("flag_not_sale");
    sa.Name = rows.name(i, QStringLiteral("name"));
    sa.Proc = rows.real(i, QStringLiteral("proc"));
    sa.OperCode = in("oper_code");
    list.push_back(sa);
  }
  SortSA(list);
  note(QStringLiteral("Данные успешно получены (5)."));
  return true;
}

bool THubMes::SaveSA(const TRecSA& sa) {
  ServiceForm f;
  // ID 0 marks a row not yet on the server. The percent goes with one decimal and a point, so
  // 12.34 is sent as 12.3. The row is const, so an inserted promotion does not get its ID here.
  f.action(sa.ID != 0 ? "update" : "insert")
      .plain("id", int64_t(sa.ID))
      .plain("dat_start", FieldDate(sa.DatBegin))
      .plain("dat_stop", FieldDate(sa.DatEnd))
      .plain("flag_start", int64_t(sa.FlagStart))
      .plain("flag_stop", int64_t(sa.FlagStop))
      .plain("flag_not_sale", int64_t(sa.FlagNotSale))
      .text("name", sa.Name)
      .plain("proc", QByteArray::number(sa.Proc, 'f', 1))
      .plain("oper_code", int64_t(sa.OperCode));
  const PostResult r = post_.post(kSAScript, f);
  if (r.ok) note(r.text + QStringLiteral(" Ok."));
  return r.ok;
}

}  // namespace lmw::web
