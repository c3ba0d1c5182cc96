#include "docs/kind/DocAct.h"

namespace lmw {

void TActHeaderTexts::SetMarks(bool posted, bool saved, const QString& done, const QString& notDone,
                               const QString& action) {
  LabFlag1 = posted ? done : notDone;
  LabFlag2 = SavedText(saved);
  BitBtnWork = (posted ? QStringLiteral("Отменить ") : QStringLiteral("Сделать ")) + action;
  BitBtnWorkColor = posted ? QColor(0, 128, 0) : QColor(255, 0, 0);
  WorkGlyphOff = posted;
}

QString TActHeaderTexts::SavedText(bool saved) {
  return saved ? QStringLiteral("Документ записан") : QStringLiteral("Документ не записан");
}

}  // namespace lmw
