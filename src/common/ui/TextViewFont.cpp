/*
 * Picks a fixed-pitch font in up to three tries (the asked family, the printer's family, the
 * system's fixed font) and gives it to text views.
 */
#include "common/ui/TextViewFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

#include "base/Globals.h"
#include "platform/printer/Canvas.h"

namespace lmw {

QFont FixedPitchFont(const QString& family, int pointSize) {
  const int size = pointSize > 0 ? pointSize : 10;
  QFont f(family.trimmed());
  f.setPointSize(size);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  // QFontInfo describes the font really matched, as Qt quietly replaces a missing family; a blank
  // family goes straight on.
  if (!family.trimmed().isEmpty() && QFontInfo(f).fixedPitch()) return f;
  f.setFamily(printer::resolveFamily(family, true));
  if (QFontInfo(f).fixedPitch()) return f;
  QFont sys = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  sys.setPointSize(size);
  return sys;
}

QFont VideoFont() { return FixedPitchFont(globals().VideoFontName, globals().VideoFontSize); }

void ApplyVideoFont(QWidget* view) {
  if (view) view->setFont(VideoFont());
}

}  // namespace lmw
