#include "common/ui/ButtonPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

namespace lmw {

namespace {

struct PictureNames {
  const char* theme;
  QStyle::StandardPixmap standard;
};

PictureNames names(ButtonPicture p) {
  switch (p) {
    case ButtonPicture::Save: return {"document-save", QStyle::SP_DialogSaveButton};
    case ButtonPicture::Open: return {"document-open", QStyle::SP_DialogOpenButton};
    case ButtonPicture::Edit: return {"document-edit", QStyle::SP_FileDialogDetailedView};
    case ButtonPicture::Send: return {"mail-send", QStyle::SP_ArrowRight};
    case ButtonPicture::Sort: return {"view-sort-ascending", QStyle::SP_ArrowDown};
    case ButtonPicture::Server: return {"network-server", QStyle::SP_DriveNetIcon};
  }
  return {"", QStyle::SP_CustomBase};
}

}  // namespace

QIcon ButtonPictureIcon(ButtonPicture p) {
  const PictureNames n = names(p);
  const QIcon themed = QIcon::fromTheme(QLatin1String(n.theme));
  if (!themed.isNull()) return themed;
  return n.standard == QStyle::SP_CustomBase ? QIcon() : QApplication::style()->standardIcon(n.standard);
}

void SetButtonPicture(QAbstractButton* b, ButtonPicture p, const QString& caption) {
  const QIcon icon = ButtonPictureIcon(p);
  b->setIcon(icon);
  if (icon.isNull()) b->setText(caption);
  if (b->toolTip().isEmpty()) b->setToolTip(caption);
}

}  // namespace lmw
