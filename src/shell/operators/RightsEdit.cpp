#include "shell/operators/RightsEdit.h"

#include "model/journals/OperList.h"
#include "store/NamedLists.h"

namespace lmw::shell {

QList<EditItem> RightsPageItems() {
  QList<EditItem> out;
  for (const RightCode& r : RightCodes())
    if (r.code == 0 || RightListed(r.cond)) out.push_back({RightItemText(r), r.code == 0 ? -1 : r.code});
  return out;
}

QList<EditItem> GoodsGroupPageItems() {
  QList<EditItem> out{{QString(), -1}, {QStringLiteral("Полный доступ"), 0}, {QString(), -1}};
  for (int g = 1; g <= 200; ++g) out.push_back({GrupNameStr(g), g});
  return out;
}

QList<EditItem> HoursPageItems() {
  static const char16_t* const days[] = {u"Понедельник", u"Вторник", u"Среда",      u"Четверг",
                                         u"Пятница",     u"Суббота", u"Воскресенье"};
  QList<EditItem> out{{QString(), -1}, {QStringLiteral("Постоянный доступ"), 0}};
  for (int d = 1; d <= 7; ++d) {
    out.push_back({QString::fromUtf16(days[d - 1]), -1});
    for (int h = 1; h <= 24; ++h)
      out.push_back({QStringLiteral("%1:00 - %2:00").arg(h - 1, 2, 10, QLatin1Char('0')).arg(h % 24, 2, 10, QLatin1Char('0')),
                     (d - 1) * 24 + h});
  }
  return out;
}

int ItemCode(const QString& text) {
  const int eq = text.indexOf(QLatin1Char('='));
  if (eq < 0) return -1;
  bool ok = false;
  const int code = text.mid(eq + 1, 3).toInt(&ok);
  return ok ? code : -1;
}

bool RightTicked(const TProt& rec, int code) {
  if (code == 17) return (rec.UserRight() & kAdminRight) != 0;
  const QString d = rec.DopUR();
  return code >= 1 && code <= 255 && code <= d.size() && d[code - 1] == QLatin1Char('1');
}

void SetRightTick(TProt& rec, int code, bool ticked) {
  if (code == 17) {
    rec.setUserRight(ticked ? rec.UserRight() | kAdminRight : rec.UserRight() & ~kAdminRight);
    return;
  }
  if (code < 1 || code > 255) return;
  QString d = rec.DopUR().leftJustified(255, QLatin1Char('0'));
  d[code - 1] = ticked ? QLatin1Char('1') : QLatin1Char('0');
  rec.setDopUR(d);
}

bool RecordEditable(const TProt& rec) { return rec.Gr() == 0 || rec.Gr() == rec.Kod(); }

QString EditRightCaption(const TProt& rec) { return (QStringLiteral("Права доступа : ") + rec.Name()).left(36); }

void SaveEditedRights(TProt& rec, const QList<QPair<QString, bool>>& rightTicks, const RgtFlags& rgt,
                      const RTimeFlags& rtime) {
  // Items in list order: a code listed twice is decided by its later item.
  for (const auto& [text, ticked] : rightTicks) {
    const int code = ItemCode(text);
    if (code >= 1) SetRightTick(rec, code, ticked);
  }
  rec.setDopUR(rec.DopUR().leftJustified(255, QLatin1Char('0'), true));
  operList().ChOper(rec);
  WriteUserRGT(rec.Kod(), rgt);
  WriteUserRTime(rec.Kod(), rtime);
}

}  // namespace lmw::shell
