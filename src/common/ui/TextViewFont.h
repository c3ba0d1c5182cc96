#pragma once
// The font of the text views that line their columns up with blanks (the
// print views of documents, lists and reports). A font that is missing here
// or not fixed-pitch ("Lucida Console" of the settings on a machine without
// it) gives way to the fixed-pitch family the printer draws such texts with,
// at the same size, so the columns line up on screen as on paper.
#include <QFont>

class QWidget;

namespace lmw {

// The family at the point size (10 when none), always fixed-pitch.
QFont FixedPitchFont(const QString& family, int pointSize);
// The video font of the settings (Fonts, VideoFontName and VideoFontSize).
QFont VideoFont();
// Gives the view the video font.
void ApplyVideoFont(QWidget* view);

}  // namespace lmw
