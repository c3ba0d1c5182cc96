#pragma once
// The rights editor's pages as plain lists: the rights page (headings and
// the rights listed under the current settings), the goods-group page and
// the hours page, each item bound to a right code or a flag; and what
// ticking and saving do to an operator's record.
#include <QList>
#include <QString>

#include "shell/operators/Rights.h"
#include "store/records/RecordsOper.h"

namespace lmw::shell {

struct EditItem {
  QString text;
  int bind = -1;  // the right code or flag number; -1 for a heading
  bool header() const { return bind < 0; }
};

QList<EditItem> RightsPageItems();
QList<EditItem> GoodsGroupPageItems();
QList<EditItem> HoursPageItems();
// The code in an item's text: the three characters after the first "=";
// -1 when they are not a number.
int ItemCode(const QString& text);
// Ticked state of a right code in the record (17: the administrator bit).
bool RightTicked(const TProt& rec, int code);
void SetRightTick(TProt& rec, int code, bool ticked);
// A stand-alone operator or a template: its rights are its own to change.
bool RecordEditable(const TProt& rec);
// The editor's caption: "Права доступа : " + name, cut to 36.
QString EditRightCaption(const TProt& rec);

// Stores an edit: the rights page's ticks (item text, ticked) into the
// record, whose extra rights then have length 255; the record through the
// operator list; the goods-group and hour flags.
void SaveEditedRights(TProt& rec, const QList<QPair<QString, bool>>& rightTicks, const RgtFlags& rgt,
                      const RTimeFlags& rtime);

}  // namespace lmw::shell
