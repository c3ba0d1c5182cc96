/*
 * Turns an act's state and header values into the ready texts and colours of its header page,
 * touching no widgets itself.
 */
#include "docs/kind/DocAct.h"

#include "base/NumberText.h"

namespace lmw {

void TActHeaderTexts::SetMarks(bool posted, bool saved, const QString& done, const QString& notDone,
                               const QString& action) {
  LabFlag1 = posted ? done : notDone;
  LabFlag2 = SavedText(saved);
  // The button names the next step, not the state: an unposted act offers "Сделать " with the
  // action in red, a posted one "Отменить " in green.
  BitBtnWork = (posted ? QStringLiteral("Отменить ") : QStringLiteral("Сделать ")) + action;
  BitBtnWorkColor = posted ? QColor(0, 128, 0) : QColor(255, 0, 0);
  WorkGlyphOff = posted;
}

void TActHeaderTexts::SetHead(int32_t number, const QString& date, double kurs, double proc, const QString& sd,
                              const QString& pl) {
  EditNum = QString::number(number);
  MaskEditData = date;
  EditKurs = FmtNumN(5, 2, kurs).trimmed();
  EditProc = FmtNumN(5, 2, proc).trimmed();
  LabSd = sd;
  LabPl = pl;
}

QString TActHeaderTexts::SavedText(bool saved) {
  return saved ? QStringLiteral("Документ записан") : QStringLiteral("Документ не записан");
}

}  // namespace lmw
