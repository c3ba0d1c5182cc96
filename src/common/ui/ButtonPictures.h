#pragma once
// The pictures of the buttons that show one in place of a caption: the
// desktop theme's icon, else the one Qt's style draws, so that such a button
// is never a blank square, with or without a theme.
#include <QIcon>

class QAbstractButton;

namespace lmw {

enum class ButtonPicture { Save, Open, Edit, Send, Sort, Server };

QIcon ButtonPictureIcon(ButtonPicture p);
// Gives the button its picture; the caption is shown instead only where no
// picture can be had.
void SetButtonPicture(QAbstractButton* b, ButtonPicture p, const QString& caption);

}  // namespace lmw
